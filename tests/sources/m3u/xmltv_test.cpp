/*
 * Exercises the XMLTV reader end to end: the time parser, the programme scanner that keeps wanted
 * channels within a time window, and the gzip layer that inflates a compressed guide before
 * scanning. Helpers build programme elements as raw bytes and run parseXmltv with a fixed
 * inflated-size limit and a window that admits every time used here, so most tests vary only the
 * document. Several tests feed guides far larger than one read piece, plain and gzipped, so that
 * entries straddle piece boundaries. One test drives XmltvScanner directly, handing each scan the
 * bytes the previous one left unconsumed, and another measures the heap peak of an entry that
 * never ends.
 */
#include "common/heap_peak.h"
#include "fakes/playlists/fake_playlist_server.h"
#include "sources/xmltv/parse.h"
#include "sources/xmltv/time.h"
#include "sources/xmltv/xmltv_gzip.h"
#include "sources/xmltv/xmltv_scanner.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>

using namespace zelto;
using zelto::testing::FakePlaylistServer;

namespace {

// Inflated-size limit used by guideOf: 1 << 30 bytes, which is 1 GiB and far above any guide here.
// Only the tests that call parseXmltv with their own, smaller limit reach the gzip size check.
constexpr qint64 cap = 1 << 30;
// Runs from half the smallest to half the largest qint64, so every guide time in these tests falls
// inside it. Only tests that pass their own window filter anything by time.
const XmltvWindow everything{std::numeric_limits<qint64>::min() / 2, std::numeric_limits<qint64>::max() / 2};

// Milliseconds since the epoch for an ISO 8601 text. The expectations all end in Z, so they read
// as UTC and compare directly with readXmltvTime's result.
qint64 utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
}

QByteArray entry(const QByteArray &channel, const QByteArray &start, const QByteArray &stop,
                 const QByteArray &inner = "<title>T</title>")
{
    // Attributes are joined without escaping, so callers can pass empty or malformed start, stop
    // and channel values to see how the reader treats them.
    return "<programme start=\"" + start + "\" stop=\"" + stop + "\" channel=\"" + channel + "\">" + inner +
           "</programme>\n";
}

// An empty wanted set keeps every channel, as KeepsWantedChannelsInTheWindowSortedByStart checks.
XmltvGuide guideOf(const QByteArray &document, const QSet<QByteArray> &wanted = {}, XmltvWindow window = everything)
{
    return parseXmltv(document, wanted, window, cap);
}

// Titles come back in the order entriesOf returns them, which is start order. A channel with no
// kept entries gives an empty list.
QStringList titlesOf(const XmltvGuide &guide, const QString &channel)
{
    QStringList titles;
    for (const XmltvProgramme &programme : guide.entriesOf(channel))
        titles << programme.title;
    return titles;
}

// A guide of many channels with long entries, so that entries cross every piece boundary.
QByteArray largeGuide(int entries)
{
    QByteArray document = "<?xml version=\"1.0\"?>\n<tv>\n";
    for (int i = 0; i < entries; ++i) {
        // Zero-padded minute, so that i = 5 gives 05 and the start keeps all fourteen digits.
        const QByteArray minute = QByteArray::number(i % 60).rightJustified(2, '0');
        // Entry i goes to channel ch(i % 7) and starts at hour 10 + (i / 60) % 10, minute i % 60,
        // on 2024-03-01. Every entry ends at midnight and carries i % 13 * 97 description bytes.
        // For i = 125 that is ch6, start 20240301120500 and 776 d's. Its title decodes to "Entry
        // 125 & more", which EveryEntryKeepsItsOwnTexts splits back into its number.
        document +=
            entry("ch" + QByteArray::number(i % 7),
                  "20240301" + QByteArray::number(10 + i / 60 % 10) + minute + "00 +0000", "20240302000000 +0000",
                  "<title lang=\"tr\">Entry " + QByteArray::number(i) + " &amp; more</title><desc>" +
                      QByteArray(i % 13 * 97, 'd') + "</desc>");
    }
    return document + "</tv>\n";
}

} // namespace

