#include "state/app_state.h"

#include "sources/cache/catalog_cache_file.h"
#include "sources/m3u/m3u_catalog.h"

namespace zelto {

namespace {

// The owner of the cache files that the line's content source writes (see catalogFor); none for
// a portal, whose answers are kept only in memory.
std::optional<QString> cacheOwnerOf(const Subscription &line)
{
    if (line.ext == QLatin1String("m3u"))
        return M3uCatalog::cacheOwnerOf(line.m3uUrl);
    if (line.ext == QLatin1String("mag"))
        return std::nullopt;
    return Catalog::cacheOwner({line.xtream.server, line.xtream.username, line.xtream.password});
}

} // namespace

void AppState::dropCacheOfLinesGone(const QList<Subscription> &before)
{
    // A playlist's or panel's answers hold the line's stream addresses, user name and password
    // in them: they stay on disk only while a line of the session or of the device uses them.
    QSet<QString> inUse;
    for (const Subscription &line : (m_session ? m_session->subscriptions : QList<Subscription>()) + m_localLines)
        if (const std::optional<QString> owner = cacheOwnerOf(line))
            inUse.insert(*owner);
    for (const Subscription &line : before)
        if (const std::optional<QString> owner = cacheOwnerOf(line); owner && !inUse.contains(*owner)) {
            inUse.insert(*owner); // removed once
            CatalogCacheFile::removeOwnedBy(*owner);
        }
}

} // namespace zelto
