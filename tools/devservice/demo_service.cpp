/*
 * Runs the demo account service and its three lines on loopback. The constructor builds every fake
 * server from the options and credentials. start() then checks that the service is listening and
 * that the media shelf loads, and attaches request logging. It routes the service's other paths to
 * serviceFile(), seeds the account, featured content, release, panel, playlist and portal, wires
 * realtime pushes and starts the guide timer. Image and clip addresses are built from the
 * service's base URL, so they follow whichever port was bound.
 */
#include "demo_service.h"

#include "demo_catalogue.h"
#include "sources/catalog_names.h"
#include "support/log_redaction.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

namespace zelto::demo {

using testing::FakeHttpServer;

namespace {

// One day in milliseconds; line() puts the expiry 30 of these ahead.
constexpr qint64 dayMs = 24 * 3600 * 1000;

// The search-list form of a title; heroEntry() below carries the same five values under one-letter
// keys for the featured row.
QJsonObject webItem(const QString &kind, qint64 id, const QString &name, const QString &icon, const QString &rating)
{
    return {{"kind", kind}, {"id", id}, {"name", name}, {"icon", icon}, {"rating", rating}};
}

QJsonObject heroEntry(const QString &kind, qint64 id, const QString &name, const QString &icon, const QString &rating)
{
    return {{"k", kind}, {"id", id}, {"n", name}, {"i", icon}, {"r", rating}};
}

} // namespace

// Members are built in header order, so m_options and m_credentials, declared first, are already
// set when the servers read them, and m_shelf exists before the three StreamPaths take it. Each
// StreamPaths gets the user and password of its own line.
DemoService::DemoService(Options options, DemoCredentials credentials, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_credentials(std::move(credentials)),
      m_shelf(m_options.mediaFolder),
      m_service(testing::FakeService::Setup{m_credentials.accessToken, m_options.port, true}),
      m_panel(m_credentials.panelUsername, m_credentials.panelPassword), m_portal(m_credentials.mac),
      m_panelStreams(m_shelf, m_credentials.panelUsername, m_credentials.panelPassword),
      m_playlistStreams(m_shelf, m_credentials.playlistUsername, m_credentials.playlistPassword),
      m_portalStreams(m_shelf, m_credentials.portalUsername, m_credentials.portalPassword)
{}

DemoService::~DemoService() = default;

bool DemoService::start()
{
    // A port that could not be bound shows up here, and the problem names the port and the
    // server's error.
    if (!m_service.http().isListening()) {
        m_problem = QStringLiteral("the service cannot listen on 127.0.0.1:%1: %2")
                        .arg(m_options.port)
                        .arg(m_service.http().errorString());
        return false;
    }
    // Nothing is seeded when the shelf fails to load; problem() then carries the shelf's own
    // message.
    if (!m_shelf.load()) {
        m_problem = m_shelf.problem();
        return false;
    }
    // Each server logs under its own tag, which begins every logged line.
    logRequests(m_service.http(), QStringLiteral("service"));
    logRequests(m_panel.server(), QStringLiteral("panel"));
    logRequests(m_playlists, QStringLiteral("playlist"));
    logRequests(m_portal.server(), QStringLiteral("portal"));
    // serviceFile() answers the service's requests for pictures, clips and the installer.
    m_service.http().setFallback([this](const RecordedRequest &request) { return serviceFile(request); });
    seedAccount();
    seedFeatured();
    seedRelease();
    seedPanel();
    seedPlaylist();
    seedPortal();
    // Realtime is wired after seeding, so the line and profile changes made while seeding push
    // nothing.
    connectRealtime();
    // The timer is single-shot: each refreshGuides() call re-arms it for the next half-hour
    // boundary, and the call here fills the guides at once.
    m_guideTimer = makeTimer();
    m_guideTimer->setSingleShot(true);
    connect(m_guideTimer.get(), &Timer::timeout, this, &DemoService::refreshGuides);
    refreshGuides();
    return true;
}

void DemoService::logRequests(FakeHttpServer &server, const QString &name)
{
    // Hours of streaming make many requests: they are logged, not kept.
    server.setKeepsRequests(false);
    connect(&server, &FakeHttpServer::requestReceived, this, [this, name](const RecordedRequest &request) {
        // The query is appended only when there is one, so a bare path logs without a trailing
        // question mark.
        const QByteArray target = request.rawQuery.isEmpty() ? request.path : request.path + '?' + request.rawQuery;
        emit logged(QStringLiteral("[%1] %2 %3")
                        .arg(name, QString::fromLatin1(request.method), redactSecrets(QString::fromUtf8(target))));
    });
}

// Pictures, preview clips and the installer of a release, beside the API.
ScriptedReply DemoService::serviceFile(const RecordedRequest &request) const
{
    // A slug is only lower-case letters, digits and hyphens. For example, /img/news-logo.png
    // captures img, news-logo and png, while a name with dots or slashes does not match.
    static const QRegularExpression files(QStringLiteral(R"(^/(img|clips)/([a-z0-9-]+)\.(png|mkv)$)"));
    const QRegularExpressionMatch match = files.match(QString::fromUtf8(request.path));
    // The folder must agree with the extension: /img/x.mkv and /clips/x.png fall through to the
    // 404.
    if (match.hasMatch() && match.captured(1) == QLatin1String("img") && match.captured(3) == QLatin1String("png"))
        return m_shelf.image(match.captured(2));
    if (match.hasMatch() && match.captured(1) == QLatin1String("clips") && match.captured(3) == QLatin1String("mkv"))
        return m_shelf.video(match.captured(2), request);
    // The download path exists only when a release was asked for, and its file name carries the
    // version string. m_installer's bytes are answered through ScriptedReply::ranged.
    if (m_options.release && request.path == "/downloads/ZeltoTV-Setup-" + m_options.release->toUtf8() + ".exe")
        return ScriptedReply::ranged(m_installer, request, "application/octet-stream");
    return ScriptedReply::text("not found", 404);
}

QString DemoService::imageUrl(const QString &slug) const
{
    // For example, slug news-logo gives <base>/img/news-logo.png, which serviceFile() maps back to
    // the shelf image news-logo.
    return m_service.http().baseUrl().toString() + QStringLiteral("/img/%1.png").arg(slug);
}

QJsonObject DemoService::line(qint64 id, const QString &label, const QString &kind) const
{
    // An empty kind marks the panel line. Only that line gets the panel address, user and
    // password, and xtreamScreens screens. Kind m3u fills in the playlist and guide addresses,
    // kind mag the portal and MAC, and each field that does not apply stays an empty string.
    const bool xtream = kind.isEmpty();
    // The expiry is in UTC and ISO form, matching days_left of 30.
    const QDateTime expiry = QDateTime::fromMSecsSinceEpoch(nowMs() + 30 * dayMs, Qt::UTC);
    return {{"id", id},
            {"label", label},
            {"status", "active"},
            {"is_trial", false},
            {"expires_at", expiry.toString(Qt::ISODate)},
            {"days_left", 30},
            {"screens", xtream ? xtreamScreens : 1},
            {"xtream", QJsonObject{{"server", xtream ? panelAddress() : QString()},
                                   {"username", xtream ? m_credentials.panelUsername : QString()},
                                   {"password", xtream ? m_credentials.panelPassword : QString()}}},
            {"ext", kind},
            {"m3u_url", kind == QLatin1String("m3u") ? playlistUrl() : QString()},
            {"portal", kind == QLatin1String("mag") ? portalAddress() : QString()},
            {"mac", kind == QLatin1String("mag") ? m_credentials.mac : QString()},
            {"epg_url", kind == QLatin1String("m3u") ? guideUrl() : QString()}};
}

// The account: a service line on the panel, the playlist and the portal as lines of its own,
// a profile locked with a PIN and a children's profile.
void DemoService::seedAccount()
{
    m_account = m_service.addAccount(m_credentials.login, m_credentials.email, m_credentials.password);
    // line() builds each line's JSON; the panel line passes an empty kind.
    m_service.addLine(m_account, line(xtreamLineId, QStringLiteral("Zelto Demo"), {}));
    m_service.addLine(m_account, line(m3uLineId, QStringLiteral("Demo M3U"), QStringLiteral("m3u")));
    m_service.addLine(m_account, line(magLineId, QStringLiteral("Demo MAG"), QStringLiteral("mag")));

    QJsonArray avatars;
    // Every catalogue avatar is offered with its image address.
    for (const DemoCatalogue::Avatar &avatar : DemoCatalogue::content().avatars)
        avatars.append(QJsonObject{{"key", avatar.key}, {"url", imageUrl(DemoCatalogue::avatarSlug(avatar.key))}});
    m_service.setProfileChoices(avatars, {"#ffc21a", "#e50914", "#1e90ff", "#2da44e"}, 5);
    // Every profile here is non-adult with a null sub_id; only the name, avatar key, colour and
    // the kids flag differ.
    const auto profile = [&](const QString &name, const QString &avatarKey, const QString &colour, bool kids) {
        return QJsonObject{{"name", name},
                           {"avatar", imageUrl(DemoCatalogue::avatarSlug(avatarKey))},
                           {"avatar_key", avatarKey},
                           {"color", colour},
                           {"kids", kids},
                           {"adult", false},
                           {"sub_id", QJsonValue::Null}};
    };
    // Only this profile gets a PIN, the credentials' four digits; the children's profile below is
    // added without one.
    m_lockedProfile =
        m_service.addProfile(m_account, profile(QStringLiteral("Demo"), "p1", "#ffc21a", false), m_credentials.pin);
    m_kidsProfile = m_service.addProfile(m_account, profile(QStringLiteral("Çocuk"), "p3", "#1e90ff", true));
}

// Featured titles, the most watched channels with their screenshots, preview clips and search.
void DemoService::seedFeatured()
{
    const DemoCatalogue &catalogue = DemoCatalogue::content();
    QJsonArray hero;
    // Every movie and series is featured, searchable and given a ready preview clip at
    // /clips/<slug>.mkv, the path serviceFile() serves.
    for (const DemoMovie &movie : catalogue.movies) {
        const QString poster = imageUrl(DemoCatalogue::posterSlug(movie.look.slug));
        hero.append(heroEntry("movie", movie.id, movie.name, poster, movie.rating));
        m_service.addSearchItem(webItem("vod", movie.id, movie.name, poster, movie.rating));
        m_service.setClip("m", movie.id, "ready",
                          m_service.http().baseUrl().toString() + QStringLiteral("/clips/%1.mkv").arg(movie.look.slug));
    }
    for (const DemoSeries &series : catalogue.series) {
        const QString poster = imageUrl(DemoCatalogue::posterSlug(series.look.slug));
        hero.append(heroEntry("series", series.id, series.name, poster, series.rating));
        m_service.addSearchItem(webItem("series", series.id, series.name, poster, series.rating));
        // A series' clip is its first episode's, so each series needs at least one episode.
        m_service.setClip("s", series.id, "ready",
                          m_service.http().baseUrl().toString() +
                              QStringLiteral("/clips/%1.mkv").arg(series.episodes.first().look.slug));
    }
    QJsonArray top;
    QJsonObject shots;
    // Every channel counts as a top channel, each in a row of its own, with its screenshot under
    // the same key.
    for (const DemoChannel &channel : catalogue.channels) {
        const QString key = CatalogNames::chKey(channel.name);
        top.append(QJsonArray{key});
        shots.insert(key, imageUrl(DemoCatalogue::shotSlug(channel)));
    }
    // The adult section is switched off.
    m_service.setWebExtra({{"hero", hero},
                           {"live", QJsonObject{{"top", top}, {"shots", shots}}},
                           {"adult", QJsonObject{{"on", false}, {"v", "1"}}}});
    m_service.setAdultList(QStringLiteral("1"), {}, {});
}

// No release unless one is asked for: then an "installer" of a few bytes with its checksum.
void DemoService::seedRelease()
{
    // With no release, m_installer stays empty and the download path is never served.
    if (!m_options.release)
        return;
    const QString &version = *m_options.release;
    // The installer is one short line of text. Its SHA-256 and size go into the release, so they
    // match the bytes serviceFile() serves.
    m_installer = "Zelto TV demo installer " + version.toUtf8() + '\n';
    m_service.setRelease(QJsonObject{
        {"version", version},
        {"url", m_service.http().baseUrl().toString() + QStringLiteral("/downloads/ZeltoTV-Setup-%1.exe").arg(version)},
        {"sha256", QString::fromLatin1(QCryptographicHash::hash(m_installer, QCryptographicHash::Sha256).toHex())},
        {"notes", QStringLiteral("Demo sürümü %1").arg(version)},
        {"build", 9999},
        {"size", m_installer.size()},
        {"force", m_options.forcedRelease}});
}

// What the service tells the account's devices: data, lines or profiles changed elsewhere, a
// stream slot taken over.
void DemoService::connectRealtime()
{
    // The same token is used for serving and for authentication; each device that signs in is
    // logged by its connection number.
    m_realtime.serve(m_service, m_credentials.realtimeToken);
    m_realtime.requireAuth(m_credentials.realtimeToken);
    connect(&m_realtime, &testing::FakeRealtime::authenticated, this,
            [this](int connection) { emit logged(QStringLiteral("[realtime] device %1 signed in").arg(connection)); });
    // Each service change becomes a push with its own event name: pdata with the profile id, sub
    // for lines, profiles for profiles, and screen_kick with the token of the slot taken over.
    connect(&m_service, &testing::FakeService::profileDataChanged, this, [this](qint64 profileId) {
        m_realtime.push(QStringLiteral("pdata"), {{"p", profileId}});
    });
    connect(&m_service, &testing::FakeService::linesChanged, this,
            [this] { m_realtime.push(QStringLiteral("sub"), {}); });
    connect(&m_service, &testing::FakeService::profilesChanged, this,
            [this] { m_realtime.push(QStringLiteral("profiles"), {}); });
    connect(&m_service, &testing::FakeService::screenKicked, this, [this](qint64, const QString &token) {
        m_realtime.push(QStringLiteral("screen_kick"), {{"token", token}});
    });
}

QString DemoService::startText() const
{
    // The text reads the bound addresses, so it belongs after a successful start(). Unlike
    // logged(), it shows the credentials unredacted.
    const DemoCredentials &c = m_credentials;
    QString text;
    text += QStringLiteral("Zelto TV demo service on %1\n").arg(serviceBase());
    text += QStringLiteral("  sign in:  %1 (or %2), password %3\n").arg(c.login, c.email, c.password);
    text += QStringLiteral("  profiles: \"Demo\" locked with the PIN %1, \"Çocuk\" for children\n").arg(c.pin);
    text += QStringLiteral("  lines:    Zelto Demo  Xtream Codes panel %1, user %2, password %3 (%4 screens)\n")
                .arg(panelAddress(), c.panelUsername, c.panelPassword, QString::number(xtreamScreens));
    text += QStringLiteral("            Demo M3U    playlist %1\n").arg(playlistUrl());
    text += QStringLiteral("                        guide %1\n").arg(guideUrl());
    text += QStringLiteral("            Demo MAG    portal %1, MAC %2\n").arg(portalAddress(), c.mac);
    // Without a release the text says none newer; a forced release adds that the update is
    // mandatory.
    if (!m_options.release)
        text += QStringLiteral("  release:  none newer\n");
    else
        text +=
            QStringLiteral("  release:  %1%2\n")
                .arg(*m_options.release, m_options.forcedRelease ? QStringLiteral(", a mandatory update") : QString());
    text += QStringLiteral("ZELTO_SERVICE_BASE=%1\nZELTO_SERVICE_TOKEN=%2\n").arg(serviceBase(), c.accessToken);
    return text;
}

} // namespace zelto::demo
