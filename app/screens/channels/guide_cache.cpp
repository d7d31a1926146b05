#include "screens/channels/guide_cache.h"

#include "sources/catalog.h"
#include "state/app_state.h"
#include "support/async.h"
#include "support/clock.h"
#include "ui/root/app_scope.h"

#include <QHash>
#include <utility>

namespace zelto {

namespace {

struct Entry {
    qint64 storedAt = 0; // monotonic ms
    QList<Programme> programmes;
};

using Key = std::pair<const Catalog *, qint64>;

// By source, then by channel id. A source's entries go with it: no later source can ask for
// them, and a new source may be made at the address of one that is gone.
QHash<const Catalog *, QHash<qint64, Entry>> &entries()
{
    static QHash<const Catalog *, QHash<qint64, Entry>> bySource;
    return bySource;
}

// The guide requests under way: views that ask for one channel at once share one request.
QHash<Key, SharedTask<QList<Programme>>> &requests()
{
    static QHash<Key, SharedTask<QList<Programme>>> running;
    return running;
}

const Entry *cached(const Catalog *source, qint64 channelId)
{
    const auto bySource = entries().constFind(source);
    if (bySource == entries().cend())
        return nullptr;
    const auto entry = bySource->constFind(channelId);
    return entry == bySource->cend() ? nullptr : &*entry;
}

void store(const Catalog *source, qint64 channelId, QList<Programme> programmes)
{
    auto found = entries().find(source);
    if (found == entries().end()) {
        found = entries().insert(source, {});
        QObject::connect(source, &QObject::destroyed, [source] { entries().remove(source); });
    }
    found->insert(channelId, Entry{monotonicMs(), std::move(programmes)});
}

void forgetIfDone(const Key &key)
{
    const auto found = requests().find(key);
    if (found != requests().end() && found->isDone())
        requests().erase(found);
}

} // namespace

QCoro::Task<NowNext> GuideCache::nowNext(Item channel)
{
    const AppState *app = AppScope::read();
    const std::shared_ptr<Catalog> source = app ? app->catalog() : nullptr;
    QList<Programme> programmes;
    const Entry *entry = source ? cached(source.get(), channel.id) : nullptr;
    if (entry && monotonicMs() - entry->storedAt < freshMs) {
        programmes = entry->programmes;
    } else if (source) {
        const Key key{source.get(), channel.id};
        forgetIfDone(key);
        if (!requests().contains(key))
            requests().insert(key, SharedTask<QList<Programme>>(fetch(source, channel.id)));
        SharedTask<QList<Programme>> request = *requests().constFind(key);
        programmes = co_await request.get();
        forgetIfDone(key);
    }
    co_return NowNext::at(programmes, QDateTime::fromMSecsSinceEpoch(nowMs()));
}

// Stored also when the source failed, so that a failing channel is asked at most once a minute.
QCoro::Task<QList<Programme>> GuideCache::fetch(std::shared_ptr<Catalog> source, qint64 channelId)
{
    QList<Programme> programmes;
    try {
        programmes = co_await source->epg(channelId);
    } catch (...) {
        // An empty guide.
    }
    store(source.get(), channelId, programmes);
    co_return programmes;
}

} // namespace zelto
