/*
 * Serves the made media from the folder. load reads each channel's HLS playlist and all its
 * segments into memory as a loop. Live playlists and segments then present that loop as an endless
 * stream that follows the clock. Sequence numbers keep growing, sequence n plays loop segment n
 * mod count, and each later pass shifts the timestamps and counters so that passes join on. Videos
 * and images are read on first request and kept in m_files.
 */
#include "media_shelf.h"

#include "demo_catalogue.h"
#include "media_maker.h"
#include "support/clock.h"
#include "transport_stream.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace zelto::demo {

namespace {

ScriptedReply missing()
{
    return ScriptedReply::text("not found", 404);
}

// Slugs come from request paths: only the made names, never a way out of the folder.
bool isSlug(const QString &slug)
{
    // Accepts lowercase letters and digits in runs joined by single hyphens. "blue-sky-2" matches,
    // while "../x", "a/b", "A" and the empty string do not.
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
    return pattern.match(slug).hasMatch();
}

} // namespace

MediaShelf::MediaShelf(QString folder) : m_folder(std::move(folder)) {}

bool MediaShelf::load()
{
    // Stops at the first channel that fails, leaving m_problem set for the caller.
    for (const DemoChannel &channel : DemoCatalogue::content().channels)
        if (!loadLoop(channel.look.slug))
            return false;
    return true;
}

// The segments and durations of the playlist that ffmpeg wrote for the channel.
bool MediaShelf::loadLoop(const QString &slug)
{
    const QString playlistPath = QDir(m_folder).filePath(MediaMaker::livePlaylist(slug));
    QFile playlist(playlistPath);
    if (!playlist.open(QIODevice::ReadOnly)) {
        m_problem = QStringLiteral("%1 is missing: make the media with \"devservice --make-media %2\"")
                        .arg(playlistPath, m_folder);
        return false;
    }
    Loop loop;
    qint64 durationMs = 0;
    // The duration in seconds before the comma of each #EXTINF line (for example "4.000000," gives
    // 4000 ms) applies to the next non-comment line. That line names a segment file relative to
    // the channel's folder.
    for (const QByteArray &raw : playlist.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("#EXTINF:")) {
            durationMs = std::llround(line.mid(8).split(',').value(0).toDouble() * 1000);
        } else if (!line.isEmpty() && !line.startsWith('#')) {
            QFile segment(QDir(m_folder).filePath(QStringLiteral("live/%1/").arg(slug) + QString::fromUtf8(line)));
            // A segment named before any #EXTINF, or with a duration of zero, fails the load just
            // as an unreadable file does.
            if (durationMs <= 0 || !segment.open(QIODevice::ReadOnly)) {
                m_problem = QStringLiteral("%1 names a segment that cannot be read").arg(playlistPath);
                return false;
            }
            loop.segments.append({durationMs, segment.readAll()});
            loop.lengthMs += durationMs;
            // Adds up each key's packet count over all segments, so liveSegment knows how far one
            // full pass moves the 4-bit counters.
            const QHash<int, int> packets = transport_stream::payloadPackets(loop.segments.last().bytes);
            for (auto it = packets.begin(); it != packets.end(); ++it)
                loop.packetsPerPass[it.key()] += it.value();
        }
    }
    if (loop.segments.size() < windowLength) {
        m_problem = QStringLiteral("%1 holds fewer than %2 segments").arg(playlistPath).arg(windowLength);
        return false;
    }
    m_loops.insert(slug, std::move(loop));
    return true;
}

qint64 MediaShelf::sequenceOnAir(const Loop &loop, qint64 nowMs)
{
    // Counts whole passes, then walks the segment durations through the remainder. For example,
    // with segments of 4000, 4000 and 2000 ms (length 10000) at 23500 ms, cycle is 2 and the
    // offset 3500 stops at index 0, giving sequence 2*3+0 = 6. The walk always stops, because the
    // offset is less than the sum of the durations.
    const qint64 cycle = nowMs / loop.lengthMs;
    qint64 offsetMs = nowMs % loop.lengthMs;
    qint64 index = 0;
    while (offsetMs >= loop.segments.at(index).durationMs) {
        offsetMs -= loop.segments.at(index).durationMs;
        ++index;
    }
    return cycle * loop.segments.size() + index;
}