// Each case pairs a text with the UTC time it must read as. An offset of a sign and four digits
// shifts to UTC: 18:00 +0300 is 15:00Z and 18:00 -0130 is 19:30Z. Other suffixes, such as +03, EST
// or trailing words, are ignored and the time is taken as UTC.
TEST(XmltvTime, ReadsDigitsOffsetsAndRollOver)
{
    struct Case {
        const char *text;
        const char *utc; // nullptr: cannot be read
    } cases[] = {
        {"20240301180000 +0300", "2024-03-01T15:00:00Z"},
        {"20240301180000", "2024-03-01T18:00:00Z"},
        {"20240301180000 -0130", "2024-03-01T19:30:00Z"},
        {"20240301180000+0300", "2024-03-01T15:00:00Z"},
        {"  20240301180000 +0300  ", "2024-03-01T15:00:00Z"},
        {"20240301180000 +03", "2024-03-01T18:00:00Z"},
        {"20240301180000 EST", "2024-03-01T18:00:00Z"},
        {"20240301180000 +0300 trailing", "2024-03-01T15:00:00Z"},
        {"20241301000000", "2025-01-01T00:00:00Z"},
        {"20240230000000", "2024-03-01T00:00:00Z"},
        {"20240001000000", "2023-12-01T00:00:00Z"},
        {"20240300000000", "2024-02-29T00:00:00Z"},
        {"20240301246000", "2024-03-02T01:00:00Z"},
        {"20240301235999 +0000", "2024-03-02T00:00:39Z"},
        {"2024030118", nullptr},
        {"2024030118000x", nullptr},
        {"", nullptr},
        {"x20240301180000", nullptr},
    };
    // Fields past their range roll into the next unit. Month 13 of 2024 is January 2025, month 00
    // is December 2023, and day 00 of March is the leap day 29 February. Hour 24 minute 60 is
    // 01:00 the next day, and 23:59:99 adds 99 seconds to 23:59 for 00:00:39.
    for (const Case &c : cases) {
        // Fewer than fourteen digits, a non-digit among them, an empty text or leading non-space
        // text must all give no value. Surrounding spaces are allowed.
        const auto read = readXmltvTime(c.text);
        // value_or(-1) makes an unexpected failure show up as a mismatch against the expected time
        // instead of a throw.
        if (!c.utc)
            EXPECT_FALSE(read.has_value()) << c.text;
        else
            EXPECT_EQ(read.value_or(-1), utc(c.utc)) << c.text;
    }
}

// The five named entities &amp; &lt; &gt; &quot; &apos; are decoded in a single pass, so &amp;lt;
// yields &lt; and not <. Numeric references, &nbsp; and an unterminated &amp stay as written, and
// CDATA markers and nested tags are kept as literal text.
TEST(XmltvGuideReader, TitlesAndDescriptionsAreDecodedAndTrimmed)
{
    struct Case {
        const char *inner;
        const char *title;
        const char *description;
    } cases[] = {
        {"<title>News &amp; Sport</title>", "News & Sport", ""},
        {"<title>A &amp;lt; B</title>", "A &lt; B", ""},
        {"<title>&lt;b&gt; &quot;q&quot; &apos;a&apos;</title>", "<b> \"q\" 'a'", ""},
        {"<title>&#39; &nbsp; &amp</title>", "&#39; &nbsp; &amp", ""},
        {"<title><![CDATA[Film]]></title>", "<![CDATA[Film]]>", ""},
        {"<title lang=\"tr\">\n  Haber  \n</title><desc lang=\"tr\"> Gündem </desc>", "Haber", "Gündem"},
        {"<desc>Only</desc>", "", "Only"},
        {"<title>First</title><title>Second</title>", "First", ""},
        {"<title>Open", "", ""},
        {"<title><b>nested</b></title>", "<b>nested</b>", ""},
        {"<title>Bad \xFF byte</title>", "Bad \xEF\xBF\xBD byte", ""},
    };
    // Text is trimmed of surrounding whitespace and newlines, and the first title wins over later
    // ones. A title with no end tag leaves the title empty while the entry itself stays. An
    // invalid UTF-8 byte becomes U+FFFD, EF BF BD.
    for (const Case &c : cases) {
        // Each case is a single entry with no <tv> root around it, so the reader must accept bare
        // programme elements.
        const XmltvGuide guide = guideOf(entry("c", "20240301180000", "20240301190000", c.inner));
        const QList<XmltvProgramme> entries = guide.entriesOf("c");
        // ASSERT stops the case before entries[0] is indexed when the entry was dropped.
        ASSERT_EQ(entries.size(), 1) << c.inner;
        EXPECT_EQ(entries[0].title, QString::fromUtf8(c.title)) << c.inner;
        EXPECT_EQ(entries[0].description, QString::fromUtf8(c.description)) << c.inner;
    }
}

