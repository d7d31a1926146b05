/*
 * Tests the pieces under M3uIndex. M3uParser walks a playlist and yields one M3uRow per address
 * line with the info lines before it. matchSxe finds season and episode markers in names.
 * M3uAttributes steps through key="value" pairs. Row copies each parsed row's text into owned
 * strings so rows can be compared and printed after parsing.
 */
#include "sources/m3u/attributes.h"
#include "sources/m3u/parser.h"
#include "sources/m3u/sxe.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zelto;

namespace {

struct Row {
    Kind kind;
    std::string name;
    std::string group;
    std::string logo;
    std::string tvgId;
    std::string url;
    bool operator==(const Row &) const = default;
};

// Google Test finds this by argument-dependent lookup and uses it to print Rows in failure
// messages.
void PrintTo(const Row &row, std::ostream *out)
{
    *out << int(row.kind) << " '" << row.name << "' '" << row.group << "' '" << row.logo << "' '" << row.tvgId << "' '"
         << row.url << "'";
}

// next fills the row and returns false at the end. The header guide is read only after the loop,
// because a header later in the file still counts.
std::vector<Row> rowsOf(std::string_view playlist, std::string *headerEpg = nullptr)
{
    M3uParser parser(playlist);
    std::vector<Row> rows;
    for (M3uRow row; parser.next(row);)
        rows.push_back({row.kind, std::string(row.name), std::string(row.group), std::string(row.logo),
                        std::string(row.tvgId), std::string(row.url)});
    if (headerEpg)
        *headerEpg = parser.headerEpg();
    return rows;
}

Row onlyRow(std::string_view playlist)
{
    const auto rows = rowsOf(playlist);
    EXPECT_EQ(rows.size(), 1u) << playlist;
    // An empty result gives a default Row, so the case fails on comparison instead of reading past
    // the end.
    return rows.empty() ? Row{} : rows.front();
}

} // namespace

