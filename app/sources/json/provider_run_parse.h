#pragma once

#include "sources/json/provider_document.h"

#include <QThreadPool>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace zelto {

// How the parts of a container read where it lies are parsed: a window of its elements as one
// list or object, which stands for the container itself (one level of the answer's nesting), or
// one element alone; and the few workers that parse them beside the thread that asks.
class ProviderRunParse
{
public:
    // The documents of one walk or one reading: one that nobody else holds a value of is taken
    // again, otherwise a new one is made, with room for the largest window of the container at
    // once (growing it would make it anew each time). They go with their owner, but for those
    // still held.
    class Documents
    {
    public:
        explicit Documents(const ProviderContainer &container);
        std::shared_ptr<ProviderDocument> take();

    private:
        const size_t m_capacity;
        std::mutex m_mutex;
        std::vector<std::shared_ptr<ProviderDocument>> m_documents;
    };

    static std::string_view textOf(const ProviderContainer &container);
    // The levels of nesting left below a container.
    static int depthBelow(const ProviderContainer &container);
    // The elements in [begin, end) of the container as one list or object.
    static void window(const ProviderContainer &container, size_t begin, size_t end, ProviderDocument &document);
    // The text in [begin, end) of the container's body alone, nesting at most depth levels.
    static void alone(const ProviderContainer &container, size_t begin, size_t end, ProviderDocument &document,
                      int depth);
    // Up to seven, the thread that asks reading beside them: each costs the memory of its
    // documents, a few windows, and more gain little.
    static QThreadPool &workers();
};

} // namespace zelto
