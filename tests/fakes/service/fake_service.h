#pragma once

#include "fakes/fake_http_server.h"
#include "service/service_config.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPair>
#include <QSet>
#include <functional>
#include <map>
#include <optional>

namespace zelto::testing {

// The service on loopback, in memory: accounts with one-time codes, sessions with rotating
// refresh tokens, profiles with PINs and their data, featured content, clips, search, lines,
// stream slots, heat, releases and a maintenance switch. Every request is checked for the
// access token and, where the endpoint needs them, a live user token and profile token; a
// request without them is refused the way the service refuses it, scripted answers included.
// Replies carry the fields the app reads. Tests script single answers with enqueue() and read
// what arrived through the inspection calls or http().requests().
class FakeService : public QObject
{
    Q_OBJECT
public:
    // A test value of the access token's form, not a real one.
    static inline const QString accessToken =
        QStringLiteral("zt_0123456789ab.0123456789abcdef0123456789abcdef01234567");
    static inline const QByteArray apiPath = "/api/v1";

    // How a stand-in that outlives a test is set up: the access token it expects, its port (0:
    // any) and tokens that no one can guess or mistake for other text in a log.
    struct Setup {
        QString accessToken = FakeService::accessToken;
        quint16 port = 0;
        bool unguessableTokens = false;
    };

    explicit FakeService(QObject *parent = nullptr);
    explicit FakeService(Setup setup, QObject *parent = nullptr);

    FakeHttpServer &http() { return m_http; }
    const FakeHttpServer &http() const { return m_http; }
    QString baseUrl() const; // http://127.0.0.1:<port>/api/v1
    ServiceConfig config() const { return ServiceConfig(baseUrl(), m_setup.accessToken); }

    // The next answer of an endpoint (a method and a path below /api/v1, without its query) to
    // a request that passes the endpoint's checks, taken before the fake's own logic and its
    // maintenance switch: a forced status, body, stall or hold. A request the checks refuse gets
    // the refusal and leaves the scripted answer for the next one.
    void enqueue(const QByteArray &method, const QByteArray &endpoint, ScriptedReply reply);
    // The next answer of the fake's own logic to an endpoint waits, its headers sent, until
    // releaseHeld(): an answer that must come late comes when the test lets it go.
    void holdNextAnswer(const QByteArray &method, const QByteArray &endpoint);
    // Scripted replies held back by holdAfter, and sending the rest of them.
    int heldCount() const { return m_http.heldCount(); }
    void releaseHeld() { m_http.releaseHeld(); }
    // Recorded requests of an endpoint (a path below /api/v1).
    QList<RecordedRequest> requestsTo(const QByteArray &endpoint) const;

    // Accounts and sign-in. Logins are the user name or the e-mail address.
    qint64 addAccount(const QString &username, const QString &email, const QString &password);
    bool hasAccount(qint64 account) const { return m_accounts.count(account) > 0; }
    // Sign-in then asks a one-time code, issued at every attempt without the right one.
    void requireCode(qint64 account, bool required);
    QString pendingCode(qint64 account) const;
    // Registration answers "verify_email" with this flag.
    void setVerifyEmail(bool verify) { m_verifyEmail = verify; }
    // A session as sign-in would give it.
    struct SessionTokens {
        QString user;
        QString refresh;
    };
    SessionTokens openSession(qint64 account);
    // Refresh hands out a new refresh token and retires the one sent (on by default); off, the
    // reply has no "refresh_token" and the sent one stays good.
    void setRotateRefreshTokens(bool rotate) { m_rotateRefresh = rotate; }
    // Every user token issued so far is refused from now on (401), as after their hour.
    void expireUserTokens() { m_userTokens.clear(); }
    void revokeRefreshTokens() { m_refreshTokens.clear(); }
    bool refreshTokenValid(const QString &token) const { return m_refreshTokens.contains(token); }

    // Lines. A service line in the reply form (see Subscription); an "id" is given when missing.
    qint64 addLine(qint64 account, QJsonObject line);
    QJsonArray lines(qint64 account) const;
    // The provider reports on user lines, in the order received: (line id, report).
    const QList<QPair<qint64, QJsonObject>> &lineStatusReports() const { return m_lineReports; }

    // Profiles. The reply form of Profile; a non-empty pin locks it.
    qint64 addProfile(qint64 account, QJsonObject profile, const QString &pin = {});
    QJsonObject profile(qint64 profileId) const;
    QString profilePin(qint64 profileId) const;
    void setProfileChoices(QJsonArray avatars, QJsonArray colors, int max);
    // Every profile token issued so far is refused from now on ("profile_required").
    void revokeProfileTokens() { m_profileTokens.clear(); }

    // The per-profile data map, and every write that reached it: (profile id, items).
    QJsonObject profileData(qint64 profileId) const;
    void setProfileData(qint64 profileId, QJsonObject data);
    struct DataWrite {
        qint64 profileId;
        QJsonArray items; // {"k": key, "v": value or null}
    };
    const QList<DataWrite> &dataWrites() const { return m_dataWrites; }

    // Featured content, adult list, clips, search, realtime configuration, heat, releases.
    void setWebExtra(QJsonObject extra) { m_extra = std::move(extra); }
    void setAdultList(const QString &version, QJsonArray movies, QJsonArray series);
    // kind "m" or "s"; state "ready" makes the clip playable.
    void setClip(const QString &kind, qint64 id, const QString &state, const QString &url);
    // Search answers the items whose "name" holds the query, ignoring case.
    void addSearchItem(QJsonObject item) { m_searchItems.append(std::move(item)); }
    void setRealtime(const QString &ws, const QString &tok);
    void setHeat(const QString &kind, qint64 id, QJsonObject heat);
    const QList<QJsonObject> &heatPosts() const { return m_heatPosts; }
    const QList<QJsonObject> &watchedReports() const { return m_watched; }
    // The Windows release; none: the reply has no "release".
    void setRelease(std::optional<QJsonObject> release) { m_release = std::move(release); }

