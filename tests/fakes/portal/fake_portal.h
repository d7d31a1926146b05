#pragma once

#include "fakes/fake_http_server.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QStringList>
#include <optional>

namespace zelto::testing {

// A MAG middleware portal on loopback. It answers the set-top-box API (GET only) on the three
// usual request paths, hands out a fresh token at every handshake and checks every request:
// the set-top-box headers, the cookie with the expected MAC, the bearer token and the order of
// the query parameters. A request that breaks a rule is answered 400 (405 for another method)
// and listed in faults().
class FakePortal : public QObject
{
    Q_OBJECT
public:
    // How a request path answers.
    enum class Answer {
        missing, // 404 with an HTML page
        page,    // 200 with an HTML page (no JSON)
        noToken, // 200 with JSON but no token
        serving, // the working API
    };
    // How a refused token is told.
    enum class Refusal {
        status401,           // status 401
        authorizationFailed, // status 200 with the text "Authorization failed."
    };

    static inline const QByteArray portalPath = "/portal.php";
    static inline const QByteArray stalkerPath = "/stalker_portal/server/load.php";
    static inline const QByteArray serverPath = "/server/load.php";

    // Serves on portalPath; the other two paths are missing.
    explicit FakePortal(QString mac, QObject *parent = nullptr);

    FakeHttpServer &server() { return m_server; }
    // The portal address as a viewer enters it, "http://127.0.0.1:<port>/c/" unless set; the
    // Referer is checked against it.
    QString portalAddress() const;
    void setPortalAddress(const QString &address);
    void setAnswer(const QByteArray &path, Answer answer);
    // Requests to paths other than the three go here instead (a portal's stream links).
    void setOtherPaths(FakeHttpServer::Handler handler) { m_otherPaths = std::move(handler); }

    void setChannels(QJsonArray rows) { m_channels = std::move(rows); }
    void setGenres(QJsonArray rows) { m_genres = std::move(rows); }
    void setMovieCategories(QJsonArray rows) { m_movieCategories = std::move(rows); }
    // The movies of a category, served perPage rows a page, with "total_items" when one is given.
    void setMovies(const QString &category, QJsonArray rows, int perPage, std::optional<int> totalItems);
    void setGuide(const QString &channelId, QJsonArray rows) { m_guides.insert(channelId, std::move(rows)); }
    // The "cmd" a create_link for this command answers with; unknown commands get "".
    void setLink(const QString &command, QJsonValue link) { m_links.insert(command, std::move(link)); }
    // The answers to create_link hold back their body until server().releaseHeld().
    void holdLinks(bool hold) { m_holdLinks = hold; }

    // The token now held by clients is refused from now on; the next handshake's is good.
    void revokeToken(Refusal how);
    // Every token is refused.
    void refuseEveryToken(Refusal how);
    // The next profile request breaks off in the middle of its body.
    void failNextProfile() { m_failNextProfile = true; }

    // Requests of an action that reached the working API (faulty ones included).
    int count(const QString &action) const { return m_counts.value(action); }
    const QStringList &faults() const { return m_faults; }

private:
    struct Movies {
        QJsonArray rows;
        int perPage = 14;
        std::optional<int> totalItems;
    };

    ScriptedReply answer(const QByteArray &path, const RecordedRequest &request);
    ScriptedReply serve(const RecordedRequest &request);
    ScriptedReply handshake();
    ScriptedReply apiAnswer(const QString &action, const RecordedRequest &request);
    ScriptedReply moviePage(const RecordedRequest &request) const;
    ScriptedReply link(const RecordedRequest &request) const;
    bool tokenRefused(const RecordedRequest &request, ScriptedReply &refusal) const;
    QString headerFault(const RecordedRequest &request, bool withToken) const;
    QString queryFault(const QString &action, const RecordedRequest &request) const;

    FakeHttpServer m_server;
    QString m_mac;
    QString m_portalAddress;
    QHash<QByteArray, Answer> m_answers;
    FakeHttpServer::Handler m_otherPaths;
    QJsonArray m_channels;
    QJsonArray m_genres;
    QJsonArray m_movieCategories;
    QHash<QString, Movies> m_movies;
    QHash<QString, QJsonArray> m_guides;
    QHash<QString, QJsonValue> m_links;
    int m_issued = 0;
    QString m_token;
    QString m_revoked;
    bool m_refuseEvery = false;
    Refusal m_refusal = Refusal::status401;
    bool m_failNextProfile = false;
    bool m_holdLinks = false;
    QHash<QString, int> m_counts;
    QStringList m_faults;
};

} // namespace zelto::testing
