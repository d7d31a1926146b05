/*
 * Keeps one MAG portal session. auth finds a request address that answers the handshake and stores
 * it together with the token. call sends each API request through auth to that address, with the
 * headers of a MAG250 box. Callers that overlap in auth share one pending handshake in
 * m_authFuture, and a refused token is dropped and renewed at most once per call. After each
 * await, every coroutine checks through a QPointer that the object still exists, and raises
 * MagSourceClosed when it does not.
 */
#include "sources/mag/mag_portal.h"

#include "sources/catalog_error.h"
#include "sources/catalog_pattern.h"
#include "sources/json/provider_json.h"
#include "sources/mag/mag_replies.h"
#include "sources/mag/mag_source_closed.h"
#include "support/query_component.h"

#include <QPointer>
#include <QUrl>
#include <algorithm>

namespace zelto {

namespace {

const QByteArray userAgent = "Mozilla/5.0 (QtEmbedded; U; Linux; C) AppleWebKit/533.3 (KHTML, like Gecko) MAG200 "
                             "stbapp ver: 2 rev: 250 Safari/533.3";
const QString noAnswer = QStringLiteral("Portal yanıt vermedi");
constexpr int handshakeTimeoutMs = 20000;
constexpr int callTimeoutMs = 30000;

const MagPortal::Params handshakeQuery = {{"type", "stb"}, {"action", "handshake"}, {"token", ""}};
const MagPortal::Params profileQuery = {
    {"type", "stb"}, {"action", "get_profile"}, {"hd", "1"}, {"stb_type", "MAG250"}};

// True when any character is of the Unicode category Cc, such as a line feed, which would break
// the header it goes into.
bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString withoutTrailingSlashes(QString text)
{
    while (text.endsWith('/'))
        text.chop(1);
    return text;
}

QString chopSuffix(const QString &text, QStringView suffix)
{
    return text.endsWith(suffix) ? text.chopped(suffix.size()) : text;
}

// A 401 status and the portal's "Authorization failed" text in the body both count as a refused
// token, and attempt retries once on either.
bool refusesToken(const HttpResponse &answer)
{
    return answer.status == 401 || answer.body.contains("Authorization failed");
}

// Keys go in as written and only the values are percent-encoded; setQuery replaces any query the
// address already had. Example: handshakeQuery gives
// "type=stb&action=handshake&token=&JsHttpRequest=1-xml".
QUrl addressWithQuery(const QString &address, const MagPortal::Params &params)
{
    QStringList parts;
    for (const auto &[key, value] : params)
        parts.append(key + '=' + queryComponent(value));
    parts.append("JsHttpRequest=1-xml");
    QUrl url(address);
    url.setQuery(parts.join('&'));
    return url;
}

} // namespace

MagPortal::MagPortal(QString portal, QString mac, HttpTransport &client, QObject *parent)
    : QObject(parent), portal(std::move(portal)), mac(std::move(mac)), m_client(client)
{}

QStringList MagPortal::candidates() const
{
    const QString base =
        chopSuffix(chopSuffix(withoutTrailingSlashes(CatalogPattern::trim(portal)), u"/c"), u"/stalker_portal");
    return {base + "/portal.php", base + "/stalker_portal/server/load.php", base + "/server/load.php"};
}

HttpHeaders MagPortal::h() const
{
    return headersWith(m_token);
}

HttpHeaders MagPortal::headersWith(const std::optional<QString> &token) const
{
    if (hasControlCharacter(portal))
        throw CatalogError("portal address holds a control character");
    if (token && hasControlCharacter(*token))
        throw CatalogError("portal token holds a control character");
    // encodeURIComponent leaves only letters, digits and -_.!~*'() as they are.
    const QByteArray encodedMac = QUrl::toPercentEncoding(mac, "!*'()");
    // The MAC's colons are encoded, so "00:1A:79:00:00:01" goes out as
    // "mac=00%3A1A%3A79%3A00%3A00%3A01".
    HttpHeaders headers = {
        {"User-Agent", userAgent},
        {"X-User-Agent", "Model: MAG250; Link: WiFi"},
        {"Cookie", "mac=" + encodedMac + "; stb_lang=en; timezone=Europe%2FIstanbul"},
    };
    if (token)
        headers.append({"Authorization", "Bearer " + token->toUtf8()});
    headers.append({"Referer", withoutTrailingSlashes(portal).toUtf8() + '/'});
    return headers;
}

HttpRequest MagPortal::request(const QString &address, const Params &params, const std::optional<QString> &token,
                               int timeoutMs) const
{
    HttpRequest request;
    request.url = addressWithQuery(address, params);
    request.headers = headersWith(token);
    request.timeoutMs = timeoutMs;
    // Portals move; a redirect to another origin gets none of the box's credentials (the MAC's
    // cookie, the token, the referrer): the transport keeps them to the portal's own origin.
    request.redirects = RedirectPolicy::any;
    return request;
}

QCoro::Task<void> MagPortal::auth()
{
    // Both must be held, because tryAddress sets them together while attempt may drop only the
    // token after a refusal.
    if (m_token && m_endpoint)
        co_return;
    if (!m_authFuture)
        m_authFuture.emplace(handshake());
    QPointer<MagPortal> self(this);
    SharedTask<void> pending = *m_authFuture;
    std::exception_ptr failure;
    try {
        co_await pending.get();
    } catch (...) {
        failure = std::current_exception();
    }
    MagSourceClosed::ensureAlive(self);
    // The first caller back forgets the ended handshake, so the next request after a failure
    // runs a new one (also when the handshake failed before it ever waited).
    if (m_authFuture && m_authFuture->isDone())
        m_authFuture.reset();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> MagPortal::handshake()
{
    QPointer<MagPortal> self(this);
    // Once an endpoint is known, a renewal after a refused token repeats the handshake only there;
    // otherwise the candidates are tried in order until one of them gives a token.
    const QStringList addresses = m_endpoint ? QStringList{*m_endpoint} : candidates();
    std::optional<QString> lastFailure;
    for (const QString &address : addresses) {
        try {
            if (co_await tryAddress(address))
                co_return;
        } catch (const MagSourceClosed &) {
            // A closed source ends the search instead of moving on to the next address.
            throw;
        } catch (const std::exception &error) {
            lastFailure = QString::fromUtf8(error.what());
        }
        MagSourceClosed::ensureAlive(self);
    }
    // The error of the last address that threw is the one raised; when no address threw but none
    // gave a token, the fixed no-answer message is raised instead.
    throw CatalogError(lastFailure ? *lastFailure : noAnswer);
}

QCoro::Task<bool> MagPortal::tryAddress(QString address)
{
    QPointer<MagPortal> self(this);
    const HttpRequest handshakeRequest = request(address, handshakeQuery, std::nullopt, handshakeTimeoutMs);
    const HttpResponse answer = co_await m_client.send(handshakeRequest);
    MagSourceClosed::ensureAlive(self);
    const ProviderValue decoded = co_await ProviderJson::parseBody(answer.body);
    const QString token = co_await ProviderJson::readRows(decoded, &MagReplies::token);
    MagSourceClosed::ensureAlive(self);
    // A handshake answer without a token, or one whose "js" is not an object, moves handshake on
    // to the next address.
    if (token.isEmpty())
        co_return false;
    // The session is kept only once the profile request has gone through, so a failure here
    // leaves no endpoint and no token behind.
    const HttpRequest profileRequest = request(address, profileQuery, token, handshakeTimeoutMs);
    co_await m_client.send(profileRequest);
    MagSourceClosed::ensureAlive(self);
    m_endpoint = address;
    m_token = token;
    co_return true;
}

ProviderValue MagPortal::jsOf(const ProviderValue &answer)
{
    return answer.isObject() ? answer["js"] : ProviderValue();
}

QCoro::Task<ProviderValue> MagPortal::call(Params params)
{
    return attempt(std::move(params), false);
}

QCoro::Task<ProviderValue> MagPortal::attempt(Params params, bool retried)
{
    QPointer<MagPortal> self(this);
    co_await auth();
    MagSourceClosed::ensureAlive(self);
    // auth has just made sure that m_endpoint and m_token are held. The token sent is remembered
    // so that a refusal clears it only if no other call has renewed it in the meantime.
    const std::optional<QString> used = m_token;
    const HttpRequest apiRequest = request(*m_endpoint, params, used, callTimeoutMs);
    const HttpResponse answer = co_await m_client.send(apiRequest);
    MagSourceClosed::ensureAlive(self);
    if (!retried && refusesToken(answer)) {
        // A concurrent call may already have brought a fresh token; that one stays.
        if (m_token == used)
            m_token.reset();
        // With retried set to true, a second refusal is not retried again and goes on to the
        // status check, so each call runs the handshake again at most once.
        co_return co_await attempt(std::move(params), true);
    }
    if (answer.status != 200)
        throw CatalogError::httpStatus(answer.status);
    const ProviderValue decoded = co_await ProviderJson::parseBody(answer.body);
    // A decoded answer that is not an object gives a null value rather than an error.
    ProviderValue js = co_await ProviderJson::readRows(decoded, &MagPortal::jsOf);
    co_return js;
}

} // namespace zelto
