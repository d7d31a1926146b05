/*
 * Checks the demo media shelf directly, without HTTP: the sliding live playlist window, the timing
 * of live segments, and byte ranges on videos. Small helpers turn replies into checkable data.
 * windowOf reads a playlist back into its sequence numbers, probe pipes bytes through ffprobe for
 * per-stream packet times and warnings, and withRange builds a request with an optional Range
 * header. The fixture loads the shelf in SetUp and holds a FakeClock; the live tests advance that
 * clock and expect the shelf's window to follow it.
 */
#include "common/event_bound.h"
#include "common/fake_clock.h"
#include "common/printers.h"
#include "demo_catalogue.h"
#include "media_shelf.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace zelto::testing {
namespace {

using demo::DemoCatalogue;
using demo::MediaShelf;

constexpr int segmentMs = DemoCatalogue::liveSegmentSeconds * 1000;
// The number of segments in one loop of live content, after which the content repeats.
constexpr int loopSegments = DemoCatalogue::liveLoopSeconds / DemoCatalogue::liveSegmentSeconds;

// A live playlist read back: its media sequence and the sequence numbers of its segments.
struct Window {
    // Stays -1 when the playlist has no media-sequence tag.
    qint64 mediaSequence = -1;
    QList<qint64> segments;
};

Window windowOf(const QByteArray &playlist)
{
    Window window;
    for (const QByteArray &line : playlist.split('\n')) {
        // 22 is the length of the tag with its colon; a segment line such as "seg/42.ts" drops its
        // four-character prefix and three-character ending to give 42.
        if (line.startsWith("#EXT-X-MEDIA-SEQUENCE:"))
            window.mediaSequence = line.mid(22).toLongLong();
        else if (line.startsWith("seg/"))
            window.segments.append(line.mid(4).chopped(3).toLongLong());
    }
    return window;
}

// What ffprobe finds in a stream: per packet its stream and decoding time, and its warnings.
struct Probe {
    QList<QPair<int, double>> packets;
    QString warnings;
};

Probe probe(const QByteArray &stream)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "warning", "-show_entries", "packet=stream_index,dts_time", "-of", "csv=p=0", "-"});
    ffprobe.write(stream);
    // Closing the write channel marks the end of input, without which ffprobe would keep waiting
    // for more bytes.
    ffprobe.closeWriteChannel();
    EXPECT_TRUE(ffprobe.waitForFinished(eventBoundMs));
    Probe result;
    for (const QByteArray &line : ffprobe.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        // Skips lines that do not have exactly two fields, such as the empty line after the final
        // newline.
        if (fields.size() == 2)
            result.packets.append({fields[0].toInt(), fields[1].toDouble()});
    }
    result.warnings = QString::fromLocal8Bit(ffprobe.readAllStandardError());
    return result;
}

RecordedRequest withRange(const QByteArray &range)
{
    RecordedRequest request;
    // An empty range adds no header at all, which is the request for the whole file.
    if (!range.isEmpty())
        request.headers.append({"Range", range});
    return request;
}

class MediaShelfTest : public ::testing::Test
{
protected:
    // Asserting in SetUp stops the test when the media folder has not been made, and shows the
    // shelf's reason.
    void SetUp() override { ASSERT_TRUE(shelf.load()) << shelf.problem().toStdString(); }

    FakeClock clock;
    MediaShelf shelf{QStringLiteral(ZELTO_DEMO_MEDIA)};
    const QString channel = DemoCatalogue::content().channels.first().look.slug;
};

TEST_F(MediaShelfTest, TheWindowSlidesWithTheClockOverTheLatestSegments)
{
    const Window start = windowOf(shelf.livePlaylist(channel, "seg/").body);
    ASSERT_EQ(start.segments.size(), MediaShelf::windowLength);
    // Taking one step more than a loop carries the window across the loop's end, where the
    // sequence must keep rising rather than start again.
    for (int step = 1; step <= loopSegments + 1; ++step) {
        clock.advance(segmentMs);
        const Window window = windowOf(shelf.livePlaylist(channel, "seg/").body);
        ASSERT_EQ(window.mediaSequence, start.mediaSequence + step);
        ASSERT_EQ(window.segments.size(), MediaShelf::windowLength);
        for (int i = 0; i < MediaShelf::windowLength; ++i)
            EXPECT_EQ(window.segments[i], window.mediaSequence + i);
    }
    // A slug that names no channel has no playlist.
    EXPECT_EQ(shelf.livePlaylist(QStringLiteral("live-99"), "seg/").status, 404);
}