// These are each dropped while the two sound entries survive: junk before the first entry, an
// empty or missing channel, a start of only ten digits, an element named programmes, and an entry
// still open at the end of input.
TEST(XmltvGuideReader, OneBrokenEntryCostsOnlyItself)
{
    const QByteArray document = "<tv>& stray <broken attr=\"\n" + entry("c", "20240301180000", "20240301190000") +
                                entry("", "20240301180000", "20240301190000") +
                                "<programme start=\"20240301180000\" stop=\"20240301190000\"><title>No channel</title>"
                                "</programme>" +
                                entry("c", "2024030118", "20240301190000") + "<programmes channel=\"c\"></programmes>" +
                                entry("c", "20240301190000", "20240301200000", "<title>Second &amp x</title>") +
                                "<programme channel=\"c\" start=\"20240301200000\" stop=\"20240301210000\">"
                                "<title>Never closed</title></tv>";
    // The second title keeps its unterminated &amp as text, as in the decoding cases.
    EXPECT_EQ(titlesOf(guideOf(document), "c"), QStringList({"T", "Second &amp x"}));
}

TEST(XmltvGuideReader, KeepsWantedChannelsInTheWindowSortedByStart)
{
    const QByteArray document = entry("a", "20240301200000", "20240301210000", "<title>Late</title>") +
                                entry("b", "20240301180000", "20240301190000", "<title>Other</title>") +
                                entry("a", "20240301120000", "20240301130000", "<title>Ends at window start</title>") +
                                entry("a", "20240301110000", "20240301125959", "<title>Ended before</title>") +
                                entry("a", "20240301180000", "20240301190000", "<title>Early</title>") +
                                entry("a", "20240302020000", "20240302030000", "<title>Starts at window end</title>") +
                                entry("a", "20240302020001", "20240302030000", "<title>Starts after</title>");
    // The window runs from 13:00 to 02:00 the next day, UTC, and both ends are inclusive. An entry
    // stopping exactly at 13:00 stays, as does one starting exactly at 02:00. One stopping at
    // 12:59:59 goes, and so does one starting at 02:00:01.
    const XmltvWindow window{utc("2024-03-01T13:00:00Z"), utc("2024-03-02T02:00:00Z")};
    const XmltvGuide wanted = guideOf(document, {"a"}, window);
    EXPECT_EQ(wanted.channelIds(), QStringList({"a"}));
    // Late came before Early in the document; the kept list is sorted by start time.
    EXPECT_EQ(titlesOf(wanted, "a"), QStringList({"Ends at window start", "Early", "Late", "Starts at window end"}));
    EXPECT_EQ(guideOf(document, {"a", "b"}, window).channelIds().size(), 2);
    EXPECT_EQ(guideOf(document, {}, window).channelIds().size(), 2); // no wanted channel: every channel
    // A wanted set that names no channel in the document gives an empty guide, unlike the empty
    // set.
    EXPECT_TRUE(guideOf(document, {"z"}, window).channelIds().isEmpty());
}

