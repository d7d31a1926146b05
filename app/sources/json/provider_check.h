#pragma once

#include "sources/json/json_scan.h"
#include "sources/json/provider_document.h"

#include <optional>
#include <string_view>

namespace zelto {

// Splits a large container into runs and parses each once, which checks the whole of it. A
// window's end is guessed: a comma past the window's size between two elements shaped like the
// first (for rows of objects a comma between "}" and "{"). A wrong guess cuts an element, and a
// window that begins between elements and ends inside one is never JSON (what precedes the
// comma then holds an unclosed bracket or text), so a window that parses is whole. A long list
// is first cut at every window's size at once and its windows parsed by the workers together:
// when all of them parse, each began where the one before ended whole. Otherwise the windows
// are guessed one after the other, and one that does not parse is found again by scanning its
// elements one by one. An element larger than a window is a run of its own, checked as a large
// container itself when it is one. Throws std::runtime_error when the container is no JSON.
class ProviderCheck
{
public:
    explicit ProviderCheck(ProviderContainer &container);

    void run();

private:
    // One element as the scan found it: where it begins, its key (objects only) and value, and
    // the position of the comma or closing bracket after it.
    struct Element {
        size_t begin = 0;
        size_t keyBegin = 0;
        size_t keyEnd = 0;
        size_t valueBegin = 0;
        size_t valueEnd = 0;
        size_t after = 0;
    };
    // What the characters around a comma between two elements shaped like the first are: the
    // one before it (0: any) and the one after it (0: any).
    struct Shape {
        char before = 0;
        char after = 0;
    };

    bool parsedAtOnce(size_t first);
    size_t readFrom(size_t pos);
    std::optional<Shape> shapeAt(size_t pos) const;
    // The first comma in [from, to) between elements of that shape, or none.
    size_t cutIn(size_t from, size_t to, Shape shape) const;
    size_t guessedEnd(size_t pos) const;
    char previousNonSpace(size_t at) const;
    char nextNonSpace(size_t at) const;
    Element scanned(size_t pos) const;
    bool parsedWindow(size_t begin, size_t end, bool guessed);
    void checkAlone(const Element &element);

    ProviderContainer &m_container;
    const std::string_view m_text;
    const JsonScan m_scan;
    const bool m_object;
    const size_t m_last; // the closing bracket
    const size_t m_window;
    ProviderDocument m_document;
    std::optional<Element> m_pending; // scanned, larger than a window
};

} // namespace zelto
