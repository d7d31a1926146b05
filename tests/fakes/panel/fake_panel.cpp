/*
 * Implements a fake panel API, served by a FakeHttpServer through one GET route at apiPath. Each
 * request's username and password query values are checked first. A known user then gets the next
 * scripted reply waiting for the action, if there is one. Otherwise the answer comes from stored
 * data: info objects keyed by action and id, guide listings by stream id, row lists by action
 * filtered by category, or else the account's user_info.
 */
#include "fakes/panel/fake_panel.h"

#include <QJsonDocument>
#include <QVariant>

namespace zelto::testing {

namespace {

QByteArray compact(const QJsonValue &value)
{
    // A value that is not an array is written as an object, so a missing value becomes {}.
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

QString textOf(const QJsonValue &value)
{
    // Going through QVariant makes a number and a string compare equal as text, as 3 and "3".
    return value.toVariant().toString();
}

const QStringList &listActions()
{
    static const QStringList actions{"get_live_categories", "get_vod_categories", "get_series_categories",
                                     "get_live_streams",    "get_vod_streams",    "get_series"};
    return actions;
}

const QStringList &infoActions()
{
    static const QStringList actions{"get_vod_info", "get_series_info"};
    return actions;
}

} // namespace

FakePanel::FakePanel(QString username, QString password, QObject *parent)
    : QObject(parent), m_username(std::move(username)), m_password(std::move(password))
{
    // The route captures this; the server is a member, so it cannot outlive the panel.
    m_server.route("GET", apiPath, [this](const RecordedRequest &request) { return answer(request); });
}

QString FakePanel::address() const
{
    return m_server.baseUrl().toString();
}

void FakePanel::setInfo(const QString &action, const QString &id, QJsonObject answer)
{
    // Info answers are keyed by action, a | and the id, the same key dataFor builds for lookups.
    m_infos.insert(action + u'|' + id, std::move(answer));
}

int FakePanel::count(const QString &action) const
{
    int count = 0;
    // Counts the requests whose action query value equals action.
    for (const RecordedRequest &request : requests())
        count += request.queryValue(QStringLiteral("action")) == action ? 1 : 0;
    return count;
}

QByteArray FakePanel::bodyOfSize(qsizetype size)
{
    const QByteArray head = R"([{"category_id":"1","category_name":")";
    const QByteArray tail = R"("}])";
    // Pads the category name with x so the whole JSON array is exactly size bytes long, for any
    // size at least the head length plus the tail length.
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}

ScriptedReply FakePanel::answer(const RecordedRequest &request)
{
    const QString action = request.queryValue(QStringLiteral("action"));
    const bool known = request.queryValue(QStringLiteral("username")) == m_username &&
                       request.queryValue(QStringLiteral("password")) == m_password;
    // Wrong credentials get auth 0, with status 200 when no action is given and 401 for any
    // action.
    if (!known)
        return ScriptedReply::json(R"({"user_info":{"auth":0}})", action.isEmpty() ? 200 : 401);
    // Scripted replies for an action are consumed one per request, before the stored data, and
    // only for a known user.
    auto scripted = m_scripts.find(action);
    if (scripted != m_scripts.end() && !scripted->isEmpty())
        return scripted->takeFirst();
    return dataFor(action, request);
}

ScriptedReply FakePanel::dataFor(const QString &action, const RecordedRequest &request) const
{
    if (infoActions().contains(action)) {
        // get_vod_info reads vod_id and get_series_info reads series_id; an id with nothing stored
        // answers {}.
        const QString id = request.queryValue(action == QLatin1String("get_vod_info") ? QStringLiteral("vod_id")
                                                                                      : QStringLiteral("series_id"));
        return ScriptedReply::json(compact(m_infos.value(action + u'|' + id)));
    }
    if (action == QLatin1String("get_short_epg")) {
        // A stream id with no listings stored gives an empty epg_listings array.
        const QJsonArray listings = m_guides.value(request.queryValue(QStringLiteral("stream_id")));
        return ScriptedReply::json(compact(QJsonObject{{"epg_listings", listings}}));
    }
    if (listActions().contains(action))
        return ScriptedReply::json(compact(rowsFor(action, request)));
    // The account, also for an action the panel does not know, as panels answer one.
    return ScriptedReply::json(compact(QJsonObject{{"user_info", m_userInfo}}));
}

QJsonArray FakePanel::rowsFor(const QString &action, const RecordedRequest &request) const
{
    const QJsonArray rows = m_rows.value(action);
    const QString category = request.queryValue(QStringLiteral("category_id"));
    // Without a category_id, every row of the action is returned; with one, only rows whose
    // category_id reads as the same text are returned.
    if (category.isEmpty())
        return rows;
    QJsonArray matching;
    for (const QJsonValue &row : rows) {
        if (textOf(row.toObject().value(QLatin1String("category_id"))) == category)
            matching.append(row);
    }
    return matching;
}

} // namespace zelto::testing
