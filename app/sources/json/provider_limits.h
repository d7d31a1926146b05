#pragma once

#include <QtGlobal>

namespace zelto {

// How much of an answer the decoder parses at once. A body up to wholeBytes is parsed whole; a
// larger one whose root is a list or an object is read where it lies: its elements are parsed
// a window of about windowBytes at a time, and an element larger than a window that is a list
// or an object itself is read the same way, down to largeLevels levels. So a list costs its body
// and the records made of it, whatever its length.
struct ProviderLimits {
    qsizetype wholeBytes = 64 * 1024;
    qsizetype windowBytes = 64 * 1024;
    int largeLevels = 8;
};

} // namespace zelto
