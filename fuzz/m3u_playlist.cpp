// The playlist reader and the index made from it, on any bytes: every row lies within its own
// line of the input and has an address, and the index numbers, groups and finds exactly the
// rows the reader gave.
#include "fuzz_kit.h"
#include "sources/m3u/index.h"
#include "sources/m3u/parser.h"

#include <QSet>
#include <array>

using namespace zelto;
using zelto::fuzz::check;

namespace {

// An empty part passes wherever it points; otherwise its whole range must lie inside the input,
// compared by address.
bool within(Span part, Span input)
{
    return part.empty() || (part.data() >= input.data() && part.data() + part.size() <= input.data() + input.size());
}

// Both CR and LF count as line ends.
bool onOneLine(Span part)
{
    return part.find('\n') == Span::npos && part.find('\r') == Span::npos;
}

struct RowCounts {
    // Row counts per kind, indexed by each row kind's value.
    std::array<qsizetype, 3> byKind = {};
    qsizetype rows = 0;
};

RowCounts readRows(Span input)
{
    RowCounts counts;
    M3uParser parser(input);
    // The same row object is refilled by each next() call until it reports the end.
    for (M3uRow row; parser.next(row);) {
        ++counts.rows;
        ++counts.byKind[size_t(row.kind)];
        // A row whose address starts with '#' would be a comment line taken as an address.
        check(!row.url.empty() && row.url.front() != '#', "a row has an address that is no comment");
        check(!row.group.empty(), "a row has a group");
        for (const Span part : {row.name, row.logo, row.url, row.tvgId}) {
            check(within(part, input), "a row points into the playlist");
            check(onOneLine(part), "a row's texts come from single lines");
        }
    }
    // The header guide is checked after the last row, once the parser has read the whole input.
    check(within(parser.headerEpg(), input) && onOneLine(parser.headerEpg()), "the header guide is one line of it");
    return counts;
}

// Items of a kind are numbered 1, 2, ... and every group lists exactly its items.
void checkItems(const M3uIndex &index, Kind kind)
{
    const QList<Item> &items = index.byKind(kind);
    const QStringList &groups = index.groups(kind);
    // A set drops duplicates, so equal sizes mean no group name repeats.
    check(QSet<QString>(groups.begin(), groups.end()).size() == groups.size(), "groups are distinct");
    qsizetype grouped = 0;
    for (const QString &group : groups) {
        const QList<Item> members = index.inGroup(kind, group);
        check(!members.isEmpty(), "a group has items");
        for (const Item &item : members)
            check(item.category == group, "a group holds only its own items");
        grouped += members.size();
    }
    // With distinct groups and each member matching its group, an equal sum means no item is
    // missing from the groups or listed twice.
    check(grouped == items.size(), "every item is in one group");
    for (qsizetype i = 0; i < items.size(); ++i) {
        // An item's id is its position plus one, so the first item has id 1.
        check(items[i].kind == kind && items[i].id == i + 1, "items are numbered from 1 in order");
        check(items[i].ext.size() <= 4, "an item's extension is four characters at most");
    }
}

void checkAddresses(const M3uIndex &index, const RowCounts &counts)
{
    const qsizetype live = index.byKind(Kind::live).size();
    const qsizetype movies = index.byKind(Kind::movie).size();
    // Matched against the parser's own counts, so the index neither drops nor adds live or movie
    // rows.
    check(live == counts.byKind[size_t(Kind::live)] && movies == counts.byKind[size_t(Kind::movie)],
          "every live and movie row is an item");
    for (qint64 id = 1; id <= live; ++id)
        check(!index.liveUrl(id).isEmpty(), "every channel has an address");
    for (qint64 id = 1; id <= movies; ++id)
        check(!index.movieUrl(id).isEmpty(), "every movie has an address");
    // 0 and count + 1 are the nearest ids outside the range; they must give nothing rather than
    // another item's address.
    check(index.liveUrl(0).isEmpty() && index.liveUrl(live + 1).isEmpty(), "no address outside the channels");
    check(index.movieUrl(0).isEmpty() && index.movieUrl(movies + 1).isEmpty(), "no address outside the movies");
    check(index.tvg(0).isEmpty() && index.tvg(live + 1).isEmpty(), "no guide id outside the channels");
}

void checkEpisodes(const M3uIndex &index, const RowCounts &counts)
{
    qsizetype episodes = 0;
    QSet<QString> ids;
    for (const Item &series : index.byKind(Kind::series)) {
        // Episodes are reached through the series item's id.
        const auto seasons = index.episodesBySeries(series.id);
        check(!seasons.isEmpty(), "a series has episodes");
        for (const QList<Episode> &season : seasons) {
            for (qsizetype i = 0; i < season.size(); ++i) {
                // Equal episode numbers are allowed; only a drop breaks the order.
                check(i == 0 || season[i - 1].num <= season[i].num, "a season is in episode order");
                check(!index.episodeUrl(season[i].id).isEmpty(), "every episode has an address");
                ids.insert(season[i].id);
            }
            episodes += season.size();
        }
    }
    // Series rows become episodes rather than items, so their count is matched against the
    // episodes found and episodeCount().
    check(episodes == counts.byKind[size_t(Kind::series)] && episodes == index.episodeCount(),
          "every series row is an episode");
    // A repeated id would collapse in the set and leave it smaller than the episode count.
    check(ids.size() == episodes, "episode ids never repeat");
    check(index.episodesBySeries(0).isEmpty() &&
              index.episodesBySeries(index.byKind(Kind::series).size() + 1).isEmpty(),
          "no episodes outside the series");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Span input(reinterpret_cast<const char *>(data), size);
    // Rows are read first so their counts can be compared with the index built next.
    const RowCounts counts = readRows(input);
    // Not copied, so that reading one byte past the playlist is caught.
    const auto index = M3uIndex::build(QByteArray::fromRawData(input.data(), qsizetype(size)));
    // All three kinds get the numbering and grouping checks.
    for (const Kind kind : {Kind::live, Kind::movie, Kind::series})
        checkItems(*index, kind);
    checkAddresses(*index, counts);
    checkEpisodes(*index, counts);
    return 0;
}