ScriptedReply MediaShelf::livePlaylist(const QString &slug, const QString &segmentPrefix) const
{
    const auto found = m_loops.constFind(slug);
    if (found == m_loops.constEnd())
        return missing();
    const Loop &loop = *found;
    const qint64 count = loop.segments.size();
    const qint64 last = sequenceOnAir(loop, nowMs());
    // The window ends at the segment now on air and holds up to windowLength entries, fewer just
    // after the clock's zero because first is clamped to 0.
    const qint64 first = qMax<qint64>(0, last - windowLength + 1);
    qint64 longestMs = 0;
    for (const Segment &segment : loop.segments)
        longestMs = qMax(longestMs, segment.durationMs);
    // The target duration is the longest segment rounded up to whole seconds, so 4001 ms gives 5.
    QString text = QStringLiteral("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:%1\n#EXT-X-MEDIA-SEQUENCE:%2\n")
                       .arg((longestMs + 999) / 1000)
                       .arg(first);
    for (qint64 sequence = first; sequence <= last; ++sequence) {
        // The entry name is the prefix, the growing sequence number and ".ts", and the duration is
        // taken from the loop segment that the sequence maps to.
        text += QStringLiteral("#EXTINF:%1,\n%2%3.ts\n")
                    .arg(double(loop.segments.at(sequence % count).durationMs) / 1000, 0, 'f', 3)
                    .arg(segmentPrefix)
                    .arg(sequence);
    }
    return ScriptedReply::text(text.toUtf8(), 200, "application/vnd.apple.mpegurl");
}

ScriptedReply MediaShelf::liveSegment(const QString &slug, qint64 sequence) const
{
    const auto found = m_loops.constFind(slug);
    // Negative sequences and sequences after the one on air get 404, so a client cannot fetch
    // ahead of the clock.
    if (found == m_loops.constEnd() || sequence < 0 || sequence > sequenceOnAir(*found, nowMs()))
        return missing();
    const Loop &loop = *found;
    // A pass's shifts follow from the count of completed passes. Each counter moves by pass times
    // that key's packets per pass, mod 16. The time moves by 90 ticks per millisecond, so pass 2
    // of a 10000 ms loop adds 1,800,000 ticks.
    const qint64 pass = sequence / loop.segments.size();
    QHash<int, int> counterShift;
    for (auto it = loop.packetsPerPass.begin(); it != loop.packetsPerPass.end(); ++it)
        counterShift.insert(it.key(), int(pass * it.value() % 16));
    const qint64 ticks = pass * loop.lengthMs * 90; // of the 90 kHz clock
    const QByteArray bytes =
        transport_stream::shifted(loop.segments.at(sequence % loop.segments.size()).bytes, ticks, counterShift);
    return ScriptedReply::text(bytes, 200, "video/mp2t");
}

ScriptedReply MediaShelf::video(const QString &slug, const RecordedRequest &request) const
{
    // The slug is checked before it becomes a path. A missing or empty file answers 404.
    const QByteArray bytes = isSlug(slug) ? file(MediaMaker::video(slug)) : QByteArray();
    return bytes.isEmpty() ? missing() : ScriptedReply::ranged(bytes, request, "video/x-matroska");
}

ScriptedReply MediaShelf::image(const QString &slug) const
{
    const QByteArray bytes = isSlug(slug) ? file(MediaMaker::image(slug)) : QByteArray();
    return bytes.isEmpty() ? missing() : ScriptedReply::text(bytes, 200, "image/png");
}

QByteArray MediaShelf::file(const QString &relativePath) const
{
    // Contents are kept after the first read and never dropped, so later changes on disk are not
    // seen. A failed open is not kept, so it is tried again next time.
    if (const auto kept = m_files.constFind(relativePath); kept != m_files.constEnd())
        return *kept;
    QFile input(QDir(m_folder).filePath(relativePath));
    if (!input.open(QIODevice::ReadOnly))
        return {};
    return *m_files.insert(relativePath, input.readAll());
}

} // namespace zelto::demo