    // Stream slots: one per screen of the line ("screens" of its record, 1 by default).
    struct ScreenClaim {
        qint64 lineId;
        QString token; // the device's screen token
        QString profile;
        QString device;
        QString title;
    };
    void addScreenClaim(ScreenClaim claim) { m_claims.append(std::move(claim)); }
    const QList<ScreenClaim> &screenClaims() const { return m_claims; }

    // While on, every endpoint answers 503 with {"maintenance": true, "t": title, "m": message}.
    void setMaintenance(bool on, const QString &title = {}, const QString &message = {});

signals:
    // A forced claim took the slot of the device with this screen token.
    void screenKicked(qint64 lineId, const QString &token);
    // What the service tells an account's other devices about.
    void profileDataChanged(qint64 profileId);
    void linesChanged(qint64 account);
    void profilesChanged(qint64 account);

private:
    struct Profile {
        QJsonObject record;
        QString pin;
        QJsonObject data;
    };
    struct Account {
        qint64 id = 0;
        QString username;
        QString email;
        QString password;
        bool codeRequired = false;
        QString pendingCode;
        QJsonArray lines;
        QList<qint64> profiles;
    };
    using Handler = std::function<ScriptedReply(const RecordedRequest &)>;
    using UserHandler = std::function<ScriptedReply(const RecordedRequest &, Account &)>;
    using ProfileHandler = std::function<ScriptedReply(const RecordedRequest &, Account &, Profile &)>;
    // The refusal of a request that lacks what an endpoint needs; none when it may go on. An
    // empty check lets every request with the access token on.
    using Check = std::function<std::optional<ScriptedReply>(const RecordedRequest &)>;

    // Routing with the checks every endpoint shares: the access token for all, a live user
    // token (onUser) and a profile token of that user (onProfile). Scripted answers come after
    // the checks.
    void on(const QByteArray &method, const QByteArray &endpoint, Handler handler);
    void onUser(const QByteArray &method, const QByteArray &endpoint, UserHandler handler);
    void onProfile(const QByteArray &method, const QByteArray &endpoint, ProfileHandler handler);
    void serve(const QByteArray &method, const QByteArray &endpoint, Check check, Handler handler);
    std::optional<ScriptedReply> sharedRefusal(const RecordedRequest &request, bool inMaintenance) const;
    std::optional<ScriptedReply> userRefusal(const RecordedRequest &request);
    qint64 profileIdOf(const RecordedRequest &request) const;
    Account *accountOf(const RecordedRequest &request);
    Account *accountByLogin(const QString &login);

    void routeAuth();
    void routeProfiles();
    void routePictures();
    void routeLines();
    void routeContent();
    void routeSlots();

    ScriptedReply login(const RecordedRequest &request);
    ScriptedReply registerAccount(const RecordedRequest &request);
    ScriptedReply refresh(const RecordedRequest &request);
    QJsonObject sessionReply(Account &account, bool withRefresh);
    ScriptedReply saveProfile(const RecordedRequest &request, Account &account);
    ScriptedReply editProfile(const QJsonObject &fields, Account &account);
    ScriptedReply selectProfile(const RecordedRequest &request, Account &account);
    ScriptedReply deleteProfile(const RecordedRequest &request, Account &account);
    QJsonObject profileListReply(const Account &account) const;
    ScriptedReply addUserLine(const RecordedRequest &request, Account &account);
    ScriptedReply updateUserLine(const RecordedRequest &request, Account &account);
    ScriptedReply deleteUserLine(const RecordedRequest &request, Account &account);
    ScriptedReply screen(const RecordedRequest &request, Account &account, Profile &profile);
    ScriptedReply claimSlot(const ScreenClaim &claim, int screens, bool force);
    ScriptedReply busy(qint64 lineId, const QString &token, int screens) const;
    int screensOf(const Account &account, qint64 lineId) const;
    QString issue(const QString &prefix);

    Setup m_setup;
    FakeHttpServer m_http;
    QHash<QByteArray, QList<ScriptedReply>> m_scripted; // key "METHOD path"
    QSet<QByteArray> m_heldNext;                        // key "METHOD path"
    qint64 m_nextId = 100;
    quint64 m_issued = 0;
    std::map<qint64, Account> m_accounts;
    std::map<qint64, Profile> m_profiles;
    QHash<QString, qint64> m_userTokens;    // token to account
    QHash<QString, qint64> m_refreshTokens; // token to account
    QHash<QString, qint64> m_profileTokens; // token to profile
    bool m_rotateRefresh = true;
    bool m_verifyEmail = false;
    QJsonArray m_avatars;
    QJsonArray m_colors;
    int m_maxProfiles = 3;
    QList<DataWrite> m_dataWrites;
    QList<QPair<qint64, QJsonObject>> m_lineReports;
    QJsonObject m_extra;
    QJsonObject m_adult;
    QHash<QString, QJsonObject> m_clips; // "<kind>:<id>"
    QList<QJsonObject> m_searchItems;
    QJsonObject m_realtime;
    QHash<QString, QJsonObject> m_heat; // "<kind>:<id>"
    QList<QJsonObject> m_heatPosts;
    QList<QJsonObject> m_watched;
    std::optional<QJsonObject> m_release;
    QList<ScreenClaim> m_claims;
    std::optional<QPair<QString, QString>> m_maintenance;
};

} // namespace zelto::testing