TEST(XmltvGuideReader, AChannelKeepsNoMoreEntriesThanAnyRealGuideHolds)
{
    QByteArray document = entry("b", "20240301100000", "20240301110000", "<title>Other</title>");
    // Channel a gets channelEntryCap + 500 entries, all with the same start, placed between two
    // entries of b.
    for (size_t i = 0; i < XmltvScanner::channelEntryCap + 500; ++i)
        document += entry("a", "20240301100000", "20240301110000", "<title>" + QByteArray::number(i) + "</title>");
    document += entry("b", "20240301110000", "20240301120000", "<title>Later</title>");
    const XmltvGuide guide = guideOf(document);
    const QStringList kept = titlesOf(guide, "a");
    // The first channelEntryCap entries in document order are kept, titles 0 through cap - 1.
    // Equal starts therefore keep their document order, and the surplus is dropped.
    ASSERT_EQ(kept.size(), qsizetype(XmltvScanner::channelEntryCap));
    EXPECT_EQ(kept.front(), "0");
    EXPECT_EQ(kept.back(), QString::number(XmltvScanner::channelEntryCap - 1));
    // Reaching the limit on a does not stop b from collecting the entry that follows a's surplus.
    EXPECT_EQ(titlesOf(guide, "b"), QStringList({"Other", "Later"}));
}

TEST(XmltvGuideReader, EntriesWithoutStopEndAtTheNextStartOfTheirChannel)
{
    // Builds a programme element with a UTC start and no stop attribute at all.
    const auto open = [](const QByteArray &channel, const QByteArray &start, const QByteArray &title) {
        return "<programme start=\"" + start + " +0000\" channel=\"" + channel + "\"><title>" + title +
               "</title></programme>\n";
    };
    // A guide that gives no stop times at all, out of order: the last entry has no end.
    const QByteArray noStops = open("a", "20240301100000", "One") + open("a", "20240301090000", "Zero") +
                               open("b", "20240301090000", "Other") + open("a", "20240301110000", "Last");
    // Within a channel, entries are sorted by start and each stopless one ends at the next start.
    // Zero (09:00) ends at 10:00 and One at 11:00. Last has no later start and is dropped, as is
    // b's only entry.
    const XmltvGuide guide = guideOf(noStops);
    EXPECT_EQ(titlesOf(guide, "a"), QStringList({"Zero", "One"}));
    EXPECT_EQ(guide.entriesOf("a").value(0).stopMs, utc("2024-03-01T10:00:00Z"));
    EXPECT_EQ(guide.entriesOf("a").value(1).stopMs, utc("2024-03-01T11:00:00Z"));
    EXPECT_TRUE(guide.entriesOf("b").isEmpty());

    // The next start counts also when the window leaves its entry out.
    const QByteArray mixed =
        open("a", "20240301010000", "Ends before the window") +
        entry("a", "20240301020000", "20240301030000", "<title>Before</title>") + open("a", "20240301060000", "Early") +
        entry("a", "20240301070000", "20240301080000", "<title>Closed</title>") + open("a", "20240301230000", "Late") +
        entry("a", "20240302030000", "20240302040000", "<title>After</title>") +
        entry("a", "20240301090000", "", "<title>Empty stop</title>");
    // The window runs from 05:00 to 02:00 the next day. Early ends at 07:00, the start of Closed.
    // Late ends at 03:00, the start of After, even though After lies past the window and is itself
    // dropped. The 01:00 entry ends at 02:00, before the window. The entry whose stop attribute is
    // present but empty is not kept.
    const XmltvWindow window{utc("2024-03-01T05:00:00Z"), utc("2024-03-02T02:00:00Z")};
    const XmltvGuide windowed = guideOf(mixed, {}, window);
    EXPECT_EQ(titlesOf(windowed, "a"), QStringList({"Early", "Closed", "Late"}));
    EXPECT_EQ(windowed.entriesOf("a").value(0).stopMs, utc("2024-03-01T07:00:00Z"));
    EXPECT_EQ(windowed.entriesOf("a").value(2).stopMs, utc("2024-03-02T03:00:00Z"));
}

