#pragma once

#include "sources/item.h"

#include <QObject>

#include <qcorotask.h>

namespace zelto {

// How the browsing screens open a movie or series. The detail screen is not in the app yet:
// until it is, its place opens, titled with the title's cleaned name.
class DetailRoute
{
public:
    // Opens the title's detail screen on the navigator of context; completes when it closes.
    static QCoro::Task<void> open(QObject *context, Item item);
    // The same for a title that may come from the service (category "__hero"): it is first
    // replaced by the matching title of the line's content source, when there is one.
    static QCoro::Task<void> openHero(QObject *context, Item item);
};

} // namespace zelto
