#include "state/app_state.h"

#include "engine/app_lifecycle.h"
#include "settings/preference_store.h"
#include "settings/secure_store.h"
#include "settings/translations.h"
#include "sources/cache/catalog_cache_file.h"
#include "support/async.h"
#include "support/clock.h"

#include <QLocale>
#include <QScopeGuard>
#include <QWebSocket>

namespace zelto {

namespace {

constexpr int syncIntervalMs = 300 * 1000;
constexpr qint64 syncSpacingMs = 60 * 1000;
constexpr qint64 tokenLifeMs = 50 * 60 * 1000;
constexpr int exitFlushBoundMs = 3000;
const QString refreshKey = QStringLiteral("refresh");

QString supportedLanguage(const QString &code)
{
    static const QStringList known{QStringLiteral("tr"), QStringLiteral("en"), QStringLiteral("de"),
                                   QStringLiteral("da")};
    return known.contains(code) ? code : QStringLiteral("en");
}

} // namespace

AppState::AppState(Platform platform, QObject *parent)
    : ShellStatePort(parent), m_api(std::make_shared<ZeltoApi>(std::move(platform.service))),
      m_secure(std::move(platform.secure)), m_prefs(std::move(platform.preferences)),
      m_deviceLanguage(std::move(platform.deviceLanguage))
{
    m_records.setStore(m_prefs);
}

AppState::~AppState()
{
    // The socket's end is no news any more: no reconnection is planned while going away.
    if (m_socket) {
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
    }
}

void AppState::notify()
{
    ++m_revision;
    refreshContinueModel();
    emit changed();
}

PreferenceStore &AppState::prefs() const
{
    if (!m_prefs)
        throw std::logic_error("preference store used before init");
    return *m_prefs;
}

SecureStorage &AppState::secure() const
{
    return *m_secure;
}

QCoro::Task<void> AppState::init()
{
    QPointer<AppState> self(this);
    m_api->onMaintenance = [self](const QString &title, const QString &message) {
        if (self)
            self->enterMaintenance(title, message);
    };
    if (!m_secure)
        m_secure = secureStore();
    if (!m_prefs)
        m_prefs = PreferenceStore::shared();
    m_records.setStore(m_prefs);

    const QString device = m_deviceLanguage.isEmpty() ? QLocale::system().name().section(u'_', 0, 0) : m_deviceLanguage;
    L::setLang(supportedLanguage(prefs().getString(QStringLiteral("lang")).value_or(device)));

    bool hasRefresh = false;
    try {
        const QList<Subscription> local = co_await localLinesStored();
        if (!self)
            co_return;
        m_localLines = local;
        hasRefresh = !(co_await secure().read(refreshKey)).value_or(QString()).isEmpty();
    } catch (const std::exception &failure) {
        // A desktop without a keyring: the app still starts, as on a device with nothing stored.
        qWarning().noquote() << "the secure store cannot be read; starting without what it holds:" << failure.what();
    }
    if (!self)
        co_return;
    if (!hasRefresh && prefs().getBool(QStringLiteral("guest")).value_or(false) && !m_localLines.isEmpty()) {
        startGuest();
        m_ready = true;
        notify();
        co_return;
    }
    if (hasRefresh) {
        const SessionTicket ticket = sessionTicket();
        bool refused = false;
        try {
            const bool refreshed = co_await refreshSession();
            if (refreshed && ticket.holds())
                co_await restoreProfile();
        } catch (const ApiException &failure) {
            refused = failure.status == 401;
        } catch (...) {
            // Without a network the stored token stays for the next start.
        }
        if (refused && ticket.holds())
            co_await secure().remove(refreshKey);
        if (!self)
            co_return;
    }
    m_ready = true;
    m_lastSync = monotonicMs();
    startSyncTimer();
    fireAndForget(rtConnect());
    notify();
    if (self)
        emit releaseCheckDue();
}

void AppState::startSyncTimer()
{
    m_syncTimer = makeTimer();
    connect(m_syncTimer.get(), &Timer::timeout, this, [this] { fireAndForget(sync()); });
    m_syncTimer->start(syncIntervalMs);
}

void AppState::apply(const Session &session)
{
    if (session.refreshToken && !session.refreshToken->isEmpty())
        fireAndForget(secure().write(refreshKey, *session.refreshToken));
    adoptSession(session);
}

void AppState::adoptSession(const Session &session)
{
    const QList<Subscription> before = m_session ? m_session->subscriptions : QList<Subscription>();
    m_session = session;
    dropCacheOfLinesGone(before);
    const QList<Subscription> usable = usableSubs();
    const qint64 storedId = prefs().getInt(QStringLiteral("sub")).value_or(0);
    const qint64 wantedId = m_sub ? m_sub->id : storedId;
    auto pick = [&](qint64 id) -> std::optional<Subscription> {
        for (const Subscription &line : usable)
            if (line.id == id)
                return line;
        return std::nullopt;
    };
    std::optional<Subscription> chosen = pick(wantedId);
    if (!chosen)
        chosen = pick(storedId);
    if (!chosen && !usable.isEmpty())
        chosen = usable.first();

    const bool same = m_catalog && m_sub && chosen && sameLine(*chosen, *m_sub);
    const std::optional<qint64> previousId = m_sub ? std::optional(m_sub->id) : std::nullopt;
    m_sub = chosen;
    if (!same) {
        replaceCatalog(chosen);
        if (chosen && chosen->isExt())
            fireAndForget(checkLine(*chosen));
    }
    const std::optional<qint64> chosenId = chosen ? std::optional(chosen->id) : std::nullopt;
    if (chosenId != previousId && m_profile)
        fireAndForget(loadData());
}

QCoro::Task<bool> AppState::refreshSession()
{
    // A rotating refresh token must not be spent twice: every caller joins the refresh under way,
    // unless it is one of an earlier session, whose outcome is no answer for this one.
    if (!m_refreshing || m_refreshing->isDone() || m_refreshingEpoch != m_sessionEpoch) {
        m_refreshingEpoch = m_sessionEpoch;
        m_refreshing.emplace(refreshOnce());
    }
    SharedTask<bool> shared = *m_refreshing;
    co_return co_await shared.get();
}

QCoro::Task<bool> AppState::refreshOnce()
{
    // During a sign-out the stored token is the leaving session's: it is not spent again.
    const SessionTicket ticket = sessionTicket();
    if (!ticket.holds())
        co_return false;
    const QString token = (co_await secure().read(refreshKey)).value_or(QString());
    if (!ticket.holds() || token.isEmpty())
        co_return false;
    const Session session = co_await service()->refresh(token);
    if (!ticket.holds())
        co_return false;
    // The next refresh reads the new token, so it must be stored before this one ends.
    if (session.refreshToken && *session.refreshToken != token)
        co_await secure().write(refreshKey, *session.refreshToken);
    if (!ticket.holds())
        co_return false;
    adoptSession(session);
    m_tokenAt = monotonicMs();
    co_return true;
}

QCoro::Task<void> AppState::onSignedIn(SessionTicket ticket)
{
    m_tokenAt = monotonicMs();
    m_lastSync = monotonicMs();
    startSyncTimer();
    co_await restoreProfile();
    if (!ticket.holds())
        co_return;
    fireAndForget(rtConnect());
    notify();
}

QCoro::Task<void> AppState::login(QString login, QString password, QString code)
{
    const SessionTicket ticket = sessionTicket();
    const Session session = co_await service()->login(login, password, code);
    // A sign-in or sign-out that came meanwhile makes this answer a stale one.
    if (ticket.holds())
        co_await beginSession(session, ticket);
}

QCoro::Task<bool> AppState::registerAccount(QJsonObject fields)
{
    const SessionTicket ticket = sessionTicket();
    const RegisterResult result = co_await service()->registerAccount(fields);
    if (ticket.holds())
        co_await beginSession(result.session, ticket);
    co_return result.verifyEmail;
}

QCoro::Task<void> AppState::beginSession(Session session, SessionTicket before)
{
    // A session without a refresh token must not live on with another account's token.
    if (!session.refreshToken || session.refreshToken->isEmpty())
        co_await secure().remove(refreshKey);
    if (!before.holds())
        co_return;
    ++m_sessionEpoch;
    apply(session);
    m_tokenAt = monotonicMs();
    // From here on the operation runs for the session it brought.
    const SessionTicket ticket = sessionTicket();
    co_await adoptLocalLines();
    if (ticket.holds())
        co_await onSignedIn(ticket);
}

QCoro::Task<std::optional<QString>> AppState::userToken()
{
    // Returned as a copy: co_return of a member of another type than the result moves from it.
    if (m_session && m_tokenAt && monotonicMs() - *m_tokenAt < tokenLifeMs)
        co_return std::optional<QString>(m_session->userToken);
    QPointer<AppState> self(this);
    try {
        co_await refreshSession();
    } catch (...) {
        // The held token is still the best answer; the next call reports the service's view.
    }
    if (self && m_session)
        co_return std::optional<QString>(m_session->userToken);
    co_return std::nullopt;
}

QCoro::Task<void> AppState::sync(bool force)
{
    if (m_guest || !m_session || (!force && m_lastSync && monotonicMs() - *m_lastSync < syncSpacingMs))
        co_return;
    m_lastSync = monotonicMs();
    const SessionTicket ticket = sessionTicket();
    bool refused = false;
    try {
        co_await doSync(ticket);
    } catch (const ApiException &failure) {
        refused = failure.status == 401;
    } catch (...) {
        // Tried again by the next tick.
    }
    // Only the refusal of this session's own refresh ends it; a later account's stays.
    if (refused && ticket.holds())
        co_await logout();
}

QCoro::Task<void> AppState::doSync(SessionTicket ticket)
{
    // Awaited apart from the condition: g++ 12 resumed this frame with a broken state when the
    // await stood in a condition beside a parameter of the coroutine.
    const bool refreshed = co_await refreshSession();
    if (!refreshed || !ticket.holds())
        co_return;
    notify();
    co_await flush();
    if (ticket.holds())
        co_await loadData();
}

QCoro::Task<void> AppState::logout()
{
    QPointer<AppState> self(this);
    // The session is over from here on: what it started stops at its next await, and what starts
    // while the sign-out runs belongs to no session (see SessionTicket).
    ++m_sessionEpoch;
    ++m_signOuts;
    const auto signedOut = qScopeGuard([self] {
        if (self)
            --self->m_signOuts;
    });
    if (m_guest) {
        m_guest = false;
        co_await prefs().setBool(QStringLiteral("guest"), false);
        if (!self)
            co_return;
    }
    rtClose();
    co_await flush();
    if (!self)
        co_return;
    co_await secure().remove(refreshKey);
    if (self && m_session)
        co_await secure().remove(profileTokenKey());
    if (!self)
        co_return;
    m_session.reset();
    m_sub.reset();
    replaceCatalog(std::nullopt);
    // The session's lines go with it, and so do their cached answers.
    CatalogCacheFile::removeAll();
    m_profile.reset();
    m_profileToken.reset();
    m_subPicked = false;
    m_profilesLoaded = false;
    m_profiles.clear();
    m_data = {};
    dropUnsent();
    notify();
}

void AppState::setLang(const QString &code)
{
    L::setLang(code);
    fireAndForget(prefs().setString(QStringLiteral("lang"), code));
    notify();
}

void AppState::followLifecycle(AppLifecycle *lifecycle)
{
    m_lifecycle = lifecycle;
    connect(lifecycle, &AppLifecycle::resumed, this, &AppState::onResumed);
    connect(lifecycle, &AppLifecycle::paused, this, &AppState::onPaused);
    QPointer<AppState> self(this);
    lifecycle->addExitHook([self]() -> QCoro::Task<void> {
        if (self)
            co_await self->exitFlush();
    });
}

AppLifecycle *AppState::lifecycle() const
{
    return m_lifecycle;
}

void AppState::onResumed()
{
    fireAndForget(sync());
    fireAndForget(rtConnect());
}

void AppState::onPaused()
{
    fireAndForget(flush());
    rtClose(true);
}

QCoro::Task<void> AppState::exitFlush()
{
    QPointer<AppState> self(this);
    try {
        co_await withTimeout(flush(), exitFlushBoundMs);
    } catch (...) {
        // The unsent keys are kept beside the local copy and go out at the next start.
    }
    if (self)
        co_await m_records.flush();
}

} // namespace zelto
