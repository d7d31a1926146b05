/*
 * Keeps the content data that tests set and answers the content, realtime, heat and version
 * endpoints from it. Setters store objects keyed by kind and id through itemKey, and
 * routeContent's handlers read them at request time. The catalog endpoints need a user token, and
 * featured content a profile token as well; the rest need only the access token. The POST
 * endpoints record their bodies for the inspection calls.
 */
#include "fake_service.h"

#include "fake_service_replies.h"

namespace zelto::testing {

using namespace service_reply;

namespace {

QString itemKey(const QString &kind, qint64 id)
{
    // Kind "m" and id 42 give "m:42", the key setClip and setHeat store under and the handlers
    // look up.
    return kind + ':' + QString::number(id);
}

} // namespace

void FakeService::setAdultList(const QString &version, QJsonArray movies, QJsonArray series)
{
    m_adult = {{"v", version}, {"m", movies}, {"s", series}};
}

void FakeService::setClip(const QString &kind, qint64 id, const QString &state, const QString &url)
{
    m_clips.insert(itemKey(kind, id), {{"state", state}, {"url", url}});
}

void FakeService::setRealtime(const QString &ws, const QString &tok)
{
    m_realtime = {{"ws", ws}, {"tok", tok}};
}

void FakeService::setHeat(const QString &kind, qint64 id, QJsonObject heat)
{
    m_heat.insert(itemKey(kind, id), std::move(heat));
}

void FakeService::routeContent()
{
    onProfile("GET", "/webtv/extra", [this](const RecordedRequest &, Account &, Profile &) { return ok(m_extra); });
    onUser("GET", "/webtv/adult", [this](const RecordedRequest &, Account &) { return ok(m_adult); });
    onUser("GET", "/webtv/clip", [this](const RecordedRequest &request, Account &) {
        const QString key = itemKey(request.queryValue("kind"), request.queryValue("id").toLongLong());
        // An item never set answers state "none"; a missing or non-numeric id reads as 0.
        return ok(m_clips.value(key, {{"state", "none"}}));
    });
    onUser("GET", "/webtv/search", [this](const RecordedRequest &request, Account &) {
        const QString query = request.queryValue("q");
        QJsonArray items;
        // An empty or missing q matches every item, since every string contains the empty string.
        for (const QJsonObject &item : m_searchItems)
            if (item.value("name").toString().contains(query, Qt::CaseInsensitive))
                items.append(item);
        return ok({{"items", items}});
    });
    onUser("GET", "/rt", [this](const RecordedRequest &, Account &) { return ok(m_realtime); });
    // Viewing reports and heat also come from guests, without a user token.
    on("POST", "/webtv/watched", [this](const RecordedRequest &request) {
        m_watched.append(body(request));
        return ok();
    });
    on("GET", "/vod/heat", [this](const RecordedRequest &request) {
        const QString key = itemKey(request.queryValue("kind"), request.queryValue("id").toLongLong());
        return ok(m_heat.value(key, {{"base", ""}, {"th", QJsonArray()}, {"heat", QJsonArray()}}));
    });
    on("POST", "/vod/heat", [this](const RecordedRequest &request) {
        m_heatPosts.append(body(request));
        return ok();
    });
    on("GET", "/app/version", [this](const RecordedRequest &request) {
        // Only a windows request with a release set gets one; any other request gets the bare ok
        // reply.
        if (request.queryValue("platform") == "windows" && m_release)
            return ok({{"release", *m_release}});
        return ok();
    });
}

} // namespace zelto::testing
