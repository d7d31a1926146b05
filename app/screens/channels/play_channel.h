#pragma once

#include "sources/item.h"

#include <QList>
#include <QObject>
#include <QQuickItem>

#include <qcorotask.h>

namespace zelto {

// The one way a browsing screen plays a live channel: the channel at index of list is recorded
// as recent and opened through the player gate on top of context, zapping within list, with
// the addresses of the content source current now. Nothing happens without a source or with
// an index outside the list. Completes when the player has closed again.
QCoro::Task<void> playChannel(QObject *context, QList<Item> list, int index);

// The page that from lies on, which a channel chosen there plays on top of: rows and tiles are
// made afresh as their lists change (playing a channel moves it to the front of the recent
// ones), the page stays. from itself outside the navigator.
QObject *pageOf(QQuickItem *from);

} // namespace zelto
