#pragma once

#include "sources/m3u/index.h"
#include "sources/m3u/parser.h"
#include "sources/m3u/series_keys.h"

#include <string>
#include <unordered_map>

namespace zelto {

// Makes an M3uIndex from a playlist's rows: read and counted first, so that every list is
// allocated once at its size, then indexed in order. Texts that repeat (categories, extensions)
// are decoded once and shared.
class M3uIndexBuilder
{
public:
    explicit M3uIndexBuilder(Span playlist);

    std::shared_ptr<const M3uIndex> build();

private:
    // A category as decoded once, with its position in each kind's list of categories.
    struct Group {
        QString text;
        std::array<qint32, 3> position = {-1, -1, -1};
    };
    struct SpanHash {
        using is_transparent = void;
        size_t operator()(Span text) const { return std::hash<Span>{}(text); }
    };

    void reserve(const std::vector<M3uRow> &rows);
    void add(const M3uRow &row, qint32 rowNumber);
    void addItem(const M3uRow &row, qint32 rowNumber);
    void addEpisode(const M3uRow &row, qint32 rowNumber);
    qint32 seriesFor(const M3uRow &row, Span show);
    void append(Item item, Group &group);
    void finishEpisodes();
    Group &groupOf(Span group);
    const QString &movieExt(Span url);

    Span m_playlist;
    std::unique_ptr<M3uIndex> m_index;
    // Groups by the bytes of the playlist, and by text: bytes told apart only by malformed UTF-8
    // are one group, the one text they decode to.
    std::unordered_map<Span, Group *> m_groupsByBytes;
    std::unordered_map<QString, Group> m_groupsByText;
    std::unordered_map<std::string, QString, SpanHash, std::equal_to<>> m_movieExts;
    M3uSeriesKeys m_series;
    std::vector<qint32> m_seasonOneSizes; // by series id - 1: the episodes of its season "1"
};

} // namespace zelto
