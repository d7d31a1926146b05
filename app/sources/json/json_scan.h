#pragma once

#include <cstddef>
#include <string_view>

namespace zelto {

// Finds where the values of a JSON text begin and end without reading them: a string ends at
// its unescaped closing quote, a container at the bracket that closes its first one, anything
// else before the next separator. What a value holds is left to the parser that reads it; a
// text that cannot be JSON at all (a string or container that never ends, nesting past the
// limit) throws std::runtime_error.
class JsonScan
{
public:
    explicit JsonScan(std::string_view text) : m_text(text) {}

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // The first position at or after pos that holds no JSON white space, or the end.
    size_t skipSpace(size_t pos) const;
    // The position after the value that begins at pos, whose containers nest at most maxDepth
    // levels deep.
    size_t valueEnd(size_t pos, int maxDepth) const;
    // The position after the closing quote of the string whose opening quote is at pos.
    size_t stringEnd(size_t pos) const;

private:
    size_t containerEnd(size_t pos, int maxDepth) const;

    std::string_view m_text;
};

} // namespace zelto
