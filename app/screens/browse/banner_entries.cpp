/*
 * Picks the titles a browse banner shows. It uses the service's featured titles when enough of
 * them pass the tab's kind and the adult filter, and otherwise the best-rated pictured titles of
 * the loaded rows. It also names a set of entries by joining its titles' keys.
 */
#include "screens/browse/banner_entries.h"

#include "sources/catalog_filter.h"
#include "sources/catalog_names.h"

#include <QStringList>
#include <algorithm>

namespace zelto {

namespace {

constexpr double wellRated = 6.5;
constexpr int featuredShown = 3;

} // namespace

QList<Item> localBannerEntries(const QList<Item> &items, Kind rowKind, int count)
{
    QList<Item> pictured;
    for (const Item &item : items)
        if (!item.icon.isEmpty())
            pictured.append(item);
    QList<Item> candidates;
    std::copy_if(pictured.cbegin(), pictured.cend(), std::back_inserter(candidates),
                 [](const Item &item) { return ratingValue(item.rating) >= wellRated; });
    // stable_sort keeps equally rated titles in the row's order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Item &a, const Item &b) { return ratingValue(a.rating) > ratingValue(b.rating); });
    // The fallback keeps the pictured titles in their row order when none reaches the rating.
    if (candidates.isEmpty())
        candidates = pictured;
    QList<Item> entries = candidates.mid(0, count);
    // Each pick takes the row's kind, whatever kind it had before.
    for (Item &entry : entries)
        entry.kind = rowKind;
    return entries;
}

QList<Item> bannerEntries(const QList<Item> &featured, std::optional<Kind> tabKind, const QList<Item> &local)
{
    QList<Item> kept;
    for (const Item &item : featured) {
        if (kept.size() == featuredShown)
            break;
        if ((!tabKind || item.kind == *tabKind) && !CatalogFilter::isAdult(item))
            kept.append(item);
    }
    // Fewer than 3 passing featured titles, even 1 or 2, give the local picks instead.
    return kept.size() == featuredShown ? kept : local;
}

QString bannerIdentity(const QList<Item> &entries)
{
    QStringList keys;
    for (const Item &entry : entries)
        keys.append(entry.key());
    return keys.join(u',');
}

} // namespace zelto
