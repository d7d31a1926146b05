/*
 * Finds the first season and episode marker in a title by trying each 'S' or 's' in turn, and
 * returns the show name before it with trailing separators removed.
 */
#include "sources/m3u/sxe.h"

namespace zelto {

namespace {

// A separator is '.', '_', '-' or one white space character of any byte length.
int separatorLengthAt(Span text)
{
    if (text.empty())
        return 0;
    const char c = text.front();
    return c == '.' || c == '_' || c == '-' ? 1 : spaceLengthAt(text);
}

int separatorLengthBefore(Span text)
{
    if (text.empty())
        return 0;
    const char c = text.back();
    return c == '.' || c == '_' || c == '-' ? 1 : spaceLengthBefore(text);
}

// Reads a run of 1..maxDigits digits that no further digit follows; 0 digits when it fails.
int readNumber(Span text, size_t &pos, int maxDigits)
{
    // Returns -1 when there is no digit or more than maxDigits of them: in "S123E1" the season
    // read fails at the third digit.
    int value = 0;
    int digits = 0;
    while (pos < text.size() && isAsciiDigit(text[pos])) {
        if (++digits > maxDigits)
            return -1;
        value = value * 10 + (text[pos++] - '0');
    }
    return digits == 0 ? -1 : value;
}

// The marker's tail from the "S" at pos, or nullopt.
std::optional<M3uSxe> tailAt(Span name, size_t pos)
{
    M3uSxe found;
    ++pos;
    found.season = readNumber(name, pos, 2);
    if (found.season < 0)
        return std::nullopt;
    while (const int n = separatorLengthAt(name.substr(pos)))
        pos += n;
    if (pos >= name.size() || (name[pos] != 'E' && name[pos] != 'e'))
        return std::nullopt;
    ++pos;
    found.episode = readNumber(name, pos, 3);
    // A following word character rejects the match, so "S01E02x" fails while "S01E02.mkv" passes.
    if (found.episode < 0 || (pos < name.size() && isAsciiWordChar(name[pos])))
        return std::nullopt;
    return found;
}

} // namespace

std::optional<M3uSxe> matchSxe(Span name)
{
    // A failed 'S' does not end the search: in "Sports S02E05" the first 'S' and the 's' fail, and
    // the one before 02 gives show "Sports", season 2, episode 5.
    for (size_t pos = 0; pos < name.size(); ++pos) {
        if (name[pos] != 'S' && name[pos] != 's')
            continue;
        auto found = tailAt(name, pos);
        if (!found)
            continue;
        Span show = name.substr(0, pos);
        while (const int n = separatorLengthBefore(show))
            show.remove_suffix(n);
        found->show = show;
        return found;
    }
    return std::nullopt;
}

} // namespace zelto
