/*
 * Manages the session's lines: which are usable, which catalog serves the current one, and how
 * lines are added, edited and removed. An account's lines change through the service; a guest's
 * lines live in the device's secure store. It also checks a line's status with its provider, sends
 * or stores what it finds, and on sign-in moves the device's own lines into the account. Lines
 * kept on the device get negative ids from nextLocalId. Each coroutine takes a session ticket
 * first and stops after an await once it no longer holds. setSubs is where the session's list is
 * replaced and a new line is chosen when the current one is gone.
 */
#include "state/app_state.h"
#include "state/line_address.h"

#include "settings/preference_store.h"
#include "settings/translations.h"
#include "sources/m3u/m3u_catalog.h"
#include "sources/mag/mag_catalog.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>

namespace zelto {

namespace {

// The most lines addLine accepts.
constexpr int lineLimit = 20;
// Key of the device's lines in the secure store, and in the plain preferences of older
// installations.
const QString localLinesKey = QStringLiteral("ext_local");

QString textOf(const QJsonObject &fields, const char *key)
{
    return fields.value(QLatin1String(key)).toString();
}

QString panelBase(QString server)
{
    static const QRegularExpression apiPath(QStringLiteral(R"(/(player_api|get)\.php.*$)"));
    while (server.endsWith(u'/'))
        server.chop(1);
    const QRegularExpressionMatch match = apiPath.match(server);
    if (match.hasMatch())
        server.truncate(match.capturedStart());
    return server;
}

// One damaged element is skipped rather than losing every other line.
QList<Subscription> linesFromText(const QString &text)
{
    QList<Subscription> lines;
    // Text that is not a JSON array gives an empty array, and so no lines.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    for (const QJsonValue &element : document.array()) {
        if (!element.isObject())
            continue;
        try {
            lines.append(Subscription::fromJson(element.toObject()));
        } catch (...) {
        }
    }
    return lines;
}

QString linesToText(const QList<Subscription> &lines)
{
    QJsonArray array;
    for (const Subscription &line : lines)
        array.append(line.toJson());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

Session guestSession(const QList<Subscription> &lines)
{
    Session session;
    session.user.id = 0;
    session.user.username = L::t(QStringLiteral("guest_name"));
    session.subscriptions = lines;
    return session;
}

Profile guestProfile()
{
    Profile profile;
    profile.id = 1;
    profile.name = L::t(QStringLiteral("guest_profile"));
    profile.avatarKey = QStringLiteral("p1");
    profile.color = QStringLiteral("#ffc21a");
    return profile;
}

// The fields the service's lineAdd takes. "server" carries the playlist address, the portal, or
// the panel, depending on the kind.
QJsonObject addFieldsOf(const Subscription &line)
{
    QString server = line.xtream.server;
    if (line.ext == QLatin1String("m3u"))
        server = line.m3uUrl;
    else if (line.ext == QLatin1String("mag"))
        server = line.portal;
    return {{QStringLiteral("kind"), line.ext},
            {QStringLiteral("label"), line.label},
            {QStringLiteral("server"), server},
            {QStringLiteral("username"), line.xtream.username},
            {QStringLiteral("password"), line.xtream.password},
            {QStringLiteral("mac"), line.mac},
            {QStringLiteral("epg"), line.epgUrl}};
}

// The line as its provider reports it.
Subscription withReportedStatus(Subscription line, const QJsonObject &status)
{
    // A missing status or "Unknown" counts as "active"; any other status is kept in lower case.
    const QString state = json::text(status, u"status", QStringLiteral("Unknown")).toLower();
    line.status = (state == QLatin1String("unknown")) ? QStringLiteral("active") : state;
    // exp_date is seconds since the epoch; a missing, non-numeric or zero value leaves the expiry
    // as it was.
    const qint64 expiry = status.value(QStringLiteral("exp_date")).toInteger(0);
    if (expiry >= 1) {
        line.expiresAt = QDateTime::fromSecsSinceEpoch(expiry);
        // Days left are truncated toward zero: 1.5 days ahead gives 1, and half a day past gives
        // 0.
        line.daysLeft = qint64(std::trunc(double(expiry * 1000 - nowMs()) / 86'400'000.0));
    }
    // max_connections is kept as reported, but only a value of 1 or more sets the screens, capped
    // at 10: 25 gives 10 screens with maxConnections 25.
    const QJsonValue connections = status.value(QStringLiteral("max_connections"));
    if (connections.isDouble()) {
        const qint64 most = connections.toInteger();
        if (most >= 1)
            line.screens = qMin<qint64>(most, 10);
        line.maxConnections = most;
    }
    return line;
}

// What a provider reports of a line; everything else is the viewer's or the service's.
void copyStatus(Subscription &held, const Subscription &checked)
{
    held.status = checked.status;
    held.expiresAt = checked.expiresAt;
    held.daysLeft = checked.daysLeft;
    held.screens = checked.screens;
    held.maxConnections = checked.maxConnections;
}

} // namespace

// The session's active lines; needSubPick and startGuest choose among these.
QList<Subscription> AppState::usableSubs() const
{
    QList<Subscription> usable;
    if (m_session)
        for (const Subscription &line : m_session->subscriptions)
            if (line.active())
                usable.append(line);
    return usable;
}

QList<Subscription> AppState::lines() const
{
    QList<Subscription> own;
    if (m_session)
        for (const Subscription &line : m_session->subscriptions)
            if (line.isExt())
                own.append(line);
    return own;
}

// Lines the service holds: those of the service itself and own lines with a positive id. Device
// lines have negative ids and are left out.
QList<Subscription> AppState::serviceLines() const
{
    QList<Subscription> service;
    if (m_session)
        for (const Subscription &line : m_session->subscriptions)
            if (!line.isExt() || line.id > 0)
                service.append(line);
    return service;
}

bool AppState::isExt() const
{
    return m_sub && m_sub->isExt();
}

bool AppState::needSubPick() const
{
    return !m_profile && usableSubs().size() > 1 && !m_subPicked;
}

// The source is chosen by the line's kind: "m3u" a playlist, "mag" a portal, any other kind an
// Xtream panel.
std::shared_ptr<Catalog> AppState::catalogFor(const Subscription &line)
{
    if (line.ext == QLatin1String("m3u"))
        return std::make_shared<M3uCatalog>(line.m3uUrl, line.epgUrl);
    if (line.ext == QLatin1String("mag"))
        return std::make_shared<MagCatalog>(line.portal, line.mac);
    return std::make_shared<Catalog>(Catalog::Xtream{line.xtream.server, line.xtream.username, line.xtream.password});
}

// The same id and the same provider credentials; label and status are not compared.
bool AppState::sameLine(const Subscription &a, const Subscription &b)
{
    return a.id == b.id && a.xtream == b.xtream && a.m3uUrl == b.m3uUrl && a.portal == b.portal && a.mac == b.mac;
}

// Ignores the id, so a device line can be found among the account's lines; only an own line on the
// left side can match.
bool AppState::sameUserLine(const Subscription &a, const Subscription &b)
{
    return a.isExt() && a.ext == b.ext && a.xtream.server == b.xtream.server &&
           a.xtream.username == b.xtream.username && a.m3uUrl == b.m3uUrl && a.portal == b.portal && a.mac == b.mac;
}

// The kids restriction is copied from the profile at the time the catalog is made.
void AppState::replaceCatalog(const std::optional<Subscription> &line)
{
    m_catalog = line ? catalogFor(*line) : nullptr;
    if (m_catalog)
        m_catalog->kidsOnly = m_profile && m_profile->kids;
    // The top channels are those of the line's channel list.
    forgetTop();
}

void AppState::useSub(const Subscription &line)
{
    // The flush is started before the current line changes. Then the catalog is rebuilt, an own
    // line is checked, the line's id is stored as "sub", and the line's data is loaded.
    fireAndForget(flush());
    m_sub = line;
    replaceCatalog(line);
    if (line.isExt())
        fireAndForget(checkLine(line));
    fireAndForget(prefs().setInt(QStringLiteral("sub"), line.id));
    fireAndForget(loadData());
    notify();
}

void AppState::pickSub(const Subscription &line)
{
    m_subPicked = true;
    useSub(line);
}

void AppState::setSubs(const QList<Subscription> &lines)
{
    if (!m_session)
        return;
    // The old list is swapped out, and the cache files of lines no longer listed are removed.
    const QList<Subscription> before = std::exchange(m_session->subscriptions, lines);
    dropCacheOfLinesGone(before);
    // The current line is kept when its id is still listed. Otherwise it is cleared and the first
    // active line is used; with none active, no line is current.
    const bool currentKept =
        m_sub && std::any_of(lines.begin(), lines.end(), [&](const Subscription &l) { return l.id == m_sub->id; });
    if (!currentKept) {
        if (m_sub) {
            m_sub.reset();
            replaceCatalog(std::nullopt);
        }
        for (const Subscription &line : lines)
            if (line.active()) {
                useSub(line);
                break;
            }
    }
    notify();
}

QCoro::Task<void> AppState::checkLine(Subscription line)
{
    // Each id is checked once. saveLocal and the edit paths remove an id from m_checkedLines so it
    // can be checked again.
    if (m_checkedLines.contains(line.id) || !m_catalog)
        co_return;
    m_checkedLines.insert(line.id);
    const SessionTicket ticket = sessionTicket();
    const std::shared_ptr<Catalog> source = m_catalog;
    const std::optional<QVariantMap> reported = co_await source->lineStatus();
    if (!ticket.holds() || !reported || !m_session)
        co_return;

    const QJsonObject status = QJsonObject::fromVariantMap(*reported);
    const Subscription checked = withReportedStatus(line, status);
    // The status goes to every held record that sameLine matches with the checked line, and to the
    // current line too.
    const auto takeStatus = [&checked](QList<Subscription> &lines) {
        bool taken = false;
        for (Subscription &held : lines)
            if (sameLine(held, checked)) {
                copyStatus(held, checked);
                taken = true;
            }
        return taken;
    };
    // The line may have been edited, renamed or removed and its id given to another meanwhile:
    // the finding belongs only to a record of the provider account that was asked.
    bool taken = takeStatus(m_session->subscriptions);
    if (m_sub && sameLine(*m_sub, checked)) {
        copyStatus(*m_sub, checked);
        taken = true;
    }
    if (!taken)
        co_return;
    if (m_guest) {
        // The stored lines, not the session's: a line added while the check ran is in the
        // store already and must stay there.
        QList<Subscription> local = m_localLines;
        if (takeStatus(local))
            co_await saveLocal(local);
        if (!ticket.holds())
            co_return;
    } else {
        // The arguments are taken by value, so the sending coroutine has its own copies while it
        // runs on after this one.
        fireAndForget([](AppState *state, SessionTicket ticket, qint64 id, QJsonObject status) -> QCoro::Task<void> {
            const QString token = (co_await state->userToken()).value_or(QString());
            if (ticket.holds())
                co_await state->service()->lineStatus(token, id, status);
        }(this, ticket, checked.id, status));
    }
    notify();
}

Subscription AppState::lineFrom(const QJsonObject &fields, qint64 id)
{
    const QString kind = textOf(fields, "kind");
    QString server = lineAddress(textOf(fields, "server"));
    // For a panel the API path is removed, so a pasted "player_api.php" address still works.
    if (kind == QLatin1String("xtream"))
        server = panelBase(server);
    QString label = textOf(fields, "label").trimmed();
    // Without a label one is made from the kind and the host: "M3U · host" or "Xtream · host", and
    // "IPTV" in place of the host when there is none.
    if (label.isEmpty()) {
        const QString host = QUrl(server).host();
        label = (kind == QLatin1String("xtream") ? QStringLiteral("Xtream") : kind.toUpper()) + QStringLiteral(" · ") +
                (host.isEmpty() ? QStringLiteral("IPTV") : host);
    }
    Subscription line;
    line.id = id;
    line.label = label;
    line.status = QStringLiteral("active");
    line.screens = 1;
    line.ext = kind;
    if (kind == QLatin1String("xtream"))
        line.xtream = Xtream{server, textOf(fields, "username").trimmed(), textOf(fields, "password").trimmed()};
    if (kind == QLatin1String("m3u"))
        line.m3uUrl = server;
    if (kind == QLatin1String("mag")) {
        line.portal = server;
        // The MAC is stored in capitals.
        line.mac = textOf(fields, "mac").trimmed().toUpper();
    }
    line.epgUrl = textOf(fields, "epg").trimmed();
    return line;
}

// One below the smallest id, counting 0: no lines give -1, and ids -1 and -3 give -4. Positive ids
// never lower the result.
qint64 AppState::nextLocalId() const
{
    qint64 smallest = 0;
    for (const Subscription &line : m_localLines)
        smallest = qMin(smallest, line.id);
    return smallest - 1;
}

QCoro::Task<QList<Subscription>> AppState::localLinesStored()
{
    QPointer<AppState> self(this);
    // The secure store is read first. Plain preferences are read only when the secure store has
    // nothing, and only a JSON array there is taken; saveLocal then writes it to the secure store
    // and removes the plain key.
    const std::optional<QString> secured = co_await secure().read(localLinesKey);
    if (!self)
        co_return {};
    if (secured)
        co_return linesFromText(*secured);
    // An older installation kept the lines in the plain preferences: move them once.
    const std::optional<QString> plain = prefs().getString(localLinesKey);
    if (!plain || !QJsonDocument::fromJson(plain->toUtf8()).isArray())
        co_return {};
    const QList<Subscription> lines = linesFromText(*plain);
    co_await saveLocal(lines);
    co_return lines;
}

QCoro::Task<void> AppState::saveLocal(QList<Subscription> lines)
{
    QPointer<AppState> self(this);
    // An id that leaves the device goes to the next line added there, a line of its own to check.
    for (const Subscription &held : std::as_const(m_localLines))
        if (std::none_of(lines.begin(), lines.end(), [&](const Subscription &line) { return line.id == held.id; }))
            m_checkedLines.remove(held.id);
    // The in-memory list changes before the secure write finishes, so reads during the write
    // already see the new lines.
    m_localLines = lines;
    co_await secure().write(localLinesKey, linesToText(lines));
    if (self && prefs().containsKey(localLinesKey))
        co_await prefs().remove(localLinesKey);
}

QCoro::Task<void> AppState::addLine(QJsonObject fields)
{
    // Without an account the device's own lines count.
    const qsizetype held = (m_guest || !m_session) ? qMax(lines().size(), m_localLines.size()) : lines().size();
    // Refused with an ApiException, code "limit" and status 422.
    if (held >= lineLimit)
        throw ApiException(QStringLiteral("limit"), L::t(QStringLiteral("lines_limit")), 422);
    const SessionTicket ticket = sessionTicket();
    // Without an account the line is stored on the device. With no session at all, the guest
    // session starts; a guest session gets the new list through setSubs.
    if (m_guest || !m_session) {
        QList<Subscription> local = m_localLines;
        local.append(lineFrom(fields, nextLocalId()));
        co_await saveLocal(local);
        if (!ticket.holds())
            co_return;
        if (!m_session) {
            startGuest();
            co_return;
        }
        setSubs(serviceLines() + m_localLines);
        co_return;
    }
    const QString token = (co_await userToken()).value_or(QString());
    if (!ticket.holds())
        co_return;
    // The service answers with the account's whole list, which replaces the session's list.
    const QList<Subscription> account = co_await service()->lineAdd(token, fields);
    if (ticket.holds())
        setSubs(account);
}

QCoro::Task<void> AppState::updateLine(Subscription line, QJsonObject fields)
{
    const SessionTicket ticket = sessionTicket();
    // A guest's edit keeps the stored line's kind. An empty password keeps the old one.
    if (m_guest) {
        auto found = std::find_if(m_localLines.begin(), m_localLines.end(),
                                  [&](const Subscription &l) { return l.id == line.id; });
        if (found == m_localLines.end())
            co_return;
        fields.insert(QStringLiteral("kind"), found->ext);
        if (fields.value(QStringLiteral("password")).toString().isEmpty())
            fields.insert(QStringLiteral("password"), found->xtream.password);
        const Subscription edited = lineFrom(fields, line.id);
        QList<Subscription> local = m_localLines;
        for (Subscription &held : local)
            if (held.id == line.id)
                held = edited;
        co_await saveLocal(local);
        if (!ticket.holds())
            co_return;
        m_checkedLines.remove(line.id);
        setSubs(serviceLines() + m_localLines);
        // The current line is used again with its edited copy, so its catalog is rebuilt from the
        // new fields.
        if (m_sub && m_sub->id == line.id)
            useSub(edited);
        co_return;
    }
    const QString token = (co_await userToken()).value_or(QString());
    if (!ticket.holds())
        co_return;
    const QList<Subscription> account = co_await service()->lineUpdate(token, line.id, fields);
    if (!ticket.holds())
        co_return;
    m_checkedLines.remove(line.id);
    // Taken before setSubs, which may choose another line when this id is gone from the answer.
    const bool wasCurrent = m_sub && m_sub->id == line.id;
    setSubs(account);
    if (wasCurrent)
        for (const Subscription &held : account)
            if (held.id == line.id) {
                useSub(held);
                break;
            }
}

QCoro::Task<void> AppState::removeLine(Subscription line)
{
    const SessionTicket ticket = sessionTicket();
    if (m_guest) {
        QList<Subscription> local;
        for (const Subscription &held : std::as_const(m_localLines))
            if (held.id != line.id)
                local.append(held);
        co_await saveLocal(local);
        if (!ticket.holds())
            co_return;
        setSubs(serviceLines() + m_localLines);
        // A guest left with no lines is logged out.
        if (m_localLines.isEmpty())
            co_await logout();
        co_return;
    }
    const QString token = (co_await userToken()).value_or(QString());
    if (!ticket.holds())
        co_return;
    const QList<Subscription> account = co_await service()->lineDelete(token, line.id);
    if (ticket.holds())
        setSubs(account);
}

QCoro::Task<void> AppState::startWithLine(QJsonObject fields)
{
    const SessionTicket ticket = sessionTicket();
    QList<Subscription> local = m_localLines;
    local.append(lineFrom(fields, nextLocalId()));
    co_await saveLocal(local);
    if (ticket.holds())
        startGuest();
}

void AppState::resumeGuest()
{
    if (m_localLines.isEmpty())
        return;
    startGuest();
    notify();
}

void AppState::startGuest()
{
    m_guest = true;
    fireAndForget(prefs().setBool(QStringLiteral("guest"), true));
    m_session = guestSession(m_localLines);
    const QList<Subscription> usable = usableSubs();
    // The line stored as "sub" is chosen when it is usable, otherwise the first usable line.
    const qint64 storedId = prefs().getInt(QStringLiteral("sub")).value_or(0);
    std::optional<Subscription> chosen;
    for (const Subscription &line : usable)
        if (line.id == storedId) {
            chosen = line;
            break;
        }
    if (!chosen && !usable.isEmpty())
        chosen = usable.first();
    m_sub = chosen;
    replaceCatalog(chosen);
    if (chosen)
        fireAndForget(checkLine(*chosen));
    m_profiles = {guestProfile()};
    m_profilesLoaded = true;
    // A choice is still needed only when more than one line is usable.
    m_subPicked = usable.size() <= 1;
    enter(m_profiles.first());
}

QCoro::Task<void> AppState::adoptLocalLines()
{
    const SessionTicket ticket = sessionTicket();
    const QList<Subscription> local = co_await localLinesStored();
    if (!ticket.holds())
        co_return;
    // The guest flag is cleared before anything is added, even when there is nothing to move.
    m_guest = false;
    co_await prefs().setBool(QStringLiteral("guest"), false);
    if (!ticket.holds() || local.isEmpty() || !m_session)
        co_return;

    const QString token = m_session->userToken;
    QList<Subscription> account = m_session->subscriptions;
    QList<Subscription> kept; // lines whose add failed stay on the device
    // Local lines that sameUserLine finds in the account are skipped. Each add returns the
    // account's list, which replaces the working copy, and a failed add keeps the line on the
    // device.
    for (const Subscription &line : local) {
        const bool present = std::any_of(account.begin(), account.end(),
                                         [&](const Subscription &held) { return sameUserLine(held, line); });
        if (present)
            continue;
        try {
            account = co_await service()->lineAdd(token, addFieldsOf(line));
        } catch (...) {
            kept.append(line);
        }
        // Signed out meanwhile: the device keeps every line, the ones added are the account's.
        if (!ticket.holds())
            co_return;
    }
    co_await saveLocal(kept);
    // Once every line has moved, the device's key is removed from the secure store.
    if (ticket.holds() && kept.isEmpty())
        co_await secure().remove(QStringLiteral("ext_local"));
    if (ticket.holds())
        setSubs(account);
}

} // namespace zelto
