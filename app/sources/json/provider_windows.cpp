/*
 * Reads a large JSON list or object in place rather than parsing it whole. root trims the body to
 * its outer container, checks it with ProviderCheck and wraps it as a value; forEachChild and
 * readRuns then walk the container's runs in order. Each run is parsed by ProviderRunParse, as a
 * window of several elements or as one element alone, into a document from a Documents pool kept
 * for that one walk. forEachChild visits elements on the calling thread, while readRuns gives
 * whole runs to the worker pool a batch at a time.
 */
#include "sources/json/provider_windows.h"

#include "sources/json/json_scan.h"
#include "sources/json/provider_check.h"

#include <QtConcurrent/QtConcurrentMap>
#include <exception>
#include <mutex>
#include <numeric>

namespace zelto {

namespace dom = simdjson::dom;

namespace {

bool isContainerStart(char c)
{
    return c == '[' || c == '{';
}

} // namespace

// The document of a run: a window of elements as one list or object, or the one element.
std::shared_ptr<ProviderDocument> ProviderWindows::parsedRun(const ProviderContainer &container, const ProviderRun &run,
                                                             Documents &documents)
{
    std::shared_ptr<ProviderDocument> document = documents.take();
    // A single run is parsed alone from its value's bytes; any other run is parsed over its whole
    // window, begin to end, so the document's root is a list or object of its elements.
    if (run.single)
        ProviderRunParse::alone(container, run.valueBegin, run.valueEnd, *document,
                                ProviderRunParse::depthBelow(container));
    else
        ProviderRunParse::window(container, run.begin, run.end, *document);
    return document;
}

ProviderValue ProviderWindows::runValue(const ProviderContainer &container, const ProviderRun &run,
                                        Documents &documents)
{
    // A run that carries a large value is handed back as that value, and nothing is parsed for it.
    if (run.large)
        return ProviderValue(run.large);
    const std::shared_ptr<const ProviderDocument> document = parsedRun(container, run, documents);
    // The value shares ownership of the document, so the pointer to its root stays valid while the
    // value or a copy of it lives.
    return ProviderValue(document, &document->root);
}

std::optional<ProviderValue> ProviderWindows::root(const QByteArray &body, const ProviderLimits &limits)
{
    const std::string_view text(body.constData(), size_t(body.size()));
    const size_t begin = JsonScan(text).skipSpace(0);
    // An empty or all-space body, or one whose first character is neither '[' nor '{', gives none.
    if (begin == text.size() || !isContainerStart(text[begin]))
        return std::nullopt;
    size_t end = text.size();
    // Trailing spaces are dropped, but end never falls below begin + 1: for "[1]  ", begin is 0
    // and end is 3.
    while (end > begin + 1 && JsonScan::isSpace(text[end - 1]))
        --end;
    auto container = std::make_shared<ProviderContainer>(ProviderContainer{body, limits, begin, end, 1});
    ProviderCheck(*container).run();
    return ProviderValue(std::shared_ptr<const ProviderContainer>(std::move(container)));
}

void ProviderWindows::forEachChild(const ProviderContainer &container, const Visit &visit)
{
    Documents documents(container);
    const bool object = container.isObject();
    for (const ProviderRun &run : container.runs) {
        if (run.single) {
            // In an object, a single run's key is parsed on its own into this local document, so
            // the key passed to visit is valid only during that call.
            ProviderDocument key;
            if (object)
                ProviderRunParse::alone(container, run.keyBegin, run.keyEnd, key, 1);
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
    // For a pool of at most 7 threads this gives 32 runs per batch.
    return size_t(4 * (ProviderRunParse::workers().maxThreadCount() + 1));
}

// Runs are read a batch at a time, a few for each worker, so that what the readers made is
// handed on before the next batch: their records are never held twice.
void ProviderWindows::readRuns(const ProviderContainer &container, const ReadRun &read, const BatchRead &batchRead)
{
    Documents documents(container);
    const size_t batch = batchSize();
    std::vector<size_t> runs;
    for (size_t first = 0; first < container.runs.size(); first += batch) {
        // With 70 runs and batches of 32, the batches hold runs 0–31, 32–63 and 64–69.
        runs.resize(std::min(batch, container.runs.size() - first));
        std::iota(runs.begin(), runs.end(), first);
        std::mutex failureMutex;
        std::exception_ptr failure;
        QtConcurrent::blockingMap(&ProviderRunParse::workers(), runs, [&](size_t &index) {
            try {
                const ProviderRun &run = container.runs[index];
                read(index - first, ProviderRows(runValue(container, run, documents), run.single));
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
            }
        });
        // Rethrown only after blockingMap has waited for every run of the batch, so batchRead is
        // not called for a failed batch and no later batch starts.
        if (failure)
            std::rethrow_exception(failure);
        batchRead(runs.size());
    }
}

} // namespace zelto