TEST_F(MediaShelfTest, ASegmentIsServedOnceOnAirAndEveryPassIsTimedAfterTheOneBefore)
{
    // The last segment in the window is the one now on air; the one after it is not served until
    // the clock has moved a whole segment on.
    const qint64 onAir = windowOf(shelf.livePlaylist(channel, "seg/").body).segments.last();
    EXPECT_EQ(shelf.liveSegment(channel, onAir).status, 200);
    EXPECT_EQ(shelf.liveSegment(channel, onAir + 1).status, 404);
    clock.advance(segmentMs);
    EXPECT_EQ(shelf.liveSegment(channel, onAir + 1).status, 200);

    // The end of one pass and the start of the next play as one stream.
    const qint64 passStart = onAir / loopSegments * loopSegments;
    // Joins the last segment of one pass to the first of the next, so that ffprobe reads the seam
    // as one stream.
    const QByteArray seam = shelf.liveSegment(channel, passStart - 1).body + shelf.liveSegment(channel, passStart).body;
    const Probe probed = probe(seam);
    EXPECT_TRUE(probed.warnings.isEmpty()) << probed.warnings.toStdString();
    QHash<int, double> lastTime;
    int checked = 0;
    for (const auto &[stream, time] : probed.packets) {
        if (lastTime.contains(stream)) {
            // Within each stream, the decoding times must rise and no gap between them may reach
            // 0.1 s, so there is no jump back or skip at the seam.
            EXPECT_GT(time, lastTime.value(stream)) << "stream " << stream;
            EXPECT_LT(time, lastTime.value(stream) + 0.1) << "stream " << stream;
            ++checked;
        }
        lastTime.insert(stream, time);
    }
    // Requires many compared packets, so that an almost empty probe cannot pass the seam check.
    EXPECT_GT(checked, 2 * 25 * DemoCatalogue::liveSegmentSeconds);
    // A later pass is the same picture, later.
    const Probe first = probe(shelf.liveSegment(channel, passStart - loopSegments).body);
    const Probe later = probe(shelf.liveSegment(channel, passStart).body);
    ASSERT_FALSE(first.packets.isEmpty());
    ASSERT_EQ(later.packets.size(), first.packets.size());
    // The same segment one loop earlier has the same packets, with times shifted by exactly one
    // loop length, within a millisecond.
    EXPECT_NEAR(later.packets[0].second - first.packets[0].second, DemoCatalogue::liveLoopSeconds, 0.001);
}

TEST_F(MediaShelfTest, VideosAnswerTheByteRangeAskedFor)
{
    const QString movie = DemoCatalogue::content().movies.first().look.slug;
    const QByteArray whole = shelf.video(movie, withRange({})).body;
    const QByteArray size = QByteArray::number(whole.size());
    ASSERT_GT(whole.size(), 1000);
    const struct {
        const char *name;
        QByteArray range;
        int status;
        QByteArray body;
        QByteArray contentRange;
    } cases[] = {
        {"no range", {}, 200, whole, {}},
        {"the first bytes", "bytes=0-3", 206, whole.left(4), "bytes 0-3/" + size},
        {"from a byte on", "bytes=100-", 206, whole.mid(100),
         "bytes 100-" + QByteArray::number(whole.size() - 1) + '/' + size},
        {"the last bytes", "bytes=-5", 206, whole.right(5),
         "bytes " + QByteArray::number(whole.size() - 5) + '-' + QByteArray::number(whole.size() - 1) + '/' + size},
        {"past the end", "bytes=" + size + "-", 416, {}, "bytes */" + size},
        {"backwards", "bytes=9-2", 416, {}, "bytes */" + size},
        {"another unit", "items=0-3", 200, whole, {}},
    };
    for (const auto &c : cases) {
        const ScriptedReply reply = shelf.video(movie, withRange(c.range));
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(reply.body, c.body) << c.name;
        // Finds the first Content-Range header; when there is none, the comparison below uses an
        // empty value.
        const auto contentRange = std::find_if(reply.headers.begin(), reply.headers.end(),
                                               [](const auto &header) { return header.first == "Content-Range"; });
        EXPECT_EQ(contentRange == reply.headers.end() ? QByteArray() : contentRange->second, c.contentRange) << c.name;
    }
    // A slug that climbs out of the folder with ".." and a slug for an unknown movie both get 404.
    for (const QString &slug : {QStringLiteral("../media/vod/movie-101"), QStringLiteral("movie-999")})
        EXPECT_EQ(shelf.video(slug, withRange({})).status, 404) << slug.toStdString();
}

} // namespace
} // namespace zelto::testing
