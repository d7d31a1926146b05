/*
 * Fakes a MAG-style portal through a FakeHttpServer fallback. Every request passes through
 * answer(), which checks the method and the path's Answer; on a serving path, serve() counts the
 * action, checks its query and then its headers, and then runs the handshake, refuses a stale
 * token or answers from the data the test set. Token state is shared: each handshake replaces
 * m_token, so every earlier token is refused from then on. Each broken rule is appended to
 * m_faults and answered 400, so a test can check that faults() stays empty.
 */
#include "fakes/portal/fake_portal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace zelto::testing {

namespace {

const QByteArray userAgent = "Mozilla/5.0 (QtEmbedded; U; Linux; C) AppleWebKit/533.3 (KHTML, like Gecko) MAG200 "
                             "stbapp ver: 2 rev: 250 Safari/533.3";
const QByteArray boxModel = "Model: MAG250; Link: WiFi";

// The query of each action, in order; "*" takes any value, "a|b" one of those.
const QHash<QString, QList<QPair<QString, QString>>> &queryLayouts()
{
    // Parameter names must match these in number and position, and queryFault appends
    // JsHttpRequest=1-xml last. An empty expected value requires an empty value, because
    // "".split('|') gives [""].
    static const QHash<QString, QList<QPair<QString, QString>>> layouts = {
        {"handshake", {{"type", "stb"}, {"action", "handshake"}, {"token", ""}}},
        {"get_profile", {{"type", "stb"}, {"action", "get_profile"}, {"hd", "1"}, {"stb_type", "MAG250"}}},
        {"get_all_channels", {{"type", "itv"}, {"action", "get_all_channels"}}},
        {"get_genres", {{"type", "itv"}, {"action", "get_genres"}}},
        {"get_categories", {{"type", "vod"}, {"action", "get_categories"}}},
        {"get_ordered_list",
         {{"type", "vod"},
          {"action", "get_ordered_list"},
          {"category", "*"},
          {"genre", "*"},
          {"p", "*"},
          {"sortby", "added"}}},
        {"get_short_epg", {{"type", "itv"}, {"action", "get_short_epg"}, {"ch_id", "*"}, {"size", "6"}}},
        {"create_link",
         {{"type", "itv|vod"},
          {"action", "create_link"},
          {"cmd", "*"},
          {"series", ""},
          {"forced_storage", "0"},
          {"disable_ad", "0"},
          {"download", "0"}}},
    };
    return layouts;
}

bool valueFits(const QString &value, const QString &expected)
{
    // For example, "itv|vod" accepts only "itv" or "vod", while "*" accepts anything, including an
    // empty value.
    return expected == "*" || expected.split('|').contains(value);
}

ScriptedReply jsAnswer(const QJsonValue &js)
{
    return ScriptedReply::json(QJsonDocument(QJsonObject{{"js", js}}).toJson(QJsonDocument::Compact));
}

ScriptedReply htmlPage(int status)
{
    return ScriptedReply::text("<html><body>Stalker portal</body></html>", status, "text/html");
}

ScriptedReply refusalReply(FakePortal::Refusal how)
{
    if (how == FakePortal::Refusal::status401)
        return ScriptedReply::text("Unauthorized", 401);
    return ScriptedReply::text("Authorization failed.", 200);
}

} // namespace

FakePortal::FakePortal(QString mac, QObject *parent)
    : QObject(parent), m_mac(std::move(mac)), m_portalAddress(m_server.baseUrl().toString() + "/c/")
{
    // Only portalPath starts out serving. The stalker and server paths fall back to
    // Answer::missing through the default of m_answers.value().
    m_answers.insert(portalPath, Answer::serving);
    m_server.setFallback([this](const RecordedRequest &request) {
        const bool apiPath = request.path == portalPath || request.path == stalkerPath || request.path == serverPath;
        // A path outside the three goes to the test's handler when one is set. Without one it
        // still reaches answer(), which returns the 404 page because the path has no Answer.
        if (!apiPath && m_otherPaths)
            return m_otherPaths(request);
        return answer(request.path, request);
    });
}

void FakePortal::setAnswer(const QByteArray &path, Answer answer)
{
    m_answers.insert(path, answer);
}

void FakePortal::setMovies(const QString &category, QJsonArray rows, int perPage, std::optional<int> totalItems)
{
    m_movies.insert(category, Movies{std::move(rows), perPage, totalItems});
}

