#pragma once

#include "sources/m3u/span.h"

#include <optional>

namespace zelto {

// A season and episode marker in a title, as in 'Show S01E02', 'Show.s1.e3' or 'Show S01 E03':
// the show name before it (separators before the marker excluded) and the two numbers.
struct M3uSxe {
    Span show;
    int season = 0;
    int episode = 0;
};

// The first marker of name: "S" or "s", one or two digits, optional separators (white space,
// '.', '_' or '-'), "E" or "e", one to three digits that no ASCII word character follows.
std::optional<M3uSxe> matchSxe(Span name);

} // namespace zelto
