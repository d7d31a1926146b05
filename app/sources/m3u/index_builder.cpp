/*
 * Turns a playlist into an M3uIndex in two passes over its parsed rows. build collects the rows,
 * refusing more than maxEntries; reserve then counts kinds and text bytes so each list is
 * allocated once, and add files the rows in order. Every row gets an address and a m_rowSeries
 * slot: live and movie rows become items, and series rows become episodes of a series found by
 * category and show name. finishEpisodes must run last, since it sorts the episodes and records
 * where each series starts; build moves the index out, so a builder builds once.
 */
#include "sources/m3u/index_builder.h"

#include "sources/catalog_error.h"
#include "sources/m3u/sxe.h"

#include <algorithm>

namespace zelto {

M3uIndexBuilder::M3uIndexBuilder(Span playlist) : m_playlist(playlist), m_index(std::make_unique<M3uIndex>()) {}

std::shared_ptr<const M3uIndex> M3uIndexBuilder::build()
{
    M3uParser parser(m_playlist);
    // Grown as rows come: no count of lines tells how many are rows before they are read (blank
    // lines and section titles make none).
    std::vector<M3uRow> rows;
    for (M3uRow row; parser.next(row);) {
        // Checked before the push, so exactly maxEntries rows pass and one more throws.
        if (rows.size() == M3uIndex::maxEntries)
            throw CatalogError(QStringLiteral("playlist too large: more than %1 entries").arg(M3uIndex::maxEntries));
        rows.push_back(row);
    }
    reserve(rows);
    for (size_t i = 0; i < rows.size(); ++i)
        add(rows[i], qint32(i));
    m_index->m_headerEpg = toText(parser.headerEpg());
    finishEpisodes();
    return std::move(m_index);
}

// Every list gets its final size at once: growing them would copy them and touch fresh memory
// each time, which costs more than reading the rows twice.
void M3uIndexBuilder::reserve(const std::vector<M3uRow> &rows)
{
    std::array<qsizetype, 3> counts = {};
    size_t urlBytes = 0;
    size_t tvgBytes = 0;
    size_t episodeNameBytes = 0;
    size_t episodeLogoBytes = 0;
    for (const M3uRow &row : rows) {
        ++counts[size_t(row.kind)];
        urlBytes += row.url.size();
        if (row.kind == Kind::live)
            tvgBytes += row.tvgId.size();
        if (row.kind == Kind::series) {
            episodeNameBytes += row.name.size();
            episodeLogoBytes += row.logo.size();
        }
    }
    const auto live = size_t(counts[size_t(Kind::live)]);
    const auto episodes = size_t(counts[size_t(Kind::series)]);
    for (size_t kind = 0; kind < 3; ++kind) {
        m_index->m_byKind[kind].reserve(counts[kind]);
        m_index->m_groupOf[kind].reserve(size_t(counts[kind]));
    }
    m_index->m_urls.reserve(rows.size(), urlBytes);
    m_index->m_rowSeries.reserve(rows.size());
    m_index->m_liveRows.reserve(live);
    m_index->m_movieRows.reserve(size_t(counts[size_t(Kind::movie)]));
    m_index->m_tvg.reserve(live, tvgBytes);
    m_index->m_episodes.reserve(episodes);
    // Both are reserved at the episode count, the most series the rows could make.
    m_series.reserve(episodes);
    m_seasonOneSizes.reserve(episodes);
    m_index->m_episodeNames.reserve(episodes, episodeNameBytes);
    m_index->m_episodeLogos.reserve(episodes, episodeLogoBytes);
}

void M3uIndexBuilder::add(const M3uRow &row, qint32 rowNumber)
{
    m_index->m_urls.append(row.url);
    // A slot for every row keeps m_rowSeries indexed by row; addEpisode overwrites it with the
    // episode's series.
    m_index->m_rowSeries.push_back(0);
    if (row.kind == Kind::series)
        addEpisode(row, rowNumber);
    else
        addItem(row, rowNumber);
}

void M3uIndexBuilder::addItem(const M3uRow &row, qint32 rowNumber)
{
    const bool live = row.kind == Kind::live;
    auto &rows = live ? m_index->m_liveRows : m_index->m_movieRows;
    rows.push_back(rowNumber);
    if (live)
        m_index->m_tvg.append(row.tvgId);
    Group &group = groupOf(row.group);
    append(Item{row.kind,
                qint64(rows.size()),
                toText(row.name),
                toText(row.logo),
                {},
                live ? QStringLiteral("m3u8") : movieExt(row.url),
                {},
                group.text},
           group);
}

void M3uIndexBuilder::addEpisode(const M3uRow &row, qint32 rowNumber)
{
    const auto sxe = matchSxe(row.name);
    const Span base = trimmed(sxe ? sxe->show : row.name);
    const qint32 series = seriesFor(row, base.empty() ? row.name : base);
    const qint32 season = sxe ? sxe->season : 1;
    // Only an episode without a marker, always of season "1", takes the next free number.
    qint32 &seasonOneSize = m_seasonOneSizes[size_t(series - 1)];
    // Marked season-one episodes count too: after one episode marked as season 1, an unmarked row
    // raises the count to 2 and takes number 2.
    seasonOneSize += season == 1;
    const qint32 text = qint32(m_index->m_episodeNames.size());
    m_index->m_episodeNames.append(row.name);
    m_index->m_episodeLogos.append(row.logo);
    m_index->m_episodes.push_back({series, season, sxe ? sxe->episode : seasonOneSize, rowNumber, text});
    m_index->m_rowSeries.back() = series;
}

qint32 M3uIndexBuilder::seriesFor(const M3uRow &row, Span show)
{
    const auto [series, isNew] = m_series.numberOf(row.group, show);
    if (isNew) {
        // m_seasonOneSizes is indexed by series - 1, so an entry is added exactly when a new
        // series number appears; the series item takes its show name and this first episode's
        // logo.
        m_seasonOneSizes.push_back(0);
        Group &group = groupOf(row.group);
        append(Item{Kind::series, series, toText(show), toText(row.logo), {}, QStringLiteral("mp4"), {}, group.text},
               group);
    }
    return series;
}

void M3uIndexBuilder::append(Item item, Group &group)
{
    const auto kind = size_t(item.kind);
    qint32 &position = group.position[kind];
    // A position of -1 means the category has no item of this kind yet; its first such item adds
    // it to that kind's categories.
    if (position < 0) {
        position = qint32(m_index->m_groups[kind].size());
        m_index->m_groups[kind].append(group.text);
    }
    m_index->m_groupOf[kind].push_back(position);
    m_index->m_byKind[kind].append(std::move(item));
}

void M3uIndexBuilder::finishEpisodes()
{
    auto &episodes = m_index->m_episodes;
    // stable_sort keeps playlist order among episodes of equal series, season and number.
    std::stable_sort(episodes.begin(), episodes.end(), [](const auto &a, const auto &b) {
        return std::tie(a.series, a.season, a.num) < std::tie(b.series, b.season, b.num);
    });
    const auto seriesCount = size_t(m_series.size());
    auto &starts = m_index->m_seriesStart;
    // Every start begins at the episode count, and the final entry stays as the end; walking
    // backwards leaves each series at its first position. For series [1, 1, 2], [3, 3, 3] becomes
    // [0, 2, 3].
    starts.assign(seriesCount + 1, qint32(episodes.size()));
    for (size_t i = episodes.size(); i-- > 0;)
        starts[size_t(episodes[i].series - 1)] = qint32(i);
}

M3uIndexBuilder::Group &M3uIndexBuilder::groupOf(Span group)
{
    // operator[] adds a null entry for unseen bytes. The stored pointer stays valid because
    // unordered_map never moves its elements on rehash, and try_emplace reuses a group whose text
    // other bytes already decoded to.
    Group *&known = m_groupsByBytes[group];
    if (!known) {
        QString text = toText(group);
        known = &m_groupsByText.try_emplace(text, Group{text}).first->second;
    }
    return *known;
}

const QString &M3uIndexBuilder::movieExt(Span url)
{
    // The text after the last "." of the address before its first "?", in lower case; "mp4"
    // when longer than 4 characters.
    const Span base = url.substr(0, url.find('?'));
    // For "film.MKV?t=1" the base is "film.MKV" and the result is "mkv"; without a '.', the whole
    // base is taken.
    const Span ext = base.substr(base.rfind('.') + 1);
    auto found = m_movieExts.find(ext);
    if (found == m_movieExts.end()) {
        const QString text = toText(ext).toLower();
        found = m_movieExts.emplace(std::string(ext), text.size() > 4 ? QStringLiteral("mp4") : text).first;
    }
    return found->second;
}

} // namespace zelto
