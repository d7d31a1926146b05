#include "sources/m3u/attributes.h"

#include <cstring>

namespace zelto {

namespace {

bool isKeyChar(char c)
{
    return c == '-' || (isAsciiWordChar(c) && c != '_');
}

} // namespace

bool M3uAttributes::next(M3uAttribute &attribute)
{
    const char *begin = m_rest.data();
    const char *end = begin + m_rest.size();
    const char *equals = begin;
    // Each '=' is tried with the key run right before it; a key never holds '=' itself.
    while ((equals = static_cast<const char *>(std::memchr(equals, '=', end - equals)))) {
        const char *keyStart = equals;
        while (keyStart > begin && isKeyChar(keyStart[-1]))
            --keyStart;
        const char *open = equals + 1;
        if (keyStart == equals || open == end || *open != '"') {
            ++equals;
            continue;
        }
        const auto *close = static_cast<const char *>(std::memchr(open + 1, '"', end - open - 1));
        if (!close)
            break; // no closing quote: nothing further can match either
        attribute.key = Span(keyStart, equals - keyStart);
        attribute.value = Span(open + 1, close - open - 1);
        m_lastEnd = close + 1;
        m_rest = Span(m_lastEnd, end - m_lastEnd);
        return true;
    }
    m_rest = Span(end, 0);
    return false;
}

} // namespace zelto