void FakePortal::revokeToken(Refusal how)
{
    m_revoked = m_token;
    m_refusal = how;
}

void FakePortal::refuseEveryToken(Refusal how)
{
    m_refuseEvery = true;
    m_refusal = how;
}

ScriptedReply FakePortal::answer(const QByteArray &path, const RecordedRequest &request)
{
    // The method is checked before the path's Answer, so a POST is logged as a fault even on a
    // missing path.
    if (request.method != "GET") {
        m_faults.append(QString::fromLatin1(request.method + " request to " + path));
        return ScriptedReply::text("Method Not Allowed", 405);
    }
    switch (m_answers.value(path, Answer::missing)) {
    case Answer::missing:
        return htmlPage(404);
    case Answer::page:
        return htmlPage(200);
    case Answer::noToken:
        return jsAnswer(QJsonObject{{"msg", "unknown device"}});
    case Answer::serving:
        break;
    }
    return serve(request);
}

ScriptedReply FakePortal::serve(const RecordedRequest &request)
{
    const QString action = request.queryValue("action");
    // Counted before any check, so count() includes requests later answered 400 or refused.
    m_counts[action] += 1;
    const bool handshaking = action == "handshake";
    // The query is checked first and the headers only if the query passed, so one request logs at
    // most one fault. The handshake's headers are checked without Authorization.
    QString fault = queryFault(action, request);
    if (fault.isEmpty())
        fault = headerFault(request, !handshaking);
    if (!fault.isEmpty()) {
        m_faults.append(action + ": " + fault);
        return ScriptedReply::text("bad request", 400);
    }
    if (handshaking)
        return handshake();
    ScriptedReply refusal;
    if (tokenRefused(request, refusal))
        return refusal;
    return apiAnswer(action, request);
}

ScriptedReply FakePortal::handshake()
{
    // Tokens run tok-1, tok-2 and so on. Replacing m_token makes the previous token fail
    // tokenRefused with 401.
    m_token = QString("tok-%1").arg(++m_issued);
    return jsAnswer(QJsonObject{{"token", m_token}, {"random", "5a1b"}});
}

ScriptedReply FakePortal::apiAnswer(const QString &action, const RecordedRequest &request)
{
    if (action == "get_profile") {
        // std::exchange clears the flag, so only one profile request gets the cut-off body and the
        // next one gets the full profile.
        if (std::exchange(m_failNextProfile, false)) {
            ScriptedReply broken = ScriptedReply::json(R"({"js":{"id":1}})");
            broken.truncateAfter = 4;
            return broken;
        }
        return jsAnswer(QJsonObject{{"id", 1}, {"name", "MAG250"}, {"status", 0}});
    }
    if (action == "get_all_channels")
        return jsAnswer(QJsonObject{{"total_items", m_channels.size()}, {"data", m_channels}});
    if (action == "get_genres")
        return jsAnswer(m_genres);
    if (action == "get_categories")
        return jsAnswer(m_movieCategories);
    if (action == "get_ordered_list")
        return moviePage(request);
    if (action == "get_short_epg")
        return jsAnswer(m_guides.value(request.queryValue("ch_id")));
    // Only create_link can get here, because any action outside queryLayouts has already failed
    // queryFault.
    return link(request);
}

ScriptedReply FakePortal::moviePage(const RecordedRequest &request) const
{
    const Movies movies = m_movies.value(request.queryValue("category"));
    const int page = request.queryValue("p").toInt();
    QJsonArray rows;
    // Pages count from 1. With perPage 14, p=2 gives rows 14 to 27, or fewer if the list ends
    // sooner. A p of 0, a negative p or a non-numeric p gives an empty page. An unset category
    // gives the default Movies: no rows and max_page_items 14.
    for (int at = (page - 1) * movies.perPage; page > 0 && at < page * movies.perPage && at < movies.rows.size(); ++at)
        rows.append(movies.rows.at(at));
    QJsonObject js{{"max_page_items", movies.perPage}, {"data", rows}};
    if (movies.totalItems)
        js.insert("total_items", *movies.totalItems);
    return jsAnswer(js);
}

ScriptedReply FakePortal::link(const RecordedRequest &request) const
{
    const QString command = request.queryValue("cmd");
    // An unset command answers with an empty string as cmd.
    ScriptedReply reply = jsAnswer(QJsonObject{{"id", 1}, {"cmd", m_links.value(command, QString())}});
    if (m_holdLinks)
        reply.holdAfter = 0;
    return reply;
}

