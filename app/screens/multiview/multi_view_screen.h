#pragma once

#include "sources/item.h"

#include <QList>
#include <QString>
#include <functional>

#include <qcorotask.h>

namespace zelto {

// What the live list hands to multi-view: the channels the tiles take, in their order (the
// first tile shows the first channel, and so on; there is no starting index), how to find a
// channel's stored stream address (before the content source resolves it) and how many
// streams the line allows at once. The same list is what the full player zaps through after
// a hand-over. An empty list shows an empty grid.
struct MultiViewScreen {
    QList<Item> channels;
    std::function<QString(const Item &)> urlOf;
    int connections = 1;
};

// Pushes the multi-view page on the navigator of context (an item of the calling screen) and
// completes when the page has gone and every engine of its tiles has been stopped and released.
QCoro::Task<void> pushMultiView(QObject *context, MultiViewScreen screen);

} // namespace zelto
