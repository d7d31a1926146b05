#pragma once

#include "fakes/fake_http_server.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

namespace zelto::testing {

// An Xtream Codes panel on loopback. It serves "/player_api.php" for one account: the account
// answer without an action or for an action a panel does not know, and every list, info and
// short-guide action. Wrong credentials get {"user_info":{"auth":0}} (with status 401 for
// actions), before any scripted reply. Every request is recorded, so tests can check the
// User-Agent and the order of the query; one-shot replies can be scripted per action.
class FakePanel : public QObject
{
    Q_OBJECT
public:
    static inline const QByteArray apiPath = "/player_api.php";

    FakePanel(QString username, QString password, QObject *parent = nullptr);

    FakeHttpServer &server() { return m_server; }
    // "http://127.0.0.1:<port>", the server of the line.
    QString address() const;

    // Rows of a list action; "category_id" filters them when a request asks for one.
    void setRows(const QString &action, QJsonArray rows) { m_rows.insert(action, std::move(rows)); }
    // The answer of get_vod_info or get_series_info for an id.
    void setInfo(const QString &action, const QString &id, QJsonObject answer);
    // The short-guide listings of a stream.
    void setGuide(const QString &streamId, QJsonArray listings) { m_guides.insert(streamId, std::move(listings)); }
    // The "user_info" of the account answer; default {"auth": 1, "status": "Active"}.
    void setUserInfo(QJsonObject userInfo) { m_userInfo = std::move(userInfo); }
    // A reply used once, before the data, by the next request of the action ("" for the account)
    // that carries the account's credentials.
    void script(const QString &action, ScriptedReply reply) { m_scripts[action].append(std::move(reply)); }

    // Requests of an action ("" for the account), answered or not.
    int count(const QString &action) const;
    QList<RecordedRequest> requests() const { return m_server.requestsTo(apiPath); }

    // A JSON array of one category row that is exactly size bytes long (size >= 64).
    static QByteArray bodyOfSize(qsizetype size);

private:
    ScriptedReply answer(const RecordedRequest &request);
    ScriptedReply dataFor(const QString &action, const RecordedRequest &request) const;
    QJsonArray rowsFor(const QString &action, const RecordedRequest &request) const;

    FakeHttpServer m_server;
    QString m_username;
    QString m_password;
    QHash<QString, QJsonArray> m_rows;
    QHash<QString, QJsonObject> m_infos; // by "<action>|<id>"
    QHash<QString, QJsonArray> m_guides;
    QJsonObject m_userInfo{{"auth", 1}, {"status", "Active"}};
    QHash<QString, QList<ScriptedReply>> m_scripts;
};

} // namespace zelto::testing
