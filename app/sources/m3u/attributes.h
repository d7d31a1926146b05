#pragma once

#include "sources/m3u/span.h"

namespace zelto {

struct M3uAttribute {
    Span key;
    Span value;
};

// The key="value" pairs of a text from left to right: a key of ASCII letters, digits and hyphens
// directly followed by an equals sign and a double-quoted value without a double quote. A key
// needs no space before it. Values are taken as they stand.
class M3uAttributes
{
public:
    explicit M3uAttributes(Span text) : m_rest(text) {}

    // The next pair, false when there is none.
    bool next(M3uAttribute &attribute);
    // Where the last pair found ends (after its closing quote); nullptr before the first.
    const char *lastEnd() const { return m_lastEnd; }

private:
    Span m_rest;
    const char *m_lastEnd = nullptr;
};

} // namespace zelto
