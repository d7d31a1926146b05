#pragma once

#include "sources/item.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace zelto {

// Finds the service's most watched channels in a line's channel list: one channel per group of
// channel keys, the one that looks most like a Turkish channel of good picture quality.
class TopChannelPicker
{
public:
    // groups: lists of channel keys, compared exactly with Catalog::chKey of the channel names; a
    // key counts for the first group that holds it. categoryTitles: live category id to title.
    // The result is in the order of the groups; a group without a channel gives none.
    static QList<Item> pick(const QList<QStringList> &groups, const QList<Item> &channels,
                            const QHash<QString, QString> &categoryTitles);

    // +20 for a Turkish tag in the name, +20 for a Turkish category title, -15 for a foreign word
    // in the name (its tag left out) or, failing that, in a title without "tr".
    static int turkishScore(const QString &name, const QString &categoryTitle);
    // 3 for FHD, UHD or 4K, 2 for HD, 0 for SD, else 1.
    static int qualityScore(const QString &name);
};

} // namespace zelto
