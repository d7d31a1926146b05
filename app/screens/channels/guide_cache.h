#pragma once

#include "screens/channels/now_next.h"
#include "sources/item.h"

#include <memory>

#include <qcorotask.h>

namespace zelto {

class Catalog;

// The process-wide guide of live channels: one entry per content source and channel, asked
// again once it is 60 s old; a failing guide is kept as an empty one. Entries are kept per
// source, so that a change of line never shows the programmes of another line's channel with
// the same id. Views that ask for one channel at the same time share one request.
class GuideCache
{
public:
    static constexpr qint64 freshMs = 60000;

    // The programme now running on channel and the next one, from the current content source.
    // Never fails: without a source or a guide both are none.
    static QCoro::Task<NowNext> nowNext(Item channel);

private:
    static QCoro::Task<QList<Programme>> fetch(std::shared_ptr<Catalog> source, qint64 channelId);
};

} // namespace zelto
