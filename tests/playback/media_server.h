#pragma once

#include "fakes/fake_http_server.h"

namespace zelto::testing {

// Serves the files of a folder over loopback HTTP, with byte ranges, so that players can seek.
class MediaServer
{
public:
    explicit MediaServer(const QString &folder);

    QString url(const QString &name) const;
    FakeHttpServer &http() { return m_http; }
    // Whether every request so far carried exactly this User-Agent (and there was one).
    bool allRequestsHadUserAgent(const QByteArray &userAgent) const;

private:
    ScriptedReply serve(const RecordedRequest &request) const;

    QString m_folder;
    FakeHttpServer m_http;
};

} // namespace zelto::testing