// The rows fix the rules. A missing group becomes Diğer. An empty name falls back to tvg-name, or
// else to the last path part of the address. #EXTGRP applies only if group-title is empty, and a
// new info line clears an earlier one. A second #EXTINF replaces the first. Other # lines are
// skipped, and a leading byte-order mark is dropped.
TEST(M3uRows, InfoLinesDescribeTheNextAddress)
{
    struct Case {
        const char *playlist;
        Row row;
    } cases[] = {
        {"#EXTINF:-1 tvg-name=\"X\" group-title=\"News\",Channel One\nhttp://h/1",
         {Kind::live, "Channel One", "News", "", "", "http://h/1"}},
        // The name follows the first comma after the last attribute value.
        {"#EXTINF:-1 group-title=\"A, B\" tvg-logo=\"http://l/1.png?a=1,2\",Hello, World\nhttp://h/1",
         {Kind::live, "Hello, World", "A, B", "http://l/1.png?a=1,2", "", "http://h/1"}},
        {"#EXTINF:-1 tvg-name=\"Comma, Inside\" group-title=\"G\"\nhttp://h/1",
         {Kind::live, "Comma, Inside", "G", "", "", "http://h/1"}},
        {"#EXTINF:-1,\nhttp://h/path/last?x=1", {Kind::live, "last?x=1", "Diğer", "", "", "http://h/path/last?x=1"}},
        {"#EXTINF:-1 tvg-name=\"\"\nhttp://h/a", {Kind::live, "", "Diğer", "", "", "http://h/a"}},
        {"#EXTINF:-1 ,  Spaced  Name  \n  http://h/a  ", {Kind::live, "Spaced  Name", "Diğer", "", "", "http://h/a"}},
        // Keys in any case, directly after the previous value, later ones winning.
        {"#EXTINF:-1 TVG-ID=\"up\"Group-Title=\"First\" group-title=\"Second\",N\nhttp://h/a",
         {Kind::live, "N", "Second", "", "up", "http://h/a"}},
        {"#EXTINF:-1 group-title=\"  Trimmed  \",N\nhttp://h/a", {Kind::live, "N", "Trimmed", "", "", "http://h/a"}},
        {"#EXTINF:-1 group-title=\"   \",N\nhttp://h/a", {Kind::live, "N", "Diğer", "", "", "http://h/a"}},
        // An unclosed quote is no attribute.
        {"#EXTINF:-1 group-title=\"Open,Name\nhttp://h/a", {Kind::live, "Name", "Diğer", "", "", "http://h/a"}},
        {"#EXTINF:-1 bad key=\"v\" =\"w\" k=v,N\nhttp://h/a", {Kind::live, "N", "Diğer", "", "", "http://h/a"}},
        {"#EXTINF:-1 group-title=\"\",N\n#EXTGRP: Sports \nhttp://h/a",
         {Kind::live, "N", "Sports", "", "", "http://h/a"}},
        {"#EXTINF:-1 group-title=\"News\",N\n#EXTGRP:Sports\nhttp://h/a",
         {Kind::live, "N", "News", "", "", "http://h/a"}},
        {"#EXTGRP:Early\n#EXTINF:-1,N\nhttp://h/a", {Kind::live, "N", "Diğer", "", "", "http://h/a"}},
        {"#EXTGRP:Alone\nhttp://h/a", {Kind::live, "a", "Alone", "", "", "http://h/a"}},
        {"#EXTINF:-1 group-title=\"Old\",Old\n#EXTINF:-1,New\nhttp://h/a",
         {Kind::live, "New", "Diğer", "", "", "http://h/a"}},
        {"#EXTINF:-1 tvg-logo=\"L\" tvg-id=\"I\",N\n#EXTVLCOPT:x=1\n# comment\nhttp://h/a",
         {Kind::live, "N", "Diğer", "L", "I", "http://h/a"}},
        {"\xEF\xBB\xBF"
         "http://h/bom",
         {Kind::live, "bom", "Diğer", "", "", "http://h/bom"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(onlyRow(c.playlist), c.row) << c.playlist;
}

// An extension like mp4, mkv, flv or avi makes a movie, in any case and with any query, but only
// before a fragment. A movie path segment also makes a movie, but a host named movie does not. A
// season marker turns a movie extension into a series, and a series segment makes a series
// outright.
TEST(M3uRows, AddressAndNameDecideTheKind)
{
    struct Case {
        const char *url;
        const char *name;
        Kind kind;
    } cases[] = {
        {"http://h/a.mp4", "Film", Kind::movie},
        {"http://h/a.MKV?token=1", "Film", Kind::movie},
        {"rtmp://h/live/a.flv", "Clip", Kind::movie},
        {"http://h/a.ts", "Film", Kind::live},
        {"http://h/a.ts#x.mp4", "Film", Kind::live},
        {"http://h/a.mp4x", "Film", Kind::live},
        {"udp://@239.0.0.1:1234", "Multicast", Kind::live},
        {"http://h/Movie/a.ts", "Film", Kind::movie},
        {"http://h/moviex/a.ts", "Film", Kind::live},
        {"http://movie/a.ts", "Host named movie", Kind::live},
        {"http://h/a.mp4", "Show S01E02", Kind::series},
        {"http://h/a.ts", "Show S01E02", Kind::live},
        {"http://h/SERIES/a.ts", "No marker", Kind::series},
        {"http://h/series/a.mkv", "Film", Kind::series},
        {"no-scheme/movie/a", "Relative", Kind::movie},
        {"C:/videos/a.avi", "Drive letter", Kind::movie},
    };
    for (const Case &c : cases) {
        const std::string playlist = std::string("#EXTINF:-1,") + c.name + "\n" + c.url + "\n";
        EXPECT_EQ(onlyRow(playlist).kind, c.kind) << c.url << " " << c.name;
    }
}

// Lines made only of symbols, and plain text with spaces, are treated as section titles and
// skipped. Scheme addresses (even with a space), relative and absolute paths, and a single bare
// word are kept as addresses.
TEST(M3uRows, SectionTitlesAreNoAddresses)
{
    const auto rows = rowsOf("#EXTM3U\n=====================\n----- SPORTS -----\n***\nHaber Kanallari\n"
                             "#EXTINF:-1 group-title=\"Spor\",Sport 1\n\xE2\x80\x94\xE2\x80\x94\nhttp://h/a b.ts\n"
                             "rtmp://h/live\nrelative/stream.ts\n/abs/path.m3u8\nKANAL\n");
    std::vector<std::string> urls;
    for (const Row &row : rows)
        urls.push_back(row.url);
    EXPECT_EQ(urls, std::vector<std::string>(
                        {"http://h/a b.ts", "rtmp://h/live", "relative/stream.ts", "/abs/path.m3u8", "KANAL"}));
    // A title between an info line and its address leaves the info waiting for the address.
    EXPECT_EQ(rows.front().name, "Sport 1");
    EXPECT_EQ(rows.front().group, "Spor");
}

TEST(M3uRows, LinesEndInAnyOfTheThreeWays)
{
    // A CR ending, a CRLF ending followed by a blank line, an LF ending and a final line with no
    // ending must each give exactly one row.
    const auto rows = rowsOf("#EXTINF:-1,A\rhttp://h/a\r\n\r\n#EXTINF:-1,B\r\nhttp://h/b\n\n#EXTINF:-1,C\nhttp://h/c");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name + rows[1].name + rows[2].name, "ABC");
    EXPECT_EQ(rows[2].url, "http://h/c");
}

TEST(M3uRows, HeaderNamesTheFirstGuide)
{
    struct Case {
        const char *playlist;
        // The first address in the comma list is used. Both key spellings count, and the first
        // non-empty value wins after trimming. Header keys are case-sensitive, unlike info-line
        // keys. A late #EXTM3U still counts, while the same key on an info line does not.
        const char *epg;
    } cases[] = {
        {"#EXTM3U url-tvg=\"http://a/g.xml,http://b/g.xml\"\n", "http://a/g.xml"},
        {"#EXTM3U x-tvg-url=\" http://x/g.xml \" url-tvg=\"http://y/g.xml\"\n", "http://x/g.xml"},
        {"#EXTM3U url-tvg=\"\" x-tvg-url=\"http://later/g.xml\"\n", "http://later/g.xml"},
        {"#EXTM3U URL-TVG=\"http://case/g.xml\"\n", ""},
        {"#EXTM3U\n#EXTINF:-1,A\nhttp://h/a\n#EXTM3U url-tvg=\"http://late/g.xml\"\n", "http://late/g.xml"},
        {"#EXTINF:-1 url-tvg=\"http://info/g.xml\",A\nhttp://h/a\n", ""},
    };
    for (const Case &c : cases) {
        std::string epg;
        rowsOf(c.playlist, &epg);
        EXPECT_EQ(epg, c.epg) << c.playlist;
    }
}

TEST(M3uRows, SeasonAndEpisodeMarkers)
{
    struct Case {
        const char *name;
        bool found;
        const char *show;
        int season;
        int episode;
    } cases[] = {
        {"Show S01E02", true, "Show", 1, 2},
        {"Show S01 E03", true, "Show", 1, 3},
        {"Show.s1.e3.1080p", true, "Show", 1, 3},
        {"Show - S2_E10 - Title", true, "Show", 2, 10},
        {"ShowS01E02", true, "Show", 1, 2},
        {"Show S1E100", true, "Show", 1, 100},
        {"S01E01", true, "", 1, 1},
        {"Series Show S03E04", true, "Series Show", 3, 4},
        {"Show\xC2\xA0S01E05", true, "Show", 1, 5},
        {"Show S01E02x", false, "", 0, 0},
        {"Show S01E1234", false, "", 0, 0},
        {"Show S123E4", false, "", 0, 0},
        {"Show S01", false, "", 0, 0},
        {"Show 5", false, "", 0, 0},
        {"Show S01E02ü", true, "Show", 1, 2},
    };
    for (const Case &c : cases) {
        const auto sxe = matchSxe(c.name);
        ASSERT_EQ(sxe.has_value(), c.found) << c.name;
        if (!sxe)
            continue;
        EXPECT_EQ(sxe->show, c.show) << c.name;
        EXPECT_EQ(sxe->season, c.season) << c.name;
        EXPECT_EQ(sxe->episode, c.episode) << c.name;
    }
}

TEST(M3uRows, AttributesAreTakenAsWritten)
{
    // No space is needed after a closing quote, keys may contain dashes, entities stay as written,
    // and the unclosed value at the end yields no pair.
    M3uAttributes attributes(R"(a="1" b-2="x y"c="" d="&amp;" e="unclosed)");
    std::vector<std::pair<std::string, std::string>> found;
    for (M3uAttribute attribute; attributes.next(attribute);)
        found.emplace_back(attribute.key, attribute.value);
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {"a", "1"}, {"b-2", "x y"}, {"c", ""}, {"d", "&amp;"}}));
}
