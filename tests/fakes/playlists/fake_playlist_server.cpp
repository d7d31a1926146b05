#include "fake_playlist_server.h"

#include <stdexcept>
#include <zlib.h>

namespace zelto::testing {

QUrl FakePlaylistServer::serve(const QByteArray &path, const QByteArray &body, Encoding encoding, int status)
{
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
    body.append(bytes - body.size() - 5, ' ');
    body.append("</tv>");
    ScriptedReply reply = ScriptedReply::text(body, 200, "application/xml");
    reply.chunked = true;
    reply.chunkSize = 1024 * 1024;
    route("GET", path, [reply](const RecordedRequest &) { return reply; });
    return urlOf(path);
}

QUrl FakePlaylistServer::urlOf(const QByteArray &path) const
{
    return QUrl(baseUrl().toString() + QString::fromUtf8(path));
}

QByteArray FakePlaylistServer::gzip(const QByteArray &data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    out.resize(qsizetype(stream.total_out));
    return out;
}

} // namespace zelto::testing
