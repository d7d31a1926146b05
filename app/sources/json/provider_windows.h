#pragma once

#include "sources/json/provider_document.h"
#include "sources/json/provider_run_parse.h"
#include "sources/json/provider_value.h"

#include <QByteArray>
#include <functional>
#include <optional>
#include <string_view>

namespace zelto {

// How a list or an object too large to parse whole is read where it lies in its body, once
// checked (ProviderCheck): a walk parses its runs one at a time into a small document that it
// reuses once nobody holds a value of it, so that walking the largest answer costs a few
// windows; the runs can also be read by several workers at once.
class ProviderWindows
{
public:
    using Visit = std::function<void(std::string_view key, const ProviderValue &element)>;
    using ReadRun = std::function<void(size_t run, const ProviderRows &rows)>;
    using BatchRead = std::function<void(size_t runs)>;

    // The root of a body read where it lies, checked; none when the root is no list or object
    // (such a body is parsed whole). Throws std::runtime_error when the body is no JSON.
    static std::optional<ProviderValue> root(const QByteArray &body, const ProviderLimits &limits);
    // Visits the elements of a large container in order, an object's with their keys ("" for
    // a list's). A value passed is valid during its call; a copy of it stays valid.
    static void forEachChild(const ProviderContainer &container, const Visit &visit);
    // read(i, run) with each run of the container, by background workers at once, a batch of
    // runs at a time (i counts within the batch); batchRead(count) here after each batch. The
    // first failure of a read is thrown here.
    static void readRuns(const ProviderContainer &container, const ReadRun &read, const BatchRead &batchRead);
    // The most runs of one batch: a few for each worker.
    static size_t batchSize();

private:
    using Documents = ProviderRunParse::Documents;
    static std::shared_ptr<ProviderDocument> parsedRun(const ProviderContainer &container, const ProviderRun &run,
                                                       Documents &documents);
    // A run's elements: a window's list or object, or the one element.
    static ProviderValue runValue(const ProviderContainer &container, const ProviderRun &run, Documents &documents);
};

} // namespace zelto
