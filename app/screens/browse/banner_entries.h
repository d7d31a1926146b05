#pragma once

#include "sources/item.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelto {

// The banner's own picks from a loaded row: the titles with a picture and a rating of 6.5 or
// more, best rated first; without any such title, the titles with a picture in their order.
// At most count of them, each of the row's kind.
QList<Item> localBannerEntries(const QList<Item> &items, Kind rowKind, int count);

// The entries the banner shows: the service's first 3 featured titles of the tab's kind (every
// kind on home) that the adult filter lets through when there are exactly 3 of them, else
// the local picks.
QList<Item> bannerEntries(const QList<Item> &featured, std::optional<Kind> tabKind, const QList<Item> &local);

// What names a banner: its entries as "kind:id" joined, so that other titles make a new banner.
QString bannerIdentity(const QList<Item> &entries);

} // namespace zelto
