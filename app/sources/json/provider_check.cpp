/*
 * Checks a large container by appending ProviderRun entries to the container it was given. run()
 * first tries the parallel cut for long lists, then walks the container window by window, parsing
 * each window with ProviderRunParse into this checker's one document. An element larger than a
 * window starts a nested ProviderCheck while the level is below the limit. m_pending carries a
 * scanned large element from one readFrom call to the next.
 */
#include "sources/json/provider_check.h"

#include "sources/json/provider_run_parse.h"

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zelto {

namespace dom = simdjson::dom;

namespace {

// The marker for "no cut found".
constexpr size_t none = std::string_view::npos;
// A list shorter than this many windows is checked one window after the other.
constexpr size_t windowsAtOnce = 4;

[[noreturn]] void refuse(const char *what)
{
    throw std::runtime_error(std::string("JSON syntax error: ") + what);
}

bool isContainerStart(char c)
{
    return c == '[' || c == '{';
}

} // namespace

// m_last is the closing bracket; a window size below 1 is raised to 1 so the cut and scan loops
// always advance.
ProviderCheck::ProviderCheck(ProviderContainer &container)
    : m_container(container), m_text(ProviderRunParse::textOf(container)), m_scan(m_text),
      m_object(container.isObject()), m_last(container.end - 1),
      m_window(size_t(std::max<qsizetype>(1, container.limits.windowBytes)))
{}

void ProviderCheck::run()
{
    // A one-byte container, or a last byte that is not the bracket matching the opening one, is
    // refused.
    if (m_last == m_container.begin || m_text[m_last] != (m_object ? '}' : ']'))
        refuse("a list or object never ends");
    size_t pos = m_scan.skipSpace(m_container.begin + 1);
    // An empty container such as "[ ]" ends with no runs.
    if (pos == m_last || parsedAtOnce(pos))
        return;
    while (true) {
        // readFrom returns the comma or the closing bracket. Skipping past a comma and landing on
        // the closing bracket means a trailing comma.
        const size_t end = readFrom(pos);
        if (end == m_last)
            return;
        pos = m_scan.skipSpace(end + 1);
        if (pos == m_last)
            refuse("a comma before the end");
    }
}

// The windows of a long list, cut at once and parsed by the workers together; false, with no
// run kept, when one of them does not parse.
bool ProviderCheck::parsedAtOnce(size_t first)
{
    // Objects are never cut at once. A list shorter than four windows, for example 3 MB with 1 MB
    // windows, is left to the one-by-one path.
    if (m_object || m_last - first < windowsAtOnce * m_window)
        return false;
    const std::optional<Shape> shape = shapeAt(first);
    if (!shape)
        return false;
    std::vector<ProviderRun> runs;
    size_t begin = first;
    // A cut is searched in each window-sized span. The next run begins at the element after the
    // cut, so runs can be longer or shorter than a window.
    for (size_t from = first + m_window; from < m_last; from += m_window) {
        const size_t to = std::min(m_last, from + m_window);
        const size_t cut = cutIn(from, to, *shape);
        // If a span other than the last has no comma of the shape, no cut can be placed; in the
        // last span, the rest joins the final run.
        if (cut == none && to != m_last)
            return false;
        if (cut == none)
            break;
        if (cut <= begin)
            return false; // an empty element
        // An element count of -1 marks a run not yet parsed; a run still at -1 after the workers
        // is one that failed.
        runs.push_back(ProviderRun{begin, cut, -1});
        begin = m_scan.skipSpace(cut + 1);
        if (begin >= m_last)
            return false; // a comma before the end
    }
    runs.push_back(ProviderRun{begin, m_last, -1});
    ProviderRunParse::Documents documents(m_container);
    // Each worker takes a document from documents for its window, and an exception leaves the
    // run's count at -1.
    QtConcurrent::blockingMap(&ProviderRunParse::workers(), runs, [this, &documents](ProviderRun &run) {
        try {
            const std::shared_ptr<ProviderDocument> document = documents.take();
            ProviderRunParse::window(m_container, run.begin, run.end, *document);
            run.elements = qsizetype(dom::array(document->root).size());
        } catch (...) { // found again one window after the other
        }
    });
    // A single failed window discards every run, and run() walks the list again from first;
    // m_container.runs is still untouched.
    if (std::any_of(runs.begin(), runs.end(), [](const ProviderRun &run) { return run.elements < 0; }))
        return false;
    m_container.runs = std::move(runs);
    return true;
}

// Checks the elements from pos on, a window of them or one large one, and gives the position
// of the comma or closing bracket after them.
size_t ProviderCheck::readFrom(size_t pos)
{
    // No guess is made when the element at pos is already scanned and pending, since it is larger
    // than a window.
    if (!m_pending || m_pending->begin != pos) {
        const size_t guessed = guessedEnd(pos);
        // A guessed window that fails to parse falls through to scanning element by element.
        if (guessed != none && parsedWindow(pos, guessed, true))
            return guessed;
    }
    const Element first = m_pending && m_pending->begin == pos ? *m_pending : scanned(pos);
    m_pending.reset();
    if (first.valueEnd - first.begin > m_window) {
        checkAlone(first);
        return first.after;
    }
    size_t end = first.after;
    // Elements are added while the window is under its size. With 100-byte windows and 40-byte
    // elements, it stops after the third, at about 120 bytes.
    while (end != m_last && end - pos < m_window) {
        const Element next = scanned(m_scan.skipSpace(end + 1));
        if (next.valueEnd - next.begin > m_window) {
            m_pending = next; // a run of its own, on its own turn
            break;
        }
        end = next.after;
    }
    // Here a parse failure is the container's own error, so it throws.
    parsedWindow(pos, end, false);
    return end;
}

// For objects, the shape is a quote after the comma (the next key) and, before it, the closer of
// the first value if that is a container. For lists of containers, both sides are set, for example
// "}" and "{". For lists of scalars, neither is set, so any comma qualifies.
std::optional<ProviderCheck::Shape> ProviderCheck::shapeAt(size_t pos) const
{
    size_t valuePos = pos;
    if (m_object) {
        if (m_text[pos] != '"')
            return std::nullopt;
        valuePos = m_scan.skipSpace(m_scan.stringEnd(pos));
        if (valuePos >= m_last || m_text[valuePos] != ':')
            return std::nullopt;
        valuePos = m_scan.skipSpace(valuePos + 1);
    }
    const char first = m_text[valuePos];
    const char closer = first == '{' ? '}' : first == '[' ? ']' : 0;
    return Shape{closer, m_object ? '"' : closer ? first : char(0)};
}

size_t ProviderCheck::cutIn(size_t from, size_t to, Shape shape) const
{
    // Commas are found with memchr, without regard to strings; whether a cut lies between elements
    // is left to the parse of its window.
    for (size_t at = from; at < to; ++at) {
        const auto *comma = static_cast<const char *>(std::memchr(m_text.data() + at, ',', to - at));
        if (!comma)
            break;
        at = size_t(comma - m_text.data());
        if ((!shape.before || previousNonSpace(at) == shape.before) &&
            (!shape.after || nextNonSpace(at) == shape.after))
            return at;
    }
    return none;
}

size_t ProviderCheck::guessedEnd(size_t pos) const
{
    // A rest no longer than a window is guessed whole, up to the closing bracket.
    if (m_last - pos <= m_window)
        return m_last;
    const std::optional<Shape> shape = shapeAt(pos);
    if (!shape)
        return none;
    // The cut is searched between one and two windows past pos. Finding none there, short of the
    // end, means no guess, as for an element longer than two windows.
    const size_t limit = std::min(m_last, pos + 2 * m_window);
    const size_t cut = cutIn(pos + m_window, limit, *shape);
    if (cut != none)
        return cut;
    return limit == m_last ? m_last : none;
}

char ProviderCheck::previousNonSpace(size_t at) const
{
    while (at > 0 && JsonScan::isSpace(m_text[at - 1]))
        --at;
    return at > 0 ? m_text[at - 1] : char(0);
}

char ProviderCheck::nextNonSpace(size_t at) const
{
    const size_t next = m_scan.skipSpace(at + 1);
    return next < m_text.size() ? m_text[next] : char(0);
}

ProviderCheck::Element ProviderCheck::scanned(size_t pos) const
{
    // Scans one element for its syntax only: the key and colon for objects, then the value, then
    // the comma or closing bracket.
    Element element;
    element.begin = pos;
    if (m_object) {
        if (pos >= m_last || m_text[pos] != '"')
            refuse("a key is missing");
        element.keyBegin = pos;
        element.keyEnd = m_scan.stringEnd(pos);
        pos = m_scan.skipSpace(element.keyEnd);
        if (pos >= m_last || m_text[pos] != ':')
            refuse("a colon is missing");
        pos = m_scan.skipSpace(pos + 1);
    }
    if (pos >= m_last)
        refuse("a value is missing");
    element.valueBegin = pos;
    element.valueEnd = m_scan.valueEnd(pos, ProviderRunParse::depthBelow(m_container));
    element.after = m_scan.skipSpace(element.valueEnd);
    // An after past m_last means the value ran over the closing bracket.
    if (element.after > m_last || (element.after != m_last && m_text[element.after] != ','))
        refuse("a comma is missing");
    return element;
}

// Whether the elements in [begin, end) parse as one window, which then is a run; a guessed
// window that does not is no failure.
bool ProviderCheck::parsedWindow(size_t begin, size_t end, bool guessed)
{
    try {
        ProviderRunParse::window(m_container, begin, end, m_document);
    } catch (const std::runtime_error &) {
        if (guessed)
            return false;
        throw;
    }
    const dom::element root = m_document.root;
    // The count comes from the parsed root, which is an object or an array depending on the
    // container's kind.
    const auto elements = qsizetype(m_object ? dom::object(root).size() : dom::array(root).size());
    m_container.runs.push_back(ProviderRun{begin, end, elements});
    return true;
}

// An element larger than a window: a large container itself, or parsed alone.
void ProviderCheck::checkAlone(const Element &element)
{
    // The run spans the whole element up to the comma after it and counts as one element.
    ProviderRun run{element.begin,      element.after,   1, true, element.keyBegin, element.keyEnd,
                    element.valueBegin, element.valueEnd};
    // For an object, the key is parsed alone as a check of its own.
    if (m_object)
        ProviderRunParse::alone(m_container, element.keyBegin, element.keyEnd, m_document, 1);
    // A container value is checked as a nested container while the level is below largeLevels; a
    // deeper container or a scalar is parsed alone.
    if (isContainerStart(m_text[element.valueBegin]) && m_container.level < m_container.limits.largeLevels) {
        auto large = std::make_shared<ProviderContainer>(ProviderContainer{
            m_container.body, m_container.limits, element.valueBegin, element.valueEnd, m_container.level + 1});
        // The nested check throws like this one, so an error inside it ends the whole check.
        ProviderCheck(*large).run();
        run.large = std::move(large);
    } else {
        ProviderRunParse::alone(m_container, element.valueBegin, element.valueEnd, m_document,
                                ProviderRunParse::depthBelow(m_container));
    }
    // The run is appended only after its check, which keeps runs in element order.
    m_container.runs.push_back(std::move(run));
}

} // namespace zelto
