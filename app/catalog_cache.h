#pragma once

#include "catalog_cache_file.h"
#include "support/async.h"

#include <QHash>
#include <QJsonValue>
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
    QJsonValue value;
    QByteArray json;
};

// The three levels of provider answers: memory without expiry, a disk file with a time to live,
// and shared in-flight requests. The state outlives its owner while requests run.
class CatalogCache
{
public:
    using Params = QList<QPair<QString, QString>>;
    using Fetch = std::function<QCoro::Task<CachedAnswer>()>;

    CatalogCache();

    // "<action>|<compact JSON of params in their order>", "{}" without params.
    static QString key(const QString &action, const Params &params);

    // The value of key: memory (answered on the next turn of the loop), else a running request of
    // the same key, else disk or network by ttlSeconds (0: network only, nothing stored).
    QCoro::Task<QJsonValue> get(QString key, int ttlSeconds, std::optional<CatalogCacheFile> file, Fetch fetch);

    // Empties memory and ignores disk files for the next 20 s; requests already running keep
    // their values out of memory.
    void forceFresh();
    // Whether disk files may be read now.
    bool diskReadable() const;
    qint64 freshAfterMs() const;

    static constexpr int freshWindowMs = 20000;

private:
    struct State;
    static QCoro::Task<QJsonValue> load(std::shared_ptr<State> state, QString key, int ttlSeconds,
                                        std::optional<CatalogCacheFile> file, Fetch fetch);
    static std::optional<QJsonValue> fromDisk(const std::shared_ptr<State> &state, const QString &key, int ttlSeconds,
                                              const std::optional<CatalogCacheFile> &file, const Fetch &fetch);
    static QCoro::Task<void> refresh(std::shared_ptr<State> state, QString key, CatalogCacheFile file, Fetch fetch);
    static void forgetInflight(State &state, const QString &key, quint64 serial);

    std::shared_ptr<State> m_state;
};

} // namespace zelto
