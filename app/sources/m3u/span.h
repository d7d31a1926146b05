#pragma once

#include <QString>
#include <string_view>

namespace zelto {

// Playlist and guide text is scanned as raw UTF-8 bytes; only the fields that are kept become
// QStrings. Every delimiter the scanners look for is ASCII, so a field cut from the bytes decodes
// exactly as the same stretch of the whole decoded text would.
using Span = std::string_view;

// Byte length of the multi-byte white space character that text begins / ends with, 0 when
// there is none.
int wideSpaceLengthAt(Span text);
int wideSpaceLengthBefore(Span text);

inline bool isAsciiSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Byte length of the white space character (as ECMAScript's "\s": ASCII, Unicode spaces, line
// separators and the byte-order mark) that text begins / ends with, 0 when there is none. Most
// text is ASCII, which is told here without a call.
inline int spaceLengthAt(Span text)
{
    if (text.empty())
        return 0;
    const auto first = static_cast<unsigned char>(text.front());
    return first < 0x80 ? int(isAsciiSpace(first)) : wideSpaceLengthAt(text);
}

inline int spaceLengthBefore(Span text)
{
    if (text.empty())
        return 0;
    const auto last = static_cast<unsigned char>(text.back());
    return last < 0x80 ? int(isAsciiSpace(last)) : wideSpaceLengthBefore(text);
}

Span trimmed(Span text);

bool endsWithIgnoringAsciiCase(Span text, Span suffix);
bool isValidUtf8(Span text);

inline bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isAsciiWordChar(char c)
{
    return isAsciiDigit(c) || isAsciiLetter(c) || c == '_';
}

inline char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c;
}

inline bool equalsIgnoringAsciiCase(Span a, Span b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

// Position of the first of the given bytes in text from pos, or Span::npos.
template <char... bytes> size_t findAnyOf(Span text, size_t pos = 0)
{
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (((c == bytes) || ...))
            return pos;
    }
    return Span::npos;
}

// Decodes UTF-8, each malformed sequence replaced by U+FFFD.
inline QString toText(Span text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace zelto
