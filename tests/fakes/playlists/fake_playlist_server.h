#pragma once

#include "fakes/fake_http_server.h"

namespace zelto::testing {

// Serves playlists and guides the ways providers do: plain, as gzip bytes whatever the headers
// say, or gzip with "Content-Encoding: gzip"; and guides larger than a cap, plain in chunks or
// as gzip that unpacks past it.
class FakePlaylistServer : public FakeHttpServer
{
    Q_OBJECT
public:
    enum class Encoding { plain, gzipBytes, gzipContent };

    using FakeHttpServer::FakeHttpServer;

    // Serves body at path (every request) and returns its address.
    QUrl serve(const QByteArray &path, const QByteArray &body, Encoding encoding = Encoding::plain, int status = 200);
    // A guide of exactly `bytes` bytes (one valid entry for channelId, then padding), chunked.
    QUrl serveLargeGuide(const QByteArray &path, qint64 bytes, const QByteArray &channelId);
    // Gzip bytes of a guide that unpacks to more than inflatedBytes: an entry "First" for
    // channelId, then entries of another channel, then an entry "Last" for channelId.
    QUrl serveLargeGzipGuide(const QByteArray &path, qint64 inflatedBytes, const QByteArray &channelId);

    QUrl urlOf(const QByteArray &path) const;
    static QByteArray gzip(const QByteArray &data);
};

} // namespace zelto::testing
