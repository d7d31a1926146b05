#include "sources/json/provider_run_parse.h"

#include "sources/json/provider_parse.h"

#include <QScopeGuard>
#include <QThread>
#include <algorithm>

namespace zelto {

namespace {

// The room a thread keeps for its window texts; grown past it by one large element, it is let go.
constexpr qsizetype keptTextBytes = 1 << 20;

// Parses open, part and close as one text, copied into a buffer of the thread's with the room
// the parser reads past its end; grown past keptTextBytes by one large element, the buffer is
// let go at once.
void parsePart(std::string_view open, std::string_view part, std::string_view close, ProviderDocument &document,
               int depth)
{
    thread_local QByteArray text;
    text.resize(0);
    text.reserve(qsizetype(open.size() + part.size() + close.size() + simdjson::SIMDJSON_PADDING));
    text.append(open.data(), qsizetype(open.size()));
    text.append(part.data(), qsizetype(part.size()));
    text.append(close.data(), qsizetype(close.size()));
    const auto release = qScopeGuard([] {
        if (text.capacity() > keptTextBytes)
            text = QByteArray();
    });
    ProviderParse::into(document, text, depth);
}

// Destroyed at the process's end, once the readings that still run are done.
class RunWorkers : public QThreadPool
{
public:
    RunWorkers() { setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 7)); }
};

} // namespace

// A window ends before twice the window's size, its brackets around it.
ProviderRunParse::Documents::Documents(const ProviderContainer &container)
    : m_capacity(2 * size_t(std::max<qsizetype>(1, container.limits.windowBytes)) + 2)
{}

std::shared_ptr<ProviderDocument> ProviderRunParse::Documents::take()
{
    const std::lock_guard lock(m_mutex);
    for (const auto &document : m_documents) {
        if (document.use_count() == 1)
            return document;
    }
    auto document = std::make_shared<ProviderDocument>();
    if (document->document.allocate(m_capacity) != simdjson::SUCCESS)
        throw std::bad_alloc();
    return m_documents.emplace_back(std::move(document));
}

std::string_view ProviderRunParse::textOf(const ProviderContainer &container)
{
    return {container.body.constData(), size_t(container.body.size())};
}

int ProviderRunParse::depthBelow(const ProviderContainer &container)
{
    return ProviderParse::maxDepth - container.level;
}

void ProviderRunParse::window(const ProviderContainer &container, size_t begin, size_t end, ProviderDocument &document)
{
    const bool object = container.isObject();
    parsePart(object ? "{" : "[", textOf(container).substr(begin, end - begin), object ? "}" : "]", document,
              depthBelow(container) + 1);
}

void ProviderRunParse::alone(const ProviderContainer &container, size_t begin, size_t end, ProviderDocument &document,
                             int depth)
{
    parsePart({}, textOf(container).substr(begin, end - begin), {}, document, depth);
}

QThreadPool &ProviderRunParse::workers()
{
    static RunWorkers workers;
    return workers;
}

} // namespace zelto