TEST(XmltvGuideReader, UpcomingEntriesEndAfterNow)
{
    const QByteArray document = entry("a", "20240301170000", "20240301180000", "<title>Ended now</title>") +
                                entry("a", "20240301180000", "20240301190000", "<title>One</title>") +
                                entry("a", "20240301190000", "20240301200000", "<title>Two</title>") +
                                entry("a", "20240301200000", "20240301210000", "<title>Three</title>") +
                                entry("a", "20240301210000", "20240301220000", "<title>Four</title>");
    // Entries of a run hourly from 17:00 to 22:00.
    const XmltvGuide guide = guideOf(document);
    QStringList titles;
    // With now at 18:00, the entry stopping exactly at 18:00 counts as ended, so upcoming begins
    // at One and the limit of 3 ends it at Three.
    for (const XmltvProgramme &programme : guide.upcoming("a", utc("2024-03-01T18:00:00Z"), 3))
        titles << programme.title;
    EXPECT_EQ(titles, QStringList({"One", "Two", "Three"}));
    // An unknown channel gives an empty list.
    EXPECT_TRUE(guide.upcoming("none", 0, 3).isEmpty());
}

TEST(XmltvGuideReader, GzipIsToldByItsFirstBytes)
{
    const QByteArray plain = largeGuide(3000);
    // 3000 largeGuide entries exceed three 256 KiB pieces, so entries cross piece boundaries in
    // both plain and gzip form, and the two readings must match channel by channel.
    ASSERT_GT(plain.size(), 3 * 256 * 1024); // more than a few pieces
    const XmltvGuide fromPlain = guideOf(plain);
    ASSERT_EQ(fromPlain.entryCount(), 3000);
    const XmltvGuide fromGzip = guideOf(FakePlaylistServer::gzip(plain));
    ASSERT_EQ(fromGzip.entryCount(), 3000);
    for (const QString &channel : fromPlain.channelIds())
        EXPECT_EQ(titlesOf(fromGzip, channel), titlesOf(fromPlain, channel)) << channel.toStdString();
    // Members one after the other are one document; shorter than three bytes is text.
    const QByteArray first = entry("a", "20240301180000", "20240301190000", "<title>One</title>");
    const QByteArray second = entry("a", "20240301190000", "20240301200000", "<title>Two</title>");
    // Two gzip members back to back inflate as one stream, so both entries are kept.
    const QByteArray members = FakePlaylistServer::gzip(first) + FakePlaylistServer::gzip(second);
    EXPECT_EQ(titlesOf(guideOf(members), "a"), QStringList({"One", "Two"}));
    // Two bytes are too few to be taken as gzip. They are scanned as text, yield no channels and
    // raise no XmltvGzipError.
    EXPECT_TRUE(guideOf("\x1F\x8B").channelIds().isEmpty());
}

TEST(XmltvGuideReader, EveryEntryKeepsItsOwnTexts)
{
    // Megabytes of texts, so that they fill several blocks of the text store.
    const int count = 3000;
    const XmltvGuide guide = guideOf(largeGuide(count));
    // Every slot starts at -1, so an entry that was lost leaves -1 behind and fails the final
    // loop.
    QList<qsizetype> descriptionLengths(count, -1);
    for (const QString &channel : guide.channelIds()) {
        for (const XmltvProgramme &programme : guide.entriesOf(channel)) {
            const QStringList words = programme.title.split(u' ');
            ASSERT_EQ(words.size(), 4) << programme.title.toStdString();
            // Words 2 and 3 rejoin to "& more", showing the entity was decoded in every entry.
            // Word 1 is the entry's index and tells where its description length belongs.
            EXPECT_EQ(words[2] + u' ' + words[3], "& more");
            descriptionLengths[words[1].toInt()] = programme.description.size();
        }
    }
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(descriptionLengths[i], i % 13 * 97) << i;
}

