/*
 * Finds where JSON values end in a byte view without building them. Strings end at an unescaped
 * quote found with memchr, containers by counting brackets while skipping over strings, and
 * scalars at the next separator or white space. Each error throws std::runtime_error with the
 * "JSON syntax error: " prefix.
 */
#include "sources/json/json_scan.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace zelto {

namespace {

[[noreturn]] void refuse(const char *what)
{
    throw std::runtime_error(std::string("JSON syntax error: ") + what);
}

// The bytes a container scan stops at: quotes and brackets.
constexpr std::array<bool, 256> containerStops = [] {
    std::array<bool, 256> stops{};
    for (const unsigned char c : {'"', '[', ']', '{', '}'})
        stops[c] = true;
    return stops;
}();

bool endsScalar(char c)
{
    // A scalar such as 12 or true ends at a separator, quote, bracket or white space; its content
    // is not checked here.
    return c == ',' || c == ']' || c == '}' || c == ':' || c == '"' || c == '[' || c == '{' || JsonScan::isSpace(c);
}

} // namespace

size_t JsonScan::skipSpace(size_t pos) const
{
    while (pos < m_text.size() && isSpace(m_text[pos]))
        ++pos;
    return pos;
}

size_t JsonScan::stringEnd(size_t pos) const
{
    const char *const begin = m_text.data();
    const char *const end = begin + m_text.size();
    for (const char *from = begin + pos + 1; from < end;) {
        const auto *quote = static_cast<const char *>(std::memchr(from, '"', size_t(end - from)));
        if (!quote)
            break;
        // The quote is escaped when an odd run of backslashes stands before it.
        const char *run = quote;
        // The run is counted back no further than the first byte inside the string. In "a\\" two
        // backslashes stand before the quote, an even run, so the quote closes the string.
        while (run > begin + pos + 1 && run[-1] == '\\')
            --run;
        if ((quote - run) % 2 == 0)
            return size_t(quote - begin) + 1;
        // An escaped quote: the search goes on after it.
        from = quote + 1;
    }
    refuse("a text never ends");
}

size_t JsonScan::valueEnd(size_t pos, int maxDepth) const
{
    if (pos >= m_text.size())
        refuse("a value is missing");
    const char first = m_text[pos];
    if (first == '"')
        return stringEnd(pos);
    if (first == '[' || first == '{')
        return containerEnd(pos, maxDepth);
    size_t end = pos;
    while (end < m_text.size() && !endsScalar(m_text[end]))
        ++end;
    // Nothing before a separator, as in "[,1]", is a missing value.
    if (end == pos)
        refuse("a value is missing");
    return end;
}

// Brackets are only counted: which closes which is the parser's to check.
size_t JsonScan::containerEnd(size_t pos, int maxDepth) const
{
    int depth = 0;
    for (size_t at = pos; at < m_text.size();) {
        const auto c = static_cast<unsigned char>(m_text[at]);
        if (!containerStops[c]) {
            ++at;
            continue;
        }
        if (c == '"') {
            at = stringEnd(at);
            continue;
        }
        if (c == '[' || c == '{') {
            // The opening bracket is the first level, so a maxDepth of 1 allows only a flat
            // container.
            if (++depth > maxDepth)
                refuse("nested too deep");
        } else if (--depth == 0) {
            // For "[{}]" the depth goes 1, 2, 1, 0, and the end is the position just after "]".
            return at + 1;
        }
        ++at;
    }
    refuse("a container never ends");
}

} // namespace zelto
