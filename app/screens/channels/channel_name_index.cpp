#include "screens/channels/channel_name_index.h"

#include "sources/catalog_names.h"

#include <QStringMatcher>
#include <numeric>

namespace zelto {

namespace {

// Never part of a folded query, so no match runs from one name into the next.
constexpr QChar separator = u'\0';

} // namespace

ChannelNameIndex::ChannelNameIndex(const QList<Item> &channels)
{
    qsizetype length = 0;
    for (const Item &channel : channels)
        length += channel.name.size() + 1;
    m_names.reserve(length);
    m_starts.reserve(channels.size());
    for (const Item &channel : channels) {
        m_starts.append(m_names.size());
        m_names += CatalogNames::fold(channel.name);
        m_names += separator;
    }
}

QList<int> ChannelNameIndex::matching(const QString &query) const
{
    QString folded = CatalogNames::fold(query);
    folded.remove(separator);
    QList<int> positions;
    if (folded.isEmpty()) {
        positions.resize(m_starts.size());
        std::iota(positions.begin(), positions.end(), 0);
        return positions;
    }
    const QStringMatcher matcher(folded);
    int row = 0;
    qsizetype from = 0;
    while ((from = matcher.indexIn(m_names, from)) >= 0) {
        // Found inside the name that starts last at or before the hit; go on after that name.
        while (row + 1 < m_starts.size() && m_starts.at(row + 1) <= from)
            ++row;
        positions.append(row);
        if (++row >= m_starts.size())
            break;
        from = m_starts.at(row);
    }
    return positions;
}

} // namespace zelto