TEST(XmltvGuideReader, EntryLongerThanAPieceIsRead)
{
    // Several pieces of the gzip reader, within the entry cap.
    const QByteArray longEntry = entry("a", "20240301180000", "20240301190000",
                                       "<desc>" + QByteArray(900 * 1024, 'x') + "</desc><title>Long</title>");
    // The 900 KiB description comes before the title, so the title is found only after the reader
    // has carried the entry across several pieces. That size is within the per-entry limit.
    const QByteArray document = "<tv>" + longEntry + entry("a", "20240301190000", "20240301200000") + "</tv>";
    EXPECT_EQ(titlesOf(guideOf(FakePlaylistServer::gzip(document)), "a"), QStringList({"Long", "T"}));
}

TEST(XmltvGuideReader, EntryPastTheCapIsSkippedAndTheReadingGoesOn)
{
    // A 3 MiB title exceeds the per-entry limit. That entry is dropped in both plain and gzip
    // input, while the entries before and after it are kept.
    const QByteArray pastTheCap(3 * 1024 * 1024, 'x'); // a sane entry is far shorter
    const QByteArray document = entry("a", "20240301180000", "20240301190000", "<title>One</title>") +
                                entry("a", "20240301190000", "20240301200000", "<title>" + pastTheCap + "</title>") +
                                entry("a", "20240301200000", "20240301210000", "<title>Two</title>");
    EXPECT_EQ(titlesOf(guideOf(document), "a"), QStringList({"One", "Two"}));
    EXPECT_EQ(titlesOf(guideOf(FakePlaylistServer::gzip(document)), "a"), QStringList({"One", "Two"}));
    const QByteArray neverClosed = entry("a", "20240301180000", "20240301190000", "<title>One</title>") +
                                   "<programme channel=\"a\" start=\"20240301190000\" stop=\"20240301200000\">"
                                   "<title>" +
                                   pastTheCap;
    // In gzip form, an entry that passes the limit and never closes loses only itself; the
    // complete entry before it remains.
    EXPECT_EQ(titlesOf(guideOf(FakePlaylistServer::gzip(neverClosed)), "a"), QStringList({"One"}));
}

TEST(XmltvGuideReader, GzipEntryThatNeverEndsCostsTheCapNotItsText)
{
    // Tens of MiB of title text in a few KB of gzip, as a guide of gigabytes would be.
    const QByteArray gzipped =
        FakePlaylistServer::gzip(entry("a", "20240301180000", "20240301190000", "<title>One</title>") +
                                 "<programme channel=\"a\" start=\"20240301190000\" stop=\"20240301200000\"><title>" +
                                 QByteArray(32 << 20, 'x'));
    XmltvGuide guide;
    // heapPeakOf runs the lambda and reports the peak heap it saw. It reports nothing where heap
    // use cannot be counted, and then the test is skipped.
    const auto peak = zelto::testing::heapPeakOf([&] { guide = guideOf(gzipped); });
    if (!peak)
        GTEST_SKIP() << zelto::testing::heapNotCounted;
    // The 32 MiB title inflates from a few KB. A peak under 8 MiB shows the unended entry was let
    // go at the limit rather than held whole.
    EXPECT_LT(*peak, 8 << 20);
    EXPECT_EQ(titlesOf(guide, "a"), QStringList({"One"}));
}

