/*
 * Builds the replies of a fake playlist and guide host on top of FakeHttpServer. Each serve method
 * builds one reply up front, routes every GET of its path to a copy of it, and returns the path's
 * URL from urlOf. Gzip output comes from a local streaming writer around zlib that is fed piece by
 * piece, so the large guide's unpacked text is never held whole. gzip() is the one-shot use of the
 * same writer.
 */
#include "fake_playlist_server.h"

#include <stdexcept>
#include <zlib.h>

namespace zelto::testing {

namespace {

// Gzip made piece by piece, so that the text it packs need never be whole in memory.
class GzipWriter
{
public:
    GzipWriter()
    {
        // A window of 16 + MAX_WBITS makes zlib write a gzip header and trailer rather than a zlib
        // wrapper, and Z_BEST_SPEED keeps large test bodies quick to build. A failed setup throws,
        // so no writer exists half set up.
        if (deflateInit2(&m_stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2 failed");
    }
    ~GzipWriter() { deflateEnd(&m_stream); }

    void add(const QByteArray &data) { deflatePiece(data, Z_NO_FLUSH); }
    // Must be the last call. Z_FINISH flushes what deflate still holds and writes the gzip
    // trailer, and the stream takes no more input after it.
    QByteArray finish()
    {
        deflatePiece({}, Z_FINISH);
        return m_out;
    }

private:
    void deflatePiece(const QByteArray &data, int flush)
    {
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        m_stream.avail_in = uInt(data.size());
        int status = Z_OK;
        // Deflate writes into a 64 KiB stack buffer. A buffer filled to the end can mean more
        // output is pending, so the loop repeats until a call leaves room; when finishing, it also
        // repeats until Z_STREAM_END, so the trailer is written.
        do {
            char room[64 * 1024];
            m_stream.next_out = reinterpret_cast<Bytef *>(room);
            m_stream.avail_out = sizeof room;
            status = deflate(&m_stream, flush);
            if (status == Z_STREAM_ERROR)
                throw std::runtime_error("deflate failed");
            m_out.append(room, qsizetype(sizeof room - m_stream.avail_out));
        } while (m_stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }

    z_stream m_stream{};
    QByteArray m_out;
};

QByteArray guideEntry(const QByteArray &channel, const QByteArray &start, const QByteArray &stop,
                      const QByteArray &inner)
{
    return "<programme start=\"" + start + "\" stop=\"" + stop + "\" channel=\"" + channel + "\">" + inner +
           "</programme>\n";
}

} // namespace

QUrl FakePlaylistServer::serve(const QByteArray &path, const QByteArray &body, Encoding encoding, int status)
{
    // gzipBytes and gzipContent send the same gzip bytes. Only gzipContent adds Content-Encoding,
    // so with gzipBytes the client has to notice the packing from the bytes themselves.
    ScriptedReply reply = ScriptedReply::text(encoding == Encoding::plain ? body : gzip(body), status,
                                              encoding == Encoding::plain ? "text/plain" : "application/octet-stream");
    if (encoding == Encoding::gzipContent)
        reply.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
    route("GET", path, [reply](const RecordedRequest &) { return reply; });
    return urlOf(path);
}

QUrl FakePlaylistServer::serveLargeGuide(const QByteArray &path, qint64 bytes, const QByteArray &channelId)
{
    QByteArray body = "<tv><programme start=\"20240301180000\" stop=\"20240301190000\" channel=\"" + channelId +
                      "\"><title>First</title></programme>";
    // Pads with spaces so the body is exactly `bytes` long: the prefix, then the padding, then the
    // 5 bytes of "</tv>".
    body.append(bytes - body.size() - 5, ' ');
    body.append("</tv>");
    ScriptedReply reply = ScriptedReply::text(body, 200, "application/xml");
    reply.chunked = true;
    reply.chunkSize = 1024 * 1024;
    route("GET", path, [reply](const RecordedRequest &) { return reply; });
    return urlOf(path);
}

QUrl FakePlaylistServer::serveLargeGzipGuide(const QByteArray &path, qint64 inflatedBytes, const QByteArray &channelId)
{
    // Entries of a channel that the playlist does not name, as most of a large guide is.
    QByteArray others;
    // About 1 MiB of other-channel entries, each with a 900-byte description, is built once and
    // added as many times as needed.
    while (others.size() < 1024 * 1024)
        others += guideEntry("other.tr", "20240301180000", "20240301190000",
                             "<title>Other</title><desc>" + QByteArray(900, 'd') + "</desc>");
    const QByteArray first = "<tv>" + guideEntry(channelId, "20240301180000", "20240301190000", "<title>First</title>");
    GzipWriter writer;
    writer.add(first);
    // inflated tracks the unpacked size so far. Blocks are added while it is still at most
    // inflatedBytes, so "First" plus the blocks already exceed inflatedBytes before "Last" is
    // added. For example, inflatedBytes of 3 MiB with blocks just over 1 MiB gives three blocks.
    for (qint64 inflated = first.size(); inflated <= inflatedBytes; inflated += others.size())
        writer.add(others);
    writer.add(guideEntry(channelId, "20240301190000", "20240301200000", "<title>Last</title>") + "</tv>");
    return serve(path, writer.finish());
}

QUrl FakePlaylistServer::urlOf(const QByteArray &path) const
{
    return QUrl(baseUrl().toString() + QString::fromUtf8(path));
}

QByteArray FakePlaylistServer::gzip(const QByteArray &data)
{
    GzipWriter writer;
    writer.add(data);
    return writer.finish();
}

} // namespace zelto::testing
