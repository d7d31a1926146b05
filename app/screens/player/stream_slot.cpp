/*
 * Keeps one stream slot on the service for a playback: a timer beats it with the title while the
 * player reports playing, and a busy answer or a matching kick event from the app state becomes
 * taken. release gives the slot back through the app state once, and every later caller gets that
 * same task; after it the slot no longer beats, listens or reports.
 */
#include "screens/player/stream_slot.h"

#include "service/records/screen_busy.h"
#include "state/app_state.h"
#include "support/clock.h"

namespace zelto {

namespace {

// The guarded pointer lets a release that runs after the app state is gone end without doing
// anything.
QCoro::Task<void> giveBack(QPointer<AppState> app)
{
    if (app)
        co_await app->releaseScreen();
}

} // namespace

StreamSlot::StreamSlot(AppState *app, QObject *parent) : QObject(parent), m_app(app), m_beatTimer(makeTimer())
{
    // Each tick starts one beat; beat itself checks whether the slot is still kept and playing.
    connect(m_beatTimer.get(), &Timer::timeout, this, [this] { fireAndForget(beat()); });
}

StreamSlot::~StreamSlot()
{
    release();
}

void StreamSlot::keep(std::function<QString()> title, std::function<bool()> playing)
{
    // Once released, a slot is never kept again.
    if (m_release)
        return;
    m_title = std::move(title);
    m_playing = std::move(playing);
    m_beatTimer->start(beatEveryMs);
    if (m_app)
        m_events = connect(m_app, &AppState::event, this, &StreamSlot::onEvent);
}

SharedTask<void> StreamSlot::release()
{
    // The first call stops beating and listening before it starts the give-back, so no heartbeat
    // or kick is handled after release.
    if (!m_release) {
        m_beatTimer->stop();
        disconnect(m_events);
        m_release.emplace(giveBack(m_app));
        fireAndForget(m_release->get());
    }
    return *m_release;
}

QCoro::Task<void> StreamSlot::awaitRelease(SharedTask<void> release)
{
    try {
        co_await withTimeout(release.get(), releaseWaitMs);
    } catch (...) {
        // A release that fails or hangs is dropped; the service lets the slot expire.
    }
}

QCoro::Task<void> StreamSlot::beat()
{
    const QPointer<AppState> app = m_app;
    if (!app || m_release || !m_playing || !m_playing())
        co_return;
    const QPointer<StreamSlot> self(this);
    std::optional<qint64> refusedScreens;
    try {
        co_await app->beatScreen(m_title());
    } catch (const ScreenBusy &busy) {
        refusedScreens = busy.screens;
    } catch (...) {
        // A heartbeat that does not arrive keeps the slot until the service drops it.
    }
    // The slot may have been destroyed or released while the heartbeat was awaited.
    if (self && refusedScreens && !m_release)
        emit taken(*refusedScreens);
}

// Another device of the line took this device's slot.
void StreamSlot::onEvent(const QString &type, const QJsonObject &data)
{
    if (type != QLatin1String("screen_kick") || !m_app || m_release)
        return;
    // Only a kick that names this device's screen token counts; without a subscription the count
    // falls back to 1.
    if (data.value(QStringLiteral("token")).toVariant().toString() != m_app->screenToken())
        return;
    emit taken(m_app->sub() ? m_app->sub()->screens : 1);
}

} // namespace zelto