TEST(XmltvGuideReader, EntryPastTheCapIsLetGoAsItComes)
{
    // What the scanner holds on to is what it is not done with: an entry that has not ended
    // within the cap is no longer held, so one that never ends costs the cap and no more.
    const qsizetype pastTheCap = 2 * 1024 * 1024;
    const QByteArray after = entry("a", "20240301190000", "20240301200000", "<title>After</title>");
    // scan returns how many bytes it is done with; the caller keeps the rest and puts it in front
    // of the next piece. Holding back no more than 16 bytes shows the scanner dropped the
    // oversized entry's text instead of keeping it.
    const auto heldBack = [](XmltvScanner &scanner, const QByteArray &text) {
        const size_t done = scanner.scan(Span(text), false);
        EXPECT_GE(done, size_t(text.size()) - 16);
        return text.mid(qsizetype(done));
    };

    // Empty wanted set and the all-times window: nothing is filtered by channel or time.
    XmltvScanner scanner({}, everything);
    const QByteArray start = "<programme channel=\"a\" start=\"20240301180000\" stop=\"20240301190000\">";
    // A lone start tag is an unfinished entry, so nothing is consumed and all of it is held.
    EXPECT_EQ(scanner.scan(Span(start), false), 0u);
    QByteArray held = heldBack(scanner, start + "<title>" + QByteArray(pastTheCap, 'x'));
    // Its end tag split over two pieces.
    held = heldBack(scanner, held + QByteArray(1000, 'x') + "</progr");
    // The second argument marks the last piece. The end tag split across pieces must still close
    // the dropped entry, so After is read as an entry of its own and the oversized one is not
    // kept.
    scanner.scan(Span(held + "amme>" + after), true);
    EXPECT_EQ(titlesOf(scanner.takeGuide(), "a"), QStringList({"After"}));

    // A start tag longer than the cap: its end is found first, then the entry's.
    XmltvScanner longStartTag({}, everything);
    // Here the start tag itself runs past the limit. The scanner must find the tag's closing > and
    // then skip to </programme> before it reads After.
    held = heldBack(longStartTag, "<programme channel=\"a\" " + QByteArray(pastTheCap, ' '));
    longStartTag.scan(Span(held + "><title>Skipped</title></programme>" + after), true);
    EXPECT_EQ(titlesOf(longStartTag.takeGuide(), "a"), QStringList({"After"}));
}

TEST(XmltvGuideReader, DamagedOrOversizedGzipFails)
{
    const QByteArray gzipped = FakePlaylistServer::gzip(largeGuide(200));
    // Half a gzip stream throws instead of yielding whatever entries were inflated so far.
    EXPECT_THROW(guideOf(gzipped.left(gzipped.size() / 2)), XmltvGzipError);
    QByteArray damaged = gzipped;
    // Changing two bytes of the compressed data makes reading throw.
    damaged[20] = char(damaged[20] ^ 0x55);
    damaged[21] = char(damaged[21] ^ 0x55);
    EXPECT_THROW(guideOf(damaged), XmltvGzipError);
    QByteArray reservedFlag = gzipped;
    reservedFlag[3] = char(reservedFlag[3] | 0x20); // gzip reserves it: a damaged header
    EXPECT_THROW(guideOf(reservedFlag), XmltvGzipError);
    // 8 MiB of spaces compress to very little but inflate past the 1 MiB limit passed below, so
    // reading throws instead of inflating it all.
    const QByteArray bomb = FakePlaylistServer::gzip(QByteArray(8 * 1024 * 1024, ' '));
    EXPECT_THROW(parseXmltv(bomb, {}, everything, 1024 * 1024), XmltvGzipError);
    const qint64 inflated = largeGuide(200).size();
    // The limit is inclusive: exactly the inflated size passes, and one byte less throws.
    EXPECT_NO_THROW(parseXmltv(gzipped, {}, everything, inflated));
    EXPECT_THROW(parseXmltv(gzipped, {}, everything, inflated - 1), XmltvGzipError);
}
