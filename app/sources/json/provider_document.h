#pragma once

#include "sources/json/provider_limits.h"

#include <QByteArray>
#include <memory>
#include <simdjson.h>
#include <vector>

namespace zelto {

// The parsed form behind ProviderValue; only the JSON decoder's own files see it.
struct ProviderDocument {
    simdjson::dom::document document;
    simdjson::dom::element root;
};

struct ProviderContainer;

// A run of a large container's elements, as its check found them: a window of elements in
// [begin, end) (end at the comma or closing bracket after them), or one element larger than a
// window (its key, for an object, and its value; large when it is a container read where it
// lies itself).
struct ProviderRun {
    size_t begin = 0;
    size_t end = 0;
    qsizetype elements = 0;
    bool single = false;
    size_t keyBegin = 0;
    size_t keyEnd = 0;
    size_t valueBegin = 0;
    size_t valueEnd = 0;
    std::shared_ptr<const ProviderContainer> large;
};

// A list or an object too large to parse whole, read where it lies in its answer's body:
// [begin, end) is the container from its opening to its closing bracket, at level (the root
// is 1) of the answer's nesting, and runs are its elements as checked once.
struct ProviderContainer {
    QByteArray body;
    ProviderLimits limits;
    size_t begin = 0;
    size_t end = 0;
    int level = 1;
    std::vector<ProviderRun> runs;

    bool isObject() const { return body[qsizetype(begin)] == '{'; }
};

} // namespace zelto
