#pragma once

#include "sources/item.h"

#include <QList>
#include <QString>

namespace zelto {

// The names of a channel list folded once (lower case, Turkish and accented letters as ASCII)
// and kept end to end in one text, so that a filter looks for its text in one pass over it.
// Made off the UI thread for long lists; read-only afterwards.
class ChannelNameIndex
{
public:
    ChannelNameIndex() = default;
    explicit ChannelNameIndex(const QList<Item> &channels);

    // The positions, in list order, of the channels whose raw name holds query once both are
    // folded; every position when the folded query is empty.
    QList<int> matching(const QString &query) const;
    int size() const { return int(m_starts.size()); }

private:
    QString m_names;           // the folded names, each followed by a separator
    QList<qsizetype> m_starts; // where each name starts in m_names
};

} // namespace zelto
