/*
 * Runs the service in memory on a loopback HTTP server and answers its sign-in, registration,
 * refresh and account deletion endpoints. The constructor fills the default choices and content,
 * then each route* call registers handlers through on, onUser or onProfile, which all lead into
 * serve. serve wraps every handler with the shared checks, the answers queued by enqueue and the
 * holds set by holdNextAnswer. Accounts and their user and refresh tokens live in maps keyed by id
 * or token, and handlers look accounts up from the X-User-Token header at each request.
 */
#include "fake_service.h"

#include "fake_service_replies.h"

#include <QJsonDocument>
#include <QRandomGenerator>

namespace zelto::testing {

using namespace service_reply;

FakeService::FakeService(QObject *parent) : FakeService(Setup(), parent) {}

// m_http's initializer reads m_setup.port, which works only because m_setup is declared before
// m_http in the class; swapping those members would hand the server an unset port.
FakeService::FakeService(Setup setup, QObject *parent)
    : QObject(parent), m_setup(std::move(setup)), m_http(nullptr, m_setup.port)
{
    // The default avatars point at /img/p1.png and /img/p2.png below baseUrl, which routePictures
    // serves.
    m_avatars = {QJsonObject{{"key", "p1"}, {"url", baseUrl() + "/img/p1.png"}},
                 QJsonObject{{"key", "p2"}, {"url", baseUrl() + "/img/p2.png"}}};
    m_colors = {"#ffc21a", "#e50914", "#1e90ff"};
    m_extra = {{"hero", QJsonArray()},
               {"live", QJsonObject{{"top", QJsonArray()}, {"shots", QJsonObject()}}},
               {"adult", QJsonObject{{"on", false}, {"v", "1"}}}};
    m_adult = {{"v", "1"}, {"m", QJsonArray()}, {"s", QJsonArray()}};
    m_realtime = {{"ws", ""}, {"tok", ""}};
    // Every handler captures this and reads the members at request time, so setters called after
    // construction still change later answers.
    routeAuth();
    routeProfiles();
    routePictures();
    routeLines();
    routeContent();
    routeSlots();
}

QString FakeService::baseUrl() const
{
    return m_http.baseUrl().toString() + QString::fromLatin1(apiPath);
}

void FakeService::enqueue(const QByteArray &method, const QByteArray &endpoint, ScriptedReply reply)
{
    // Replies queue per "METHOD /api/v1/endpoint" key and are taken first in, first out, one for
    // each request that passes the checks; the key must match the one serve builds from the
    // request's method and path.
    m_scripted[method + ' ' + apiPath + endpoint].append(std::move(reply));
}

void FakeService::holdNextAnswer(const QByteArray &method, const QByteArray &endpoint)
{
    // This is a set, so marking the same endpoint twice before it answers holds only one answer;
    // serve drops the mark only when the handler's own reply goes out, not a scripted one.
    m_heldNext.insert(method + ' ' + apiPath + endpoint);
}

QList<RecordedRequest> FakeService::requestsTo(const QByteArray &endpoint) const
{
    return m_http.requestsTo(apiPath + endpoint);
}

void FakeService::setMaintenance(bool on, const QString &title, const QString &message)
{
    m_maintenance = on ? std::optional(qMakePair(title, message)) : std::nullopt;
}

QString FakeService::issue(const QString &prefix)
{
    // The counter m_issued is shared with the one-time codes in login, so no two tokens are alike:
    // the first call with "ut" gives "ut-1", a following call with "rt" gives "rt-2".
    const QString token = QStringLiteral("%1-%2").arg(prefix).arg(++m_issued);
    if (!m_setup.unguessableTokens)
        return token;
    // With unguessable tokens, 16 bytes from the system generator are appended as 32 hex digits,
    // so "ut-1" becomes "ut-1-" and those digits.
    quint32 random[4];
    QRandomGenerator::system()->fillRange(random);
    return token + u'-' + QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex();
}

// Routing

std::optional<ScriptedReply> FakeService::sharedRefusal(const RecordedRequest &request, bool inMaintenance) const
{
    // Maintenance applies only when the caller asks for it, which serve does when no scripted
    // answer waits. It comes before the access-token test, so it also reaches requests without the
    // token.
    if (inMaintenance && m_maintenance) {
        const QJsonObject fields{{"ok", false},
                                 {"maintenance", true},
                                 {"t", m_maintenance->first},
                                 {"m", m_maintenance->second},
                                 {"error", "maintenance"},
                                 {"message", m_maintenance->second}};
        return ScriptedReply::json(QJsonDocument(fields).toJson(QJsonDocument::Compact), 503);
    }
    // A missing header reads as empty and fails the comparison, so it gets the same 401 as a wrong
    // token.
    if (request.header("Authorization") != "Bearer " + m_setup.accessToken.toUtf8())
        return refuse(401, "app_token", "Uygulama anahtarı geçersiz");
    return std::nullopt;
}

void FakeService::serve(const QByteArray &method, const QByteArray &endpoint, Check check, Handler handler)
{
    m_http.route(method, apiPath + endpoint,
                 [this, check = std::move(check), handler = std::move(handler)](const RecordedRequest &request) {
                     // An emptied queue stays in the hash and counts as not scripted.
                     const auto scripted = m_scripted.find(request.method + ' ' + request.path);
                     const bool isScripted = scripted != m_scripted.end() && !scripted->isEmpty();
                     // A scripted answer stands in for the service's own, in maintenance too.
                     if (std::optional<ScriptedReply> refusal = sharedRefusal(request, !isScripted))
                         return *refusal;
                     // The endpoint's check runs before the queue is touched, so a refused request
                     // leaves its scripted answer for the next one; a null check lets every
                     // request through.
                     if (std::optional<ScriptedReply> refusal = check ? check(request) : std::nullopt)
                         return *refusal;
                     if (isScripted)
                         return scripted->takeFirst();
                     ScriptedReply reply = handler(request);
                     // A held mark is consumed only by the handler's reply; holdAfter 0 is what
                     // makes the server keep this answer back until releaseHeld.
                     if (m_heldNext.remove(request.method + ' ' + request.path))
                         reply.holdAfter = 0;
                     return reply;
                 });
}

void FakeService::on(const QByteArray &method, const QByteArray &endpoint, Handler handler)
{
    serve(method, endpoint, nullptr, std::move(handler));
}

std::optional<ScriptedReply> FakeService::userRefusal(const RecordedRequest &request)
{
    // A missing, expired or unknown X-User-Token, or one whose account was deleted, finds no
    // account and gets the same 401.
    if (!accountOf(request))
        return refuse(401, "unauthorized", "Oturum süresi doldu");
    return std::nullopt;
}

void FakeService::onUser(const QByteArray &method, const QByteArray &endpoint, UserHandler handler)
{
    serve(
        method, endpoint, [this](const RecordedRequest &request) { return userRefusal(request); },
        [this, handler = std::move(handler)](const RecordedRequest &request) {
            // The check has already found the account, so this dereference never sees null; the
            // lookup is repeated because the check's result isn't passed on.
            return handler(request, *accountOf(request));
        });
}

qint64 FakeService::profileIdOf(const RecordedRequest &request) const
{
    // Gives -1 when the header is absent or the token is unknown or revoked.
    return m_profileTokens.value(QString::fromUtf8(request.header("X-Profile-Token")), -1);
}

void FakeService::onProfile(const QByteArray &method, const QByteArray &endpoint, ProfileHandler handler)
{
    const auto check = [this](const RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (std::optional<ScriptedReply> refusal = userRefusal(request))
            return refusal;
        // A valid profile token for another account's profile is refused with 403 too.
        if (!accountOf(request)->profiles.contains(profileIdOf(request)))
            return refuse(403, "profile_required", "Profil seçin");
        return std::nullopt;
    };
    serve(method, endpoint, check, [this, handler = std::move(handler)](const RecordedRequest &request) {
        // at() finds the id because the check put it in this account's list, and profiles leave
        // m_profiles only together with their list entry.
        return handler(request, *accountOf(request), m_profiles.at(profileIdOf(request)));
    });
}

FakeService::Account *FakeService::accountOf(const RecordedRequest &request)
{
    const QString token = QString::fromUtf8(request.header("X-User-Token"));
    // A token with no entry maps to -1, and no account has that id because addAccount numbers from
    // 100.
    const auto found = m_accounts.find(m_userTokens.value(token, -1));
    return found == m_accounts.end() ? nullptr : &found->second;
}

FakeService::Account *FakeService::accountByLogin(const QString &login)
{
    // Scans in ascending id order and returns the first account whose user name or e-mail equals
    // login; an empty login never matches, not even an account with an empty e-mail.
    for (auto &[id, account] : m_accounts)
        if (!login.isEmpty() && (account.username == login || account.email == login))
            return &account;
    return nullptr;
}

// Accounts and sessions

qint64 FakeService::addAccount(const QString &username, const QString &email, const QString &password)
{
    // Ids come from the counter that lines and profiles also draw from, so the first account gets
    // 100.
    const qint64 id = m_nextId++;
    Account &account = m_accounts[id];
    account.id = id;
    account.username = username;
    account.email = email;
    account.password = password;
    return id;
}

void FakeService::requireCode(qint64 account, bool required)
{
    m_accounts.at(account).codeRequired = required;
}

QString FakeService::pendingCode(qint64 account) const
{
    return m_accounts.at(account).pendingCode;
}

FakeService::SessionTokens FakeService::openSession(qint64 account)
{
    const QJsonObject reply = sessionReply(m_accounts.at(account), true);
    return {reply.value("user_token").toString(), reply.value("refresh_token").toString()};
}

QJsonObject FakeService::sessionReply(Account &account, bool withRefresh)
{
    // Every call issues a new user token; earlier ones stay valid until expireUserTokens.
    const QString userToken = issue("ut");
    m_userTokens.insert(userToken, account.id);
    QJsonObject reply{
        {"user", QJsonObject{{"id", account.id}, {"username", account.username}, {"email", account.email}}},
        {"subscriptions", account.lines},
        {"user_token", userToken},
    };
    if (withRefresh) {
        const QString refreshToken = issue("rt");
        m_refreshTokens.insert(refreshToken, account.id);
        reply.insert("refresh_token", refreshToken);
    }
    return reply;
}

void FakeService::routeAuth()
{
    on("POST", "/auth/login", [this](const RecordedRequest &request) { return login(request); });
    on("POST", "/auth/register", [this](const RecordedRequest &request) { return registerAccount(request); });
    on("POST", "/auth/refresh", [this](const RecordedRequest &request) { return refresh(request); });
    onUser("POST", "/account/delete", [this](const RecordedRequest &request, Account &account) {
        if (body(request).value("password").toString() != account.password)
            return refuse(403, "password", "Şifre hatalı");
        for (const qint64 profile : account.profiles)
            m_profiles.erase(profile);
        // The id is copied first because erasing destroys the account the reference points to.
        // Afterwards its user and refresh tokens still map to the id but find no account, so they
        // get 401.
        const qint64 id = account.id;
        m_accounts.erase(id);
        return ok();
    });
}

ScriptedReply FakeService::login(const RecordedRequest &request)
{
    const QJsonObject fields = body(request);
    // An unknown login and a wrong password get the same 401, so the reply doesn't say which one
    // was wrong.
    Account *account = accountByLogin(fields.value("login").toString());
    if (!account || account->password != fields.value("password").toString())
        return refuse(401, "invalid_credentials", "Kullanıcı adı veya şifre hatalı");
    if (account->codeRequired) {
        const QString code = fields.value("otp").toString();
        if (code.isEmpty()) {
            // Each attempt without a code issues a new six-digit code that replaces the last one.
            // The formula is 100000 plus (counter × 7919) modulo 900000: if the counter reaches 3,
            // 3 × 7919 = 23757 and the code is "123757".
            account->pendingCode = QStringLiteral("%1").arg(100000 + (++m_issued * 7919) % 900000);
            return refuse(401, "otp_required", "Doğrulama kodu gönderildi");
        }
        // A wrong code leaves the pending one in place, so a retry with the right code still
        // works.
        if (code != account->pendingCode)
            return refuse(401, "otp_invalid", "Kod hatalı");
        // Clearing makes each code good for one sign-in only; sending the same code again is
        // refused as invalid.
        account->pendingCode.clear();
    }
    return ok(sessionReply(*account, true));
}

ScriptedReply FakeService::registerAccount(const RecordedRequest &request)
{
    const QJsonObject fields = body(request);
    const QString username = fields.value("username").toString();
    const QString email = fields.value("email").toString();
    const QString password = fields.value("password").toString();
    if (username.isEmpty() || email.isEmpty() || password.isEmpty())
        return refuse(422, "invalid", "Eksik bilgi");
    // Both names are checked against user names and e-mails alike, so a user name equal to another
    // account's e-mail counts as taken.
    if (accountByLogin(username) || accountByLogin(email))
        return refuse(409, "taken", "Bu kullanıcı adı veya e-posta kullanılıyor");
    QJsonObject reply = sessionReply(m_accounts.at(addAccount(username, email, password)), true);
    reply.insert("verify_email", m_verifyEmail);
    return ok(reply);
}

ScriptedReply FakeService::refresh(const RecordedRequest &request)
{
    const QString sent = body(request).value("refresh_token").toString();
    // An unknown or revoked refresh token maps to -1, which no account has.
    const auto account = m_accounts.find(m_refreshTokens.value(sent, -1));
    if (account == m_accounts.end())
        return refuse(401, "invalid_refresh", "Oturum süresi doldu");
    // With rotation the sent token is retired and a new one issued. Without rotation the same
    // token can be sent again, and the reply carries only a new user token.
    if (m_rotateRefresh)
        m_refreshTokens.remove(sent);
    return ok(sessionReply(account->second, m_rotateRefresh));
}

} // namespace zelto::testing
