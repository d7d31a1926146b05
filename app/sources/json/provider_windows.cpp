#include "sources/json/provider_windows.h"

#include "sources/json/json_scan.h"
#include "sources/json/provider_parse.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <exception>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <string>

namespace zelto {

namespace dom = simdjson::dom;

namespace {

constexpr size_t none = std::string_view::npos;
// The room a thread keeps for its window texts; grown past it by one large element, it is let go.
constexpr qsizetype keptTextBytes = 1 << 20;

[[noreturn]] void refuse(const char *what)
{
    throw std::runtime_error(std::string("JSON syntax error: ") + what);
}

bool isContainerStart(char c)
{
    return c == '[' || c == '{';
}

std::string_view textOf(const ProviderContainer &container)
{
    return {container.body.constData(), size_t(container.body.size())};
}

// The text a run is parsed from, one per thread, with the room the parser reads past its end.
const QByteArray &runText(std::string_view open, std::string_view part, std::string_view close)
{
    thread_local QByteArray text;
    if (text.capacity() > keptTextBytes)
        text = QByteArray();
    text.resize(0);
    text.reserve(qsizetype(open.size() + part.size() + close.size() + simdjson::SIMDJSON_PADDING));
    text.append(open.data(), qsizetype(open.size()));
    text.append(part.data(), qsizetype(part.size()));
    text.append(close.data(), qsizetype(close.size()));
    return text;
}

// The levels of nesting left below a container of the given level.
int depthBelow(const ProviderContainer &container)
{
    return ProviderParse::maxDepth - container.level;
}

// A window of elements parsed as one list or object; it stands for the container itself, one
// level of the answer's nesting.
void parseWindow(const ProviderContainer &container, size_t begin, size_t end, ProviderDocument &document)
{
    const bool object = container.isObject();
    ProviderParse::into(document,
                        runText(object ? "{" : "[", textOf(container).substr(begin, end - begin), object ? "}" : "]"),
                        depthBelow(container) + 1);
}

void parseAlone(const ProviderContainer &container, size_t begin, size_t end, ProviderDocument &document, int depth)
{
    ProviderParse::into(document, runText({}, textOf(container).substr(begin, end - begin), {}), depth);
}

// One element of a container as the scan found it: where it begins, its key (objects only) and
// value, and the position of the comma or closing bracket after it.
struct Element {
    size_t begin = 0;
    size_t keyBegin = 0;
    size_t keyEnd = 0;
    size_t valueBegin = 0;
    size_t valueEnd = 0;
    size_t after = 0;
};

// The workers that read runs beside the thread that asked: a few, since each costs the memory
// of its documents and of the records it makes, and more gain little.
QThreadPool &runReaders()
{
    static auto *pool = [] {
        auto *readers = new QThreadPool; // never destroyed: readings may run until the process ends
        readers->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 3));
        return readers;
    }();
    return *pool;
}

} // namespace

// The documents of one walk or one reading of runs: one that nobody else holds a value of is
// taken again, otherwise a new one is made. They go with the walk, but for those still held.
class ProviderWindows::Documents
{
public:
    std::shared_ptr<ProviderDocument> take()
    {
        const std::lock_guard lock(m_mutex);
        for (const auto &document : m_documents) {
            if (document.use_count() == 1)
                return document;
        }
        return m_documents.emplace_back(std::make_shared<ProviderDocument>());
    }

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<ProviderDocument>> m_documents;
};

// Splits a container into runs and parses each once. A window's end is first guessed: a comma
// past the window's size between two elements shaped like the first (for rows of objects a
// comma between "}" and "{"). A wrong guess cuts an element, and the cut text is never JSON
// (what precedes the comma then holds an unclosed bracket or text), so a window that parses is
// whole; one that does not is found again by scanning its elements one by one.
class ProviderWindows::Check
{
public:
    explicit Check(ProviderContainer &container)
        : m_container(container), m_text(textOf(container)), m_scan(m_text), m_object(container.isObject()),
          m_last(container.end - 1), m_window(size_t(std::max<qsizetype>(1, container.limits.windowBytes)))
    {}