bool FakePortal::tokenRefused(const RecordedRequest &request, ScriptedReply &refusal) const
{
    // Removes the 7 characters of "Bearer "; headerFault has already required that prefix.
    const QString token = QString::fromUtf8(request.header("Authorization").mid(int(sizeof("Bearer ") - 1)));
    // A revoked token, or any token after refuseEveryToken, gets the refusal form the test chose.
    // Any other token that is not the current one gets 401.
    if (m_refuseEvery || token == m_revoked) {
        refusal = refusalReply(m_refusal);
        return true;
    }
    if (token != m_token) {
        refusal = refusalReply(Refusal::status401);
        return true;
    }
    return false;
}

QString FakePortal::headerFault(const RecordedRequest &request, bool withToken) const
{
    // Each of these headers must appear exactly once, matched by name without regard to case, and
    // in this relative order, though other headers may sit between them. The MAC is
    // percent-encoded, so "00:1A" is sent as "mac=00%3A1A".
    QList<QPair<QByteArray, QByteArray>> expected = {
        {"User-Agent", userAgent},
        {"X-User-Agent", boxModel},
        {"Cookie", "mac=" + QUrl::toPercentEncoding(m_mac) + "; stb_lang=en; timezone=Europe%2FIstanbul"},
    };
    if (withToken)
        expected.append({"Authorization", "Bearer " + m_token.toUtf8()});
    QString referer = m_portalAddress;
    while (referer.endsWith('/'))
        referer.chop(1);
    expected.append({"Referer", referer.toUtf8() + '/'});

    qsizetype lastAt = -1;
    for (const auto &[name, value] : expected) {
        qsizetype at = -1;
        int seen = 0;
        // at keeps the last match and seen counts every match, so a duplicated header is reported
        // before its value is looked at.
        for (qsizetype i = 0; i < request.headers.size(); ++i) {
            if (request.headers[i].first.compare(name, Qt::CaseInsensitive) == 0) {
                at = i;
                ++seen;
            }
        }
        if (seen != 1)
            return QString("header %1 sent %2 times").arg(QString::fromLatin1(name)).arg(seen);
        // A token that is no longer the current one is the portal's to refuse, not a fault.
        if (name != "Authorization" && request.headers[at].second != value)
            return QString("header %1 is '%2'")
                .arg(QString::fromLatin1(name), QString::fromUtf8(request.headers[at].second));
        if (name == "Authorization" && !request.headers[at].second.startsWith("Bearer "))
            return "header Authorization is no bearer token";
        // lastAt holds the position of the previous expected header; a smaller index means this
        // header came before it.
        if (at < lastAt)
            return QString("header %1 out of order").arg(QString::fromLatin1(name));
        lastAt = at;
    }
    // The handshake's list has no Authorization entry, so a token sent with the handshake is
    // caught only here.
    if (!withToken && request.hasHeader("Authorization"))
        return "handshake sent a token";
    return {};
}

QString FakePortal::queryFault(const QString &action, const RecordedRequest &request) const
{
    const auto layout = queryLayouts().constFind(action);
    if (layout == queryLayouts().constEnd())
        return "unknown action";
    QList<QPair<QString, QString>> expected = *layout;
    expected.append(QPair<QString, QString>("JsHttpRequest", "1-xml"));
    const QList<QPair<QString, QString>> sent = request.queryItems();
    // Sent and expected parameters must match one for one by position, so an extra, missing or
    // reordered parameter is a fault.
    if (sent.size() != expected.size())
        return QString("query has %1 parameters").arg(sent.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        if (sent[i].first != expected[i].first)
            return QString("query parameter %1 is '%2'").arg(i + 1).arg(sent[i].first);
        if (!valueFits(sent[i].second, expected[i].second))
            return QString("query value of %1 is '%2'").arg(sent[i].first, sent[i].second);
    }
    // The layout accepts any value for category and for genre; this extra check requires the two
    // to be the same.
    if (action == "get_ordered_list" && request.queryValue("category") != request.queryValue("genre"))
        return "category and genre differ";
    return {};
}

QString FakePortal::portalAddress() const
{
    return m_portalAddress;
}

// Among the shown code, only the Referer check in headerFault reads this, so set it before
// requests are sent.
void FakePortal::setPortalAddress(const QString &address)
{
    m_portalAddress = address;
}

} // namespace zelto::testing
