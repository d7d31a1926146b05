/*
 * Tells the service which screen is playing for the entered profile on the current line: claim,
 * beat and release all go through slotCall and carry a random screen token kept in the
 * preferences. The file also fetches and adds vod heat for the signed-in user, and touch() defers
 * notify() to a later event loop turn.
 */
#include "state/app_state.h"

#include "settings/preference_store.h"
#include "support/async.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

namespace zelto {

namespace {

const QString screenTokenKey = QStringLiteral("scr_tok");

QString randomScreenToken()
{
    QByteArray bytes(12, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

QString AppState::screenToken()
{
    // A stored token is reused only if it is exactly 24 lower-case hex characters; otherwise 12
    // system-random bytes give a new 24-character one, whose storing is not awaited.
    static const QRegularExpression shape(QStringLiteral("^[a-f0-9]{24}$"));
    const std::optional<QString> stored = prefs().getString(screenTokenKey);
    if (stored && shape.match(*stored).hasMatch())
        return *stored;
    const QString token = randomScreenToken();
    fireAndForget(prefs().setString(screenTokenKey, token));
    return token;
}

bool AppState::slotsApply() const
{
    // Slot calls need a signed-in non-guest user, an entered profile's token and a current line.
    return !m_guest && m_profileToken && m_sub;
}

QCoro::Task<void> AppState::slotCall(QString op, QString title, bool force)
{
    if (!slotsApply())
        co_return;
    const SessionTicket ticket = sessionTicket();
    // The profile token, line and screen are read before the await, so the call reports the
    // profile and line current when it started.
    const QString profileToken = *m_profileToken;
    const qint64 lineId = m_sub->id;
    const QString screen = screenToken();
    const QString user = (co_await userToken()).value_or(QString());
    if (!ticket.holds())
        co_return;
    co_await service()->screen(user, profileToken, op, lineId, screen, title, force);
}

QCoro::Task<void> AppState::claimScreen(QString title, bool force)
{
    co_await slotCall(QStringLiteral("claim"), title, force);
}

QCoro::Task<void> AppState::beatScreen(QString title)
{
    co_await slotCall(QStringLiteral("beat"), title, false);
}

QCoro::Task<void> AppState::releaseScreen()
{
    try {
        co_await slotCall(QStringLiteral("release"), QString(), false);
    } catch (...) {
        // A release that cannot reach the service is dropped; the slot times out there.
    }
}

void AppState::touch()
{
    QPointer<AppState> self(this);
    // notify() runs on a later turn, and only if the state still exists.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->notify();
    });
}

QCoro::Task<std::optional<QJsonObject>> AppState::vodHeat(QString kind, qint64 id, QString host)
{
    const SessionTicket ticket = sessionTicket();
    const std::optional<QString> user = co_await userToken();
    if (!ticket.holds() || !user)
        co_return std::nullopt;
    co_return co_await service()->vodHeat(*user, kind, id, host);
}

void AppState::vodHeatAdd(QJsonObject body)
{
    // The values are passed as arguments rather than captured, so they live in the coroutine frame
    // after vodHeatAdd returns.
    fireAndForget([](AppState *state, SessionTicket ticket, QJsonObject body) -> QCoro::Task<void> {
        const std::optional<QString> user = co_await state->userToken();
        if (ticket.holds() && user)
            co_await state->service()->vodHeatAdd(*user, body);
    }(this, sessionTicket(), body));
}

} // namespace zelto
