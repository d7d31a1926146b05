/*
 * Answers the requests the fake HTTP server has no script for with files from a folder: the path,
 * decoded and without its leading slash, names a file that is read whole, typed by its extension
 * and cut to the requested byte range. Because every request passes through FakeHttpServer, the
 * test can afterwards check the User-Agent each one carried.
 */
#include "media_server.h"

#include <QFile>
#include <QUrl>

namespace zelto::testing {

namespace {

// Anything that is neither a playlist nor TS, the mkv files included, is sent as Matroska.
QByteArray contentTypeOf(const QString &name)
{
    if (name.endsWith(QLatin1String(".m3u8")))
        return "application/vnd.apple.mpegurl";
    if (name.endsWith(QLatin1String(".ts")))
        return "video/mp2t";
    return "video/x-matroska";
}

// "bytes=N-" or "bytes=N-M"; the whole body otherwise.
ScriptedReply rangeOf(const QByteArray &body, const QByteArray &range, const QByteArray &contentType)
{
    ScriptedReply reply = ScriptedReply::text(body, 200, contentType);
    reply.headers.append({QByteArray("Accept-Ranges"), QByteArray("bytes")});
    if (!range.startsWith("bytes="))
        return reply;
    // "bytes=100-" of a 1000 byte body splits into "100" and "", so last is 999.
    const QList<QByteArray> bounds = range.mid(6).split('-');
    const qint64 first = bounds.value(0).toLongLong();
    const qint64 last = bounds.value(1).isEmpty() ? body.size() - 1 : bounds.value(1).toLongLong();
    // A start past the end or a reversed range gives 416 with an empty body.
    if (first >= body.size() || last < first)
        return ScriptedReply::text({}, 416);
    reply.status = 206;
    reply.body = body.mid(first, last - first + 1);
    // The range end reported comes from the bytes actually sent: "bytes=900-2000" of 1000 bytes
    // sends 100 bytes as "bytes 900-999/1000".
    reply.headers.append(
        {QByteArray("Content-Range"),
         QStringLiteral("bytes %1-%2/%3").arg(first).arg(first + reply.body.size() - 1).arg(body.size()).toLatin1()});
    return reply;
}

} // namespace

MediaServer::MediaServer(const QString &folder) : m_folder(folder)
{
    // m_http is a member, so the captured this lives as long as the server that calls it.
    m_http.setFallback([this](const RecordedRequest &request) { return serve(request); });
}

QString MediaServer::url(const QString &name) const
{
    return m_http.baseUrl().toString() + u'/' + name;
}

ScriptedReply MediaServer::serve(const RecordedRequest &request) const
{
    // "/hls/index.m3u8" becomes "hls/index.m3u8", keeping subfolders.
    const QString name = QUrl::fromPercentEncoding(request.path).mid(1);
    QFile file(m_folder + u'/' + name);
    // Names containing ".." are refused before any read, as are files that cannot be opened.
    if (name.contains(QLatin1String("..")) || !file.open(QIODevice::ReadOnly))
        return ScriptedReply::text("not found", 404);
    return rangeOf(file.readAll(), request.header("Range"), contentTypeOf(name));
}

bool MediaServer::allRequestsHadUserAgent(const QByteArray &userAgent) const
{
    const auto &requests = m_http.requests();
    // With no request recorded this is false, so a test cannot pass without traffic.
    return !requests.isEmpty() && std::all_of(requests.cbegin(), requests.cend(), [&](const RecordedRequest &r) {
        return r.header("User-Agent") == userAgent;
    });
}

} // namespace zelto::testing