    void run()
    {
        if (m_last == m_container.begin || m_text[m_last] != (m_object ? '}' : ']'))
            refuse("a list or object never ends");
        size_t pos = m_scan.skipSpace(m_container.begin + 1);
        if (pos == m_last)
            return;
        while (true) {
            const size_t end = readFrom(pos);
            if (end == m_last)
                return;
            pos = m_scan.skipSpace(end + 1);
            if (pos == m_last)
                refuse("a comma before the end");
        }
    }

private:
    // Checks the elements from pos on, a window of them or one large one, and gives the
    // position of the comma or closing bracket after them.
    size_t readFrom(size_t pos)
    {
        if (!m_pending || m_pending->begin != pos) {
            const size_t guessed = guessedEnd(pos);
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
        while (end != m_last && end - pos < m_window) {
            const Element next = scanned(m_scan.skipSpace(end + 1));
            if (next.valueEnd - next.begin > m_window) {
                m_pending = next; // a run of its own, on its own turn
                break;
            }
            end = next.after;
        }
        parsedWindow(pos, end, false);
        return end;
    }

    size_t guessedEnd(size_t pos) const
    {
        if (m_last - pos <= m_window)
            return m_last;
        size_t valuePos = pos;
        if (m_object) {
            if (m_text[pos] != '"')
                return none;
            valuePos = m_scan.skipSpace(m_scan.stringEnd(pos));
            if (valuePos >= m_last || m_text[valuePos] != ':')
                return none;
            valuePos = m_scan.skipSpace(valuePos + 1);
        }
        const char first = m_text[valuePos];
        const char closer = first == '{' ? '}' : first == '[' ? ']' : 0;
        const char opener = m_object ? '"' : closer ? first : 0;
        const size_t limit = std::min(m_last, pos + 2 * m_window);
        for (size_t at = pos + m_window; at < limit; ++at) {
            const auto *comma = static_cast<const char *>(std::memchr(m_text.data() + at, ',', limit - at));
            if (!comma)
                break;
            at = size_t(comma - m_text.data());
            if ((!closer || previousNonSpace(at) == closer) && (!opener || nextNonSpace(at) == opener))
                return at;
        }
        return limit == m_last ? m_last : none;
    }

    char previousNonSpace(size_t at) const
    {
        while (at > 0 && JsonScan::isSpace(m_text[at - 1]))
            --at;
        return at > 0 ? m_text[at - 1] : 0;
    }

    char nextNonSpace(size_t at) const
    {
        const size_t next = m_scan.skipSpace(at + 1);
        return next < m_text.size() ? m_text[next] : 0;
    }

    Element scanned(size_t pos) const
    {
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
        element.valueEnd = m_scan.valueEnd(pos, depthBelow(m_container));
        element.after = m_scan.skipSpace(element.valueEnd);
        if (element.after > m_last || (element.after != m_last && m_text[element.after] != ','))
            refuse("a comma is missing");
        return element;
    }

    // Whether the elements in [begin, end) parse as one window, which then is a run; a guessed
    // window that does not is no failure.
    bool parsedWindow(size_t begin, size_t end, bool guessed)
    {
        try {
            parseWindow(m_container, begin, end, m_document);
        } catch (const std::runtime_error &) {
            if (guessed)
                return false;
            throw;
        }
        const dom::element root = m_document.root;
        const auto elements = qsizetype(m_object ? dom::object(root).size() : dom::array(root).size());
        m_container.runs.push_back(ProviderRun{begin, end, elements});
        return true;
    }

    // An element larger than a window: a large container itself, or parsed alone.
    void checkAlone(const Element &element)
    {
        ProviderRun run{element.begin,      element.after,   1, true, element.keyBegin, element.keyEnd,
                        element.valueBegin, element.valueEnd};
        if (m_object)
            parseAlone(m_container, element.keyBegin, element.keyEnd, m_document, 1);
        if (isContainerStart(m_text[element.valueBegin]) && m_container.level < m_container.limits.largeLevels) {
            auto large = std::make_shared<ProviderContainer>(ProviderContainer{
                m_container.body, m_container.limits, element.valueBegin, element.valueEnd, m_container.level + 1});
            Check(*large).run();
            run.large = std::move(large);
        } else {
            parseAlone(m_container, element.valueBegin, element.valueEnd, m_document, depthBelow(m_container));
        }
        m_container.runs.push_back(std::move(run));
    }

    ProviderContainer &m_container;
    const std::string_view m_text;
    const JsonScan m_scan;
    const bool m_object;
    const size_t m_last; // the closing bracket
    const size_t m_window;
    ProviderDocument m_document;
    std::optional<Element> m_pending; // scanned, larger than a window
};

// The document of a run: a window of elements as one list or object, or the one element.
std::shared_ptr<ProviderDocument> ProviderWindows::parsedRun(const ProviderContainer &container, const ProviderRun &run,
                                                             Documents &documents)
{
    std::shared_ptr<ProviderDocument> document = documents.take();
    if (run.single)
        parseAlone(container, run.valueBegin, run.valueEnd, *document, depthBelow(container));
    else
        parseWindow(container, run.begin, run.end, *document);
    return document;
}

ProviderValue ProviderWindows::runValue(const ProviderContainer &container, const ProviderRun &run,
                                        Documents &documents)
{
    if (run.large)
        return ProviderValue(run.large);
    const std::shared_ptr<const ProviderDocument> document = parsedRun(container, run, documents);
    return ProviderValue(document, &document->root);
}

std::optional<ProviderValue> ProviderWindows::root(const QByteArray &body, const ProviderLimits &limits)
{
    const std::string_view text(body.constData(), size_t(body.size()));
    const size_t begin = JsonScan(text).skipSpace(0);
    if (begin == text.size() || !isContainerStart(text[begin]))
        return std::nullopt;
    size_t end = text.size();
    while (end > begin + 1 && JsonScan::isSpace(text[end - 1]))
        --end;
    auto container = std::make_shared<ProviderContainer>(ProviderContainer{body, limits, begin, end, 1});
    Check(*container).run();
    return ProviderValue(std::shared_ptr<const ProviderContainer>(std::move(container)));
}

void ProviderWindows::forEachChild(const ProviderContainer &container, const Visit &visit)
{
    Documents documents;
    const bool object = container.isObject();
    for (const ProviderRun &run : container.runs) {
        if (run.single) {
            ProviderDocument key;
            if (object)
                parseAlone(container, run.keyBegin, run.keyEnd, key, 1);
            visit(object ? std::string_view(key.root) : std::string_view(), runValue(container, run, documents));
            continue;
        }
        const std::shared_ptr<const ProviderDocument> document = parsedRun(container, run, documents);
        ProviderValue current;
        if (object) {
            for (const dom::key_value_pair member : dom::object(document->root)) {
                current.point(document, &member.value);
                visit(member.key, current);
            }
        } else {
            for (const dom::element element : dom::array(document->root)) {
                current.point(document, &element);
                visit({}, current);
            }
        }
    }
}

size_t ProviderWindows::batchSize()
{
    return size_t(4 * (runReaders().maxThreadCount() + 1));
}

// Runs are read a batch at a time, a few for each worker, so that what the readers made is
// handed on before the next batch: their records are never held twice.
void ProviderWindows::readRuns(const ProviderContainer &container, const ReadRun &read, const BatchRead &batchRead)
{
    Documents documents;
    const size_t batch = batchSize();
    std::vector<size_t> runs;
    for (size_t first = 0; first < container.runs.size(); first += batch) {
        runs.resize(std::min(batch, container.runs.size() - first));
        std::iota(runs.begin(), runs.end(), first);
        std::mutex failureMutex;
        std::exception_ptr failure;
        QtConcurrent::blockingMap(&runReaders(), runs, [&](size_t &index) {
            try {
                const ProviderRun &run = container.runs[index];
                read(index - first, ProviderRows(runValue(container, run, documents), run.single));
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
            }
        });
        if (failure)
            std::rethrow_exception(failure);
        batchRead(runs.size());
    }
}

} // namespace zelto
