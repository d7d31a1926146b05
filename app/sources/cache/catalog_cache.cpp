#include "sources/cache/catalog_cache.h"

#include "sources/cache/catalog_memory.h"
#include "sources/json/provider_json.h"
#include "support/async.h"
#include "support/clock.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

namespace zelto {

struct CatalogCache::Pending {
    quint64 serial = 0;
    std::optional<SharedTask<ProviderValue>> task;
};

struct CatalogCache::State {
    CatalogMemory mem;
    QHash<QString, std::shared_ptr<Pending>> inflight;
    qint64 freshAfterMs = 0; // the epoch: disk files are readable from the start
    quint64 generation = 0;  // counts forceFresh calls
    quint64 lastSerial = 0;
};

namespace {

// A cache file as a worker read it: its decoded value and when it was written.
struct StoredAnswer {
    ProviderValue value;
    qint64 modifiedMs = 0;
};

std::optional<StoredAnswer> readStored(const CatalogCacheFile &file)
{
    const std::optional<CatalogCacheFile::Stored> stored = file.readWithTime();
    if (!stored)
        return std::nullopt;
    try {
        return StoredAnswer{ProviderJson::parse(stored->bytes), stored->modifiedMs};
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// JSON string literal as a compact encoder writes it: quotes, backslashes and control
// characters escaped, everything else as it stands.
QString jsonString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\b':
            out += QStringLiteral("\\b");
            break;
        case '\f':
            out += QStringLiteral("\\f");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

} // namespace

CatalogCache::CatalogCache() : m_state(std::make_shared<State>()) {}

QString CatalogCache::key(const QString &action, const Params &params)
{
    QStringList members;
    for (const auto &[name, value] : params)
        members << jsonString(name) + u':' + jsonString(value);
    return action + QStringLiteral("|{") + members.join(u',') + u'}';
}

QCoro::Task<ProviderValue> CatalogCache::get(QString key, int ttlSeconds, std::optional<CatalogCacheFile> file,
                                             Fetch fetch)
{
    const auto state = m_state;
    if (const std::optional<ProviderValue> kept = state->mem.find(key)) {
        const ProviderValue value = *kept;
        co_await nextTurn();
        co_return value;
    }
    if (const auto running = state->inflight.constFind(key); running != state->inflight.cend()) {
        const auto pending = *running;
        co_return co_await pending->task->get();
    }
    // Registered before the request starts, so that a request that ends at once still leaves.
    auto pending = std::make_shared<Pending>();
    pending->serial = ++state->lastSerial;
    state->inflight.insert(key, pending);
    pending->task.emplace(load(state, key, pending->serial, ttlSeconds, std::move(file), std::move(fetch)));
    co_return co_await pending->task->get();
}

QCoro::Task<ProviderValue> CatalogCache::load(std::shared_ptr<State> state, QString key, quint64 serial, int ttlSeconds,
                                              std::optional<CatalogCacheFile> file, Fetch fetch)
{
    const auto leave = [&] {
        const auto running = state->inflight.constFind(key);
        if (running != state->inflight.cend() && (*running)->serial == serial)
            state->inflight.erase(running);
    };
    try {
        ProviderValue value = co_await loadValue(state, key, ttlSeconds, std::move(file), std::move(fetch));
        leave();
        co_return value;
    } catch (...) {
        leave();
        throw;
    }
}

QCoro::Task<ProviderValue> CatalogCache::loadValue(std::shared_ptr<State> state, QString key, int ttlSeconds,
                                                   std::optional<CatalogCacheFile> file, Fetch fetch)
{
    if (ttlSeconds == 0) {
        const CachedAnswer answer = co_await fetch();
        co_return answer.value;
    }
    if (file && nowMs() > state->freshAfterMs) {
        if (auto value = co_await fromDisk(state, key, ttlSeconds, *file, fetch))
            co_return *value;
    }
    const quint64 generation = state->generation;
    const CachedAnswer answer = co_await fetch();
    if (state->generation == generation)
        state->mem.keep(key, answer.value);
    if (file)
        file->writeInBackground(answer.json);
    co_return answer.value;
}

// A readable file is served as soon as a worker has read and decoded it, and renewed in the
// background when older than its time to live. Any failure here is a miss, and so is a refresh
// asked for while the worker read: the network then answers every caller, those who joined too.
QCoro::Task<std::optional<ProviderValue>> CatalogCache::fromDisk(std::shared_ptr<State> state, QString key,
                                                                 int ttlSeconds, CatalogCacheFile file, Fetch fetch)
{
    const quint64 generation = state->generation;
    QFuture<std::optional<StoredAnswer>> reading = QtConcurrent::run(&readStored, file);
    const std::optional<StoredAnswer> stored = co_await reading;
    if (!stored || state->generation != generation)
        co_return std::nullopt;
    state->mem.keep(key, stored->value);
    if (nowMs() - stored->modifiedMs > qint64(ttlSeconds) * 1000)
        fireAndForget(refresh(state, key, file, fetch));
    co_return stored->value;
}

QCoro::Task<void> CatalogCache::refresh(std::shared_ptr<State> state, QString key, CatalogCacheFile file, Fetch fetch)
{
    const quint64 generation = state->generation;
    const CachedAnswer answer = co_await fetch();
    if (state->generation == generation)
        state->mem.keep(key, answer.value);
    file.writeInBackground(answer.json);
}

void CatalogCache::forceFresh()
{
    m_state->mem.clear();
    m_state->freshAfterMs = nowMs() + freshWindowMs;
    ++m_state->generation;
}

bool CatalogCache::diskReadable() const
{
    return nowMs() > m_state->freshAfterMs;
}

} // namespace zelto
