#pragma once

#include "sources/item.h"

#include <QObject>
#include <QString>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// Opens the detail screen of a movie or series on the navigator of context (an item of the
// calling screen), showing and starting from episodeId when given. Completes when the screen
// has closed again.
QCoro::Task<void> openDetail(QObject *context, Item item, std::optional<QString> episodeId = std::nullopt);

// Opens a title that may have come from the service (featured titles, service search hits):
// the active source's matching title when there is one, else the service's own; only while
// context is still there. Any other title opens at once.
QCoro::Task<void> openHero(QObject *context, Item item);

} // namespace zelto
