/*
 * CatalogCache keeps its State behind a shared_ptr made at construction. get awaits the fetch
 * callback and returns the decoded value of its answer, not its JSON text.
 */
#include "catalog_cache.h"

namespace zelto {

struct CatalogCache::State {
};

CatalogCache::CatalogCache() : m_state(std::make_shared<State>()) {}

QString CatalogCache::key(const QString &action, const Params &)
{
    return action + QStringLiteral("|{}");
}

QCoro::Task<QJsonValue> CatalogCache::get(QString, int, std::optional<CatalogCacheFile>, Fetch fetch)
{
    auto answer = co_await fetch();
    co_return answer.value;
}

void CatalogCache::forceFresh() {}

bool CatalogCache::diskReadable() const
{
    return true;
}

qint64 CatalogCache::freshAfterMs() const
{
    return 0;
}

} // namespace zelto
