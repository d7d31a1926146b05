#pragma once

#include "sources/cache/catalog_cache_file.h"
#include "sources/json/provider_value.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// A fetched answer: the decoded value and the JSON text to keep on disk.
struct CachedAnswer {
    ProviderValue value;
    QByteArray json;
};

// The three levels of provider answers: memory without expiry up to a bound (CatalogMemory), a
// disk file with a time to live, and shared in-flight requests. Its state outlives the owner
// while requests still run.
class CatalogCache
{
public:
    using Params = QList<QPair<QString, QString>>;
    using Fetch = std::function<QCoro::Task<CachedAnswer>()>;

    CatalogCache();

    // "<action>|<compact JSON of params in their order>", "{}" without params.
    static QString key(const QString &action, const Params &params);

    // The value of key: from memory (on the next turn of the loop), else joined to a running
    // request of the same key, else from disk or network by ttlSeconds (0: network, nothing kept).
    // Failures are kept nowhere.
    QCoro::Task<ProviderValue> get(QString key, int ttlSeconds, std::optional<CatalogCacheFile> file, Fetch fetch);

    // Empties memory and ignores disk files for the next 20 s; requests already running keep
    // their values out of memory.
    void forceFresh();
    // Whether disk files may be read now.
    bool diskReadable() const;

    static constexpr int freshWindowMs = 20000;

private:
    struct State;
    struct Pending;
    static QCoro::Task<ProviderValue> load(std::shared_ptr<State> state, QString key, quint64 serial, int ttlSeconds,
                                           std::optional<CatalogCacheFile> file, Fetch fetch);
    static QCoro::Task<ProviderValue> loadValue(std::shared_ptr<State> state, QString key, int ttlSeconds,
                                                std::optional<CatalogCacheFile> file, Fetch fetch);
    static QCoro::Task<std::optional<ProviderValue>> fromDisk(std::shared_ptr<State> state, QString key, int ttlSeconds,
                                                              CatalogCacheFile file, Fetch fetch);
    static QCoro::Task<void> refresh(std::shared_ptr<State> state, QString key, CatalogCacheFile file, Fetch fetch);

    std::shared_ptr<State> m_state;
};

} // namespace zelto
