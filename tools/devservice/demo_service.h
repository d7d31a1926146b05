#pragma once

#include "demo_credentials.h"
#include "fakes/panel/fake_panel.h"
#include "fakes/playlists/fake_playlist_server.h"
#include "fakes/portal/fake_portal.h"
#include "fakes/service/fake_realtime.h"
#include "fakes/service/fake_service.h"
#include "media_shelf.h"
#include "stream_paths.h"
#include "support/clock.h"

#include <QObject>
#include <memory>
#include <optional>

namespace zelto::demo {

// The stand-in of the service and of the three kinds of line, on loopback, for trying the
// player on this machine: the service with one demo account (its lines, two profiles, one
// locked with a PIN and one children's, featured content, top channels, stream slots with a
// screen limit, the per-profile data map, a release only when asked), its realtime socket,
// and the account's three lines: an Xtream Codes panel, an M3U playlist with a gzip XMLTV
// guide and a MAG portal, which all play the media of the shelf.
class DemoService : public QObject
{
    Q_OBJECT
public:
    struct Options {
        quint16 port = 0; // of the service; 0: any free one
        QString mediaFolder;
        std::optional<QString> release; // a newer release offered under this version
        bool forcedRelease = false;
    };

    static constexpr qint64 xtreamLineId = 11;
    static constexpr qint64 m3uLineId = 12;
    static constexpr qint64 magLineId = 13;
    static constexpr int xtreamScreens = 2;

    DemoService(Options options, DemoCredentials credentials, QObject *parent = nullptr);
    ~DemoService() override;

    // False with problem() when the port is taken or the media was never made.
    bool start();
    const QString &problem() const { return m_problem; }

    const DemoCredentials &credentials() const { return m_credentials; }
    QString serviceBase() const { return m_service.baseUrl(); }
    QString panelAddress() const { return m_panel.address(); }
    QString playlistUrl() const;
    QString guideUrl() const;
    QString portalAddress() const { return m_portal.portalAddress(); }
    QString realtimeUrl() const { return m_realtime.url(); }
    qint64 lockedProfileId() const { return m_lockedProfile; }
    qint64 kidsProfileId() const { return m_kidsProfile; }

    // What a run prints at start: addresses, sign-in, profiles, lines, and last the two
    // configuration lines "ZELTO_SERVICE_BASE=…" and "ZELTO_SERVICE_TOKEN=…".
    QString startText() const;

signals:
    // One line per request and per realtime sign-in, credentials left out.
    void logged(const QString &line);

private:
    void seedAccount();
    void seedFeatured();
    void seedRelease();
    void seedPanel();
    void seedPlaylist();
    void seedPortal();
    void refreshGuides();
    void connectRealtime();
    void logRequests(testing::FakeHttpServer &server, const QString &name);
    ScriptedReply serviceFile(const RecordedRequest &request) const;
    QString imageUrl(const QString &slug) const;
    QString playlistText() const;
    QByteArray guideDocument() const;
    QJsonObject line(qint64 id, const QString &label, const QString &kind) const;

    Options m_options;
    DemoCredentials m_credentials;
    MediaShelf m_shelf;
    testing::FakeService m_service;
    testing::FakeRealtime m_realtime;
    testing::FakePanel m_panel;
    testing::FakePlaylistServer m_playlists;
    testing::FakePortal m_portal;
    StreamPaths m_panelStreams;
    StreamPaths m_playlistStreams;
    StreamPaths m_portalStreams;
    std::unique_ptr<Timer> m_guideTimer;
    QByteArray m_installer;
    QString m_problem;
    qint64 m_account = 0;
    qint64 m_lockedProfile = 0;
    qint64 m_kidsProfile = 0;
};

} // namespace zelto::demo
