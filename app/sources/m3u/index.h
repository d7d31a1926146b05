#pragma once

#include "sources/details.h"
#include "sources/item.h"
#include "sources/m3u/texts.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace zelto {

// Everything a playlist says, read and indexed once and never changed afterwards, so that it
// can be made in a background worker and read from any thread. Live channels, movies and series
// are numbered per kind from 1 in playlist order; episodes are "e<series id>_<n>", n counting
// the stream addresses before the episode's own.
class M3uIndex
{
public:
    // Far past any real playlist (the largest hold some 300,000): a playlist with more entries
    // is refused before its rows take the machine's memory.
    static constexpr size_t maxEntries = 2'000'000;

    // Reads a whole playlist (UTF-8, malformed sequences replaced; a byte-order mark ignored).
    // One of more than maxEntries throws CatalogError.
    static std::shared_ptr<const M3uIndex> build(const QByteArray &playlist);

    // The items of a kind in playlist order.
    const QList<Item> &byKind(Kind kind) const { return m_byKind[size_t(kind)]; }
    // The distinct categories of a kind's items, in order of first occurrence.
    const QStringList &groups(Kind kind) const { return m_groups[size_t(kind)]; }
    // The kind's items of one category, in playlist order.
    QList<Item> inGroup(Kind kind, const QString &group) const;

    // Stream addresses: "" when there is none of that id.
    QString liveUrl(qint64 id) const { return rowUrl(m_liveRows, id); }
    QString movieUrl(qint64 id) const { return rowUrl(m_movieRows, id); }
    QString episodeUrl(const QString &episodeId) const;

    // The guide channel id of a live item, "" when it has none.
    QString tvg(qint64 liveId) const;
    // Every guide channel id of the live items, as UTF-8.
    QSet<QByteArray> guideChannels() const;
    // How many episodes all series hold.
    qsizetype episodeCount() const { return qsizetype(m_episodes.size()); }
    // The seasons of a series item, each in ascending episode number; empty when it has none.
    QMap<QString, QList<Episode>> episodesBySeries(qint64 seriesId) const;
    // Per live item: whether its name or its category holds adult words.
    std::vector<bool> liveWithAdultWords() const;
    // The guide address of the playlist header, "" when it names none.
    const QString &headerEpg() const { return m_headerEpg; }

private:
    friend class M3uIndexBuilder;

    // An episode as the playlist gave it; its texts are made when its series is asked for.
    struct EpisodeRow {
        qint32 series;
        qint32 season;
        qint32 num;
        qint32 row;
        qint32 text; // position in m_episodeNames and m_episodeLogos
    };

    QString rowUrl(const std::vector<qint32> &rows, qint64 id) const;
    Episode episodeOf(const EpisodeRow &episode) const;

    std::array<QList<Item>, 3> m_byKind;
    std::array<QStringList, 3> m_groups;
    std::array<std::vector<qint32>, 3> m_groupOf; // per item: its position in m_groups
    M3uTexts m_urls;                              // by row: the n-th stream address is row n
    std::vector<qint32> m_liveRows;               // row of live id - 1
    std::vector<qint32> m_movieRows;              // row of movie id - 1
    M3uTexts m_tvg;                               // by live id - 1
    // Every episode, by series, season and number (playlist order among equal numbers).
    std::vector<EpisodeRow> m_episodes;
    std::vector<qint32> m_seriesStart; // by series id - 1: its first position in m_episodes
    std::vector<qint32> m_rowSeries;   // by row: the series of an episode row, 0 for others
    M3uTexts m_episodeNames;
    M3uTexts m_episodeLogos;
    QString m_headerEpg;
};

} // namespace zelto
