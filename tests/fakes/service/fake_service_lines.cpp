/*
 * Keeps each account's lines as the JSON array the service replies with, and serves the endpoints
 * that add, change, delete and report on them. Tests seed lines through addLine. Lines the app
 * adds are built by userLine from form fields and are told apart by a non-empty "ext"; only those
 * count toward the limit or can be changed or deleted. Every change emits linesChanged and answers
 * with the whole list as "subscriptions".
 */
#include "fake_service.h"

#include "fake_service_replies.h"

namespace zelto::testing {

using namespace service_reply;

namespace {

// The limit counts user lines only; lines seeded through addLine without "ext" don't count.
constexpr int maxUserLines = 20;

qsizetype indexOfLine(const QJsonArray &lines, qint64 id)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].toObject().value("id").toInteger() == id)
            return i;
    return -1;
}

bool isUserLine(const QJsonValue &line)
{
    return !line.toObject().value("ext").toString().isEmpty();
}

// A user line as the service keeps it, from the line form's fields.
QJsonObject userLine(qint64 id, const QJsonObject &fields)
{
    const QString kind = fields.value("kind").toString();
    const QString server = fields.value("server").toString().trimmed();
    QString label = fields.value("label").toString().trimmed();
    // An empty or blank label falls back to the kind in capitals: "m3u" gives "M3U".
    if (label.isEmpty())
        label = kind.toUpper();
    const bool xtream = kind == "xtream";
    // Credentials are kept only for xtream lines; the other kinds store empty strings here.
    const QJsonObject credentials{{"server", xtream ? server : ""},
                                  {"username", xtream ? fields.value("username").toString() : ""},
                                  {"password", xtream ? fields.value("password").toString() : ""}};
    // The server goes only into the field of its kind: m3u_url for m3u, portal for mag,
    // xtream.server for xtream. A mag MAC is stored in capitals, and new lines start active, not
    // trial, with one screen.
    return {{"id", id},
            {"label", label},
            {"status", "active"},
            {"is_trial", false},
            {"screens", 1},
            {"xtream", credentials},
            {"ext", kind},
            {"m3u_url", kind == "m3u" ? server : ""},
            {"portal", kind == "mag" ? server : ""},
            {"mac", kind == "mag" ? fields.value("mac").toString().toUpper() : ""},
            {"epg_url", fields.value("epg").toString()}};
}

bool knownKind(const QString &kind)
{
    return kind == "xtream" || kind == "m3u" || kind == "mag";
}

} // namespace

qint64 FakeService::addLine(qint64 account, QJsonObject line)
{
    // A given id is kept as it is and doesn't advance the shared counter.
    if (!line.contains("id"))
        line.insert("id", m_nextId++);
    m_accounts.at(account).lines.append(line);
    return line.value("id").toInteger();
}

QJsonArray FakeService::lines(qint64 account) const
{
    return m_accounts.at(account).lines;
}

void FakeService::routeLines()
{
    onUser("POST", "/lines",
           [this](const RecordedRequest &request, Account &account) { return addUserLine(request, account); });
    onUser("POST", "/lines/update",
           [this](const RecordedRequest &request, Account &account) { return updateUserLine(request, account); });
    onUser("POST", "/lines/delete",
           [this](const RecordedRequest &request, Account &account) { return deleteUserLine(request, account); });
    onUser("POST", "/lines/status", [this](const RecordedRequest &request, Account &) {
        QJsonObject report = body(request);
        m_lineReports.append({report.take("id").toInteger(), report});
        return ok();
    });
}

ScriptedReply FakeService::addUserLine(const RecordedRequest &request, Account &account)
{
    const QJsonObject fields = body(request);
    // The limit is tested before the kind, so a full account gets the limit error even for a bad
    // kind; with 20 user lines present, the next one is refused.
    if (std::count_if(account.lines.begin(), account.lines.end(), isUserLine) >= maxUserLines)
        return refuse(422, "limit", "En fazla 20 hat eklenebilir");
    if (!knownKind(fields.value("kind").toString()))
        return refuse(422, "invalid", "Hat türü geçersiz");
    account.lines.append(userLine(m_nextId++, fields));
    emit linesChanged(account.id);
    return ok({{"subscriptions", account.lines}});
}

ScriptedReply FakeService::updateUserLine(const RecordedRequest &request, Account &account)
{
    QJsonObject fields = body(request);
    const qint64 id = fields.value("id").toInteger();
    const qsizetype at = indexOfLine(account.lines, id);
    // Lines seeded without "ext" answer 404 here, as if they were absent.
    if (at < 0 || !isUserLine(account.lines[at]))
        return refuse(404, "not_found", "Hat bulunamadı");
    const QJsonObject old = account.lines[at].toObject();
    // A missing kind or an empty password keeps the old value, but every other field is rebuilt
    // from the request. A field left out resets: an omitted label becomes the kind in capitals, an
    // omitted epg becomes empty.
    if (!fields.contains("kind"))
        fields.insert("kind", old.value("ext"));
    if (fields.value("password").toString().isEmpty())
        fields.insert("password", old.value("xtream").toObject().value("password"));
    account.lines[at] = userLine(id, fields);
    emit linesChanged(account.id);
    return ok({{"subscriptions", account.lines}});
}

ScriptedReply FakeService::deleteUserLine(const RecordedRequest &request, Account &account)
{
    const qsizetype at = indexOfLine(account.lines, body(request).value("id").toInteger());
    if (at < 0 || !isUserLine(account.lines[at]))
        return refuse(404, "not_found", "Hat bulunamadı");
    account.lines.removeAt(at);
    emit linesChanged(account.id);
    return ok({{"subscriptions", account.lines}});
}

} // namespace zelto::testing
