#pragma once

#include "service/records/subscription.h"

#include <QString>
#include <initializer_list>

namespace zelto {

// What a line's card says of it, one word after the other.
enum class LineWord {
    state,               // "active" or "expired"
    trial,               // "trial", for a trial line
    daysLeft,            // "{n} days left", when the line says
    daysLeftWhileActive, // the same, for an active line only
    screens,             // "{n} screens"
    screensAtOnce,       // the first sentence of "screens_title": "streams on n screen(s) at once"
};

// The words, those that apply to the line, in the interface language, joined by " · ".
QString lineDetails(const Subscription &line, std::initializer_list<LineWord> words);

} // namespace zelto
