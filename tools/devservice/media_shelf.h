#pragma once

#include "fakes/fake_http_server.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zelto::demo {

using testing::RecordedRequest;
using testing::ScriptedReply;

// The made media of a folder (see MediaMaker), answered as a server would: a channel as a live
// HLS media playlist whose window slides with the clock over its looped segments, each pass of
// the loop timed after the one before, movies and episodes as files with byte ranges, and
// pictures. Files are read once and kept.
class MediaShelf
{
public:
    explicit MediaShelf(QString folder);

    // False with problem() when a channel's stream is missing (the media was never made).
    bool load();
    const QString &problem() const { return m_problem; }

    // Segments named "<segmentPrefix><sequence>.ts", relative to the playlist's address.
    ScriptedReply livePlaylist(const QString &slug, const QString &segmentPrefix) const;
    ScriptedReply liveSegment(const QString &slug, qint64 sequence) const;
    ScriptedReply video(const QString &slug, const RecordedRequest &request) const;
    ScriptedReply image(const QString &slug) const;

    // Segments a playlist lists: the one on air and the three before it.
    static constexpr int windowLength = 4;

private:
    struct Segment {
        qint64 durationMs;
        QByteArray bytes;
    };
    struct Loop {
        QList<Segment> segments;
        qint64 lengthMs = 0;
        QHash<int, int> packetsPerPass; // by packet id
    };
    bool loadLoop(const QString &slug);
    // The sequence number of the segment on air.
    static qint64 sequenceOnAir(const Loop &loop, qint64 nowMs);
    QByteArray file(const QString &relativePath) const;

    QString m_folder;
    QString m_problem;
    QHash<QString, Loop> m_loops;
    mutable QHash<QString, QByteArray> m_files;
};

} // namespace zelto::demo
