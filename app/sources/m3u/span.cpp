/*
 * Recognises non-ASCII white space by its UTF-8 bytes at either end of a span, so trimmed can
 * strip spaces of any kind one whole character at a time; UTF-8 checking is done by simdjson's
 * validator.
 */
#include "sources/m3u/span.h"

#include <simdjson.h>

namespace zelto {

namespace {

unsigned char byteAt(Span text, size_t i)
{
    return static_cast<unsigned char>(text[i]);
}

// The multi-byte white space of ECMAScript (U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029,
// U+202F, U+205F, U+3000 and the byte-order mark U+FEFF), as UTF-8.
bool isWideSpace(unsigned char b0, unsigned char b1, unsigned char b2)
{
    // The lead byte picks the group of three-byte sequences; U+3000, for instance, is E3 80 80.
    // U+00A0 is two bytes and is tested by isNarrowSpace instead.
    switch (b0) {
    case 0xE1:
        return b1 == 0x9A && b2 == 0x80;
    case 0xE2:
        return (b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) ||
               (b1 == 0x81 && b2 == 0x9F);
    case 0xE3:
        return b1 == 0x80 && b2 == 0x80;
    case 0xEF:
        return b1 == 0xBB && b2 == 0xBF;
    default:
        return false;
    }
}

bool isNarrowSpace(unsigned char b0, unsigned char b1)
{
    return b0 == 0xC2 && b1 == 0xA0;
}

} // namespace

int wideSpaceLengthAt(Span text)
{
    const size_t n = text.size();
    if (n >= 2 && isNarrowSpace(byteAt(text, 0), byteAt(text, 1)))
        return 2;
    if (n >= 3 && isWideSpace(byteAt(text, 0), byteAt(text, 1), byteAt(text, 2)))
        return 3;
    return 0;
}

// The same tests as wideSpaceLengthAt, on the last two and then the last three bytes.
int wideSpaceLengthBefore(Span text)
{
    const size_t n = text.size();
    if (n >= 2 && isNarrowSpace(byteAt(text, n - 2), byteAt(text, n - 1)))
        return 2;
    if (n >= 3 && isWideSpace(byteAt(text, n - 3), byteAt(text, n - 2), byteAt(text, n - 1)))
        return 3;
    return 0;
}

Span trimmed(Span text)
{
    // Each step removes one whole character, ASCII or multi-byte, so no partial sequence is left:
    // "\xC2\xA0 abc\t" becomes "abc".
    while (const int n = spaceLengthAt(text))
        text.remove_prefix(n);
    while (const int n = spaceLengthBefore(text))
        text.remove_suffix(n);
    return text;
}

bool isValidUtf8(Span text)
{
    return simdjson::validate_utf8(text.data(), text.size());
}

bool endsWithIgnoringAsciiCase(Span text, Span suffix)
{
    // The size check comes first so substr never starts before the text.
    return text.size() >= suffix.size() && equalsIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace zelto
