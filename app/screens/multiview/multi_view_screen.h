#pragma once

#include "sources/item.h"

#include <QList>
#include <QString>
#include <functional>

#include <qcorotask.h>

namespace zelto {

// What the live list hands to multi-view: the channels the tiles take, in their order, how
// to find a channel's stored stream address (before the content source resolves it) and how
// many streams the line allows at once.
struct MultiViewScreen {
    QList<Item> channels;
    std::function<QString(const Item &)> urlOf;
    int connections = 1;
};

// Pushes the multi-view page on the navigator of context (an item of the calling screen) and
// completes when the page has gone and every engine of its tiles has been stopped and released.
QCoro::Task<void> pushMultiView(QObject *context, MultiViewScreen screen);

} // namespace zelto
