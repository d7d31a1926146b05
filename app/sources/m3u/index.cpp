/*
 * Answers queries on an index that M3uIndexBuilder fills once: items and categories per kind,
 * stream addresses by item or episode id, guide channel ids, a series' episodes by season, and
 * adult flags for live items. Item ids count from 1 and map through per-kind row vectors to the
 * addresses in m_urls. An episode id names its row directly, and the row is checked against
 * m_rowSeries before its address is returned.
 */
#include "sources/m3u/index.h"

#include "sources/catalog_filter.h"
#include "sources/m3u/index_builder.h"

namespace zelto {

namespace {

QString episodeId(qint64 series, qint64 row)
{
    // Series 3 and row 17 give "e3_17".
    return QStringLiteral("e%1_%2").arg(series).arg(row);
}

} // namespace

std::shared_ptr<const M3uIndex> M3uIndex::build(const QByteArray &playlist)
{
    return M3uIndexBuilder(Span(playlist.constData(), size_t(playlist.size()))).build();
}

QList<Item> M3uIndex::inGroup(Kind kind, const QString &group) const
{
    QList<Item> found;
    const qint32 wanted = qint32(groups(kind).indexOf(group));
    if (wanted < 0)
        return found;
    const QList<Item> &all = byKind(kind);
    const std::vector<qint32> &groupOf = m_groupOf[size_t(kind)];
    for (size_t i = 0; i < groupOf.size(); ++i) {
        if (groupOf[i] == wanted)
            found.append(all[qsizetype(i)]);
    }
    return found;
}

QString M3uIndex::episodeUrl(const QString &id) const
{
    // Only the exact form this index hands out: "e", the series id, "_", the row.
    const qsizetype underscore = id.indexOf(u'_');
    if (!id.startsWith(u'e') || underscore < 0)
        return {};
    const qint64 series = QStringView(id).sliced(1, underscore - 1).toLongLong();
    const qint64 row = QStringView(id).sliced(underscore + 1).toLongLong();
    // Rebuilding the id and comparing it rejects forms toLongLong accepts but this index never
    // hands out, such as "e03_17"; the row must also be an episode row of that very series.
    if (series <= 0 || row < 0 || row >= qint64(m_rowSeries.size()) || m_rowSeries[size_t(row)] != series ||
        id != episodeId(series, row))
        return {};
    return m_urls.textAt(size_t(row));
}

QString M3uIndex::tvg(qint64 liveId) const
{
    return liveId >= 1 && liveId <= qint64(m_tvg.size()) ? m_tvg.textAt(size_t(liveId - 1)) : QString();
}

QSet<QByteArray> M3uIndex::guideChannels() const
{
    QSet<QByteArray> channels;
    for (size_t i = 0; i < m_tvg.size(); ++i) {
        const Span id = m_tvg.at(i);
        if (!id.empty())
            channels.insert(QByteArray(id.data(), qsizetype(id.size())));
    }
    return channels;
}

QMap<QString, QList<Episode>> M3uIndex::episodesBySeries(qint64 seriesId) const
{
    QMap<QString, QList<Episode>> seasons;
    // m_seriesStart holds one entry per series plus a final end entry, so valid ids run from 1 to
    // its size - 1.
    if (seriesId < 1 || seriesId >= qint64(m_seriesStart.size()))
        return seasons;
    const auto begin = m_episodes.begin() + m_seriesStart[size_t(seriesId - 1)];
    // With starts [0, 4, 9], series 2 covers episodes 4 to 8.
    const auto end = m_episodes.begin() + m_seriesStart[size_t(seriesId)];
    for (auto episode = begin; episode != end; ++episode)
        seasons[QString::number(episode->season)].append(episodeOf(*episode));
    return seasons;
}

std::vector<bool> M3uIndex::liveWithAdultWords() const
{
    std::vector<bool> groupFlags;
    for (const QString &group : groups(Kind::live))
        groupFlags.push_back(CatalogFilter::hasAdultWords(group));
    const QList<Item> &live = byKind(Kind::live);
    const std::vector<qint32> &groupOf = m_groupOf[size_t(Kind::live)];
    std::vector<bool> flags(size_t(live.size()));
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = groupFlags[size_t(groupOf[i])] || CatalogFilter::hasAdultWords(live[qsizetype(i)].name);
    return flags;
}

QString M3uIndex::rowUrl(const std::vector<qint32> &rows, qint64 id) const
{
    return id >= 1 && id <= qint64(rows.size()) ? m_urls.textAt(size_t(rows[size_t(id - 1)])) : QString();
}

Episode M3uIndex::episodeOf(const EpisodeRow &episode) const
{
    // The extension is the text after the address's last ".", cut before its first "?".
    const Span url = m_urls.at(size_t(episode.row));
    // Without a '.', rfind gives npos and npos + 1 wraps to 0, which takes the whole address;
    // "b.mkv?x=1" gives "mkv".
    const Span afterDot = url.substr(url.rfind('.') + 1);
    return Episode{episodeId(episode.series, episode.row),
                   m_episodeNames.textAt(size_t(episode.text)),
                   toText(afterDot.substr(0, afterDot.find('?'))),
                   m_episodeLogos.textAt(size_t(episode.text)),
                   {},
                   {},
                   episode.num};
}

} // namespace zelto
