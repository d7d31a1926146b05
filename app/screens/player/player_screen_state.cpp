#include "screens/player/player_screen_state.h"

#include "engine/app_lifecycle.h"
#include "playback/desktop_window.h"
#include "playback/zelto_engine.h"
#include "screens/player/player_gate.h"
#include "settings/settings.h"
#include "settings/translations.h"
#include "state/app_state.h"
#include "support/clock.h"
#include "support/completion_signal.h"
#include "ui/navigator/navigator.h"
#include "ui/root/app_scope.h"
#include "ui/tv/tv.h"
#include "ui/widgets/notices.h"

#include <QQuickWindow>

namespace zelto {

namespace {

constexpr int disposePauseMs = 300;

std::shared_ptr<Engine> libmpvEngine(EngineKind kind)
{
    // Deleted on a later turn: an engine can go while one of its own signals is delivered.
    return std::shared_ptr<Engine>(Engine::create(kind).release(), [](Engine *engine) { engine->deleteLater(); });
}

// The track menu reads each track's id, label and whether it is the selected one.
QVariantList tracksForQml(const QList<EngineTrack> &tracks)
{
    QVariantList list;
    for (const EngineTrack &track : tracks)
        list.append(QVariantMap{{QStringLiteral("id"), track.id},
                                {QStringLiteral("label"), track.label},
                                {QStringLiteral("selected"), track.selected}});
    return list;
}

PlayerScreenState::Platform &platform()
{
    static PlayerScreenState::Platform current{libmpvEngine};
    return current;
}

} // namespace

void PlayerScreenState::setPlatform(Platform replacement)
{
    platform() = std::move(replacement);
    if (!platform().makeEngine)
        platform().makeEngine = libmpvEngine;
}

PlayerScreenState::PlayerScreenState(PlayerScreen screen, std::unique_ptr<StreamSlot> slot, QObject *parent)
    : QObject(parent), m_screen(std::move(screen)),
      m_session(
          m_life, [](EngineKind kind) { return platform().makeEngine(kind); }, m_screen.live, m_screen.start),
      m_slot(std::move(slot)), m_controls(m_life, m_screen.live), m_keySeek(m_life), m_zapping(m_life, m_screen),
      m_credits(m_life, m_screen), m_progress(m_life, m_screen, m_session),
      m_keys(m_session, m_controls, m_keySeek, m_zapping, m_credits, m_dialogs)
{
    connectParts();
    connect(Settings::instance(), &Settings::changedChanged, this, &PlayerScreenState::subtitleScaleChanged);
    connect(DesktopWindow::instance(), &DesktopWindow::fullChanged, this, &PlayerScreenState::fullScreenChanged);
}

void PlayerScreenState::connectParts()
{
    connect(&m_session, &PlayerSession::engineNotified, this, &PlayerScreenState::onEngine);
    connect(&m_session, &PlayerSession::note, this, &PlayerScreenState::notice);
    connect(&m_controls, &PlayerControlsState::hideDue, this, &PlayerScreenState::hideWhenDue);
    connect(&m_controls, &PlayerControlsState::jumpWanted, this, &PlayerScreenState::jump);
    connect(&m_keySeek, &KeySeek::due, this, &PlayerScreenState::seekDue);
    connect(&m_zapping, &PlayerZapping::zapped, this, [this] {
        m_session.forgetFailures();
        m_controls.poke();
    });
    connect(&m_zapping, &PlayerZapping::tune, this, [this](const QString &url) {
        if (m_life.acting())
            fireAndForget(m_session.open(url));
    });
    connect(&m_zapping, &PlayerZapping::listShown, &m_controls, &PlayerControlsState::hide);
    connect(&m_credits, &EndCredits::countdownEnded, this, &PlayerScreenState::goNext);
}

PlayerScreenState::~PlayerScreenState()
{
    dispose();
}

double PlayerScreenState::subtitleScale() const
{
    return Settings::subScale();
}

bool PlayerScreenState::fullScreen() const
{
    return DesktopWindow::full();
}

void PlayerScreenState::start(QQuickItem *page)
{
    if (m_page || m_life.gone() || !page)
        return;
    m_page = page;
    m_life.show();
    connect(page, &QObject::destroyed, this, &PlayerScreenState::dispose);
    m_app = AppScope::read();
    if (m_app && m_app->lifecycle()) {
        AppLifecycle *lifecycle = m_app->lifecycle();
        m_appConnections = {connect(lifecycle, &AppLifecycle::paused, this, &PlayerScreenState::onPaused),
                            connect(lifecycle, &AppLifecycle::hidden, this, &PlayerScreenState::onPaused),
                            connect(lifecycle, &AppLifecycle::resumed, this, &PlayerScreenState::onResumed)};
    }
    fireAndForget(DesktopWindow::setFullScreen(true));
    m_session.start(m_app, Settings::engine());
    fireAndForget(m_session.open(m_screen.url));
    m_controls.poke(tvMode());
    if (m_slot) {
        m_slot->keep([this] { return m_zapping.title(); },
                     [this] { return m_life.acting() && engine() && engine()->playing(); });
        connect(m_slot.get(), &StreamSlot::taken, this, [this](qint64 screens) {
            if (m_life.acting())
                kicked(screens);
        });
    }
    m_progress.start(m_app);
}

// After the session's own step on each notification of the engine while the player is open.
void PlayerScreenState::onEngine()
{
    Engine *engine = this->engine();
    m_progress.follow();
    if (!live())
        m_credits.follow(*engine, m_app);
    if (engine->completed() && !m_completionHandled) {
        m_completionHandled = true;
        if (hasNext() && !live() && Settings::autoNext())
            m_credits.startCountdown();
        else if (!live())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_life.acting())
                        m_controls.poke(tvMode());
                },
                Qt::QueuedConnection);
    }
    if (!engine->completed())
        m_completionHandled = false;
}

QCoro::Task<void> PlayerScreenState::openTracks()
{
    m_dialogs.begin();
    m_controls.keep();
    const std::shared_ptr<Engine> engine = m_session.sharedEngine();
    const QPointer<PlayerScreenState> self(this);
    const EngineTracks lists = co_await engine->tracks();
    if (!self)
        co_return;
    if (!mounted())
        co_return m_dialogs.end();
    const QVariantMap properties{{QStringLiteral("engine"), QVariant::fromValue(engine.get())},
                                 {QStringLiteral("audio"), tracksForQml(lists.audio)},
                                 {QStringLiteral("subtitles"), tracksForQml(lists.subtitles)},
                                 {QStringLiteral("live"), live()}};
    co_await m_dialogs.show(m_page, m_dialogs.trackMenu(), properties);
    if (self && mounted())
        m_controls.poke(true);
}

// Applies what the viewer changed in the settings panel: a new preset, buffer size or
// hardware decoding needs a new engine; the subtitle size reaches the view by itself.
QCoro::Task<void> PlayerScreenState::changeSettings()
{
    m_controls.keep();
    const auto before = std::tuple(Settings::engine(), Settings::buffer(), Settings::hwdec());
    const QPointer<PlayerScreenState> self(this);
    const QVariantMap properties{{QStringLiteral("live"), live()}};
    co_await m_dialogs.show(m_page, m_dialogs.settingsPanel(), properties);
    if (!self || !mounted())
        co_return;
    if (before != std::tuple(Settings::engine(), Settings::buffer(), Settings::hwdec())) {
        m_session.forgetFailures();
        const QString note =
            L::t(QStringLiteral("engine_now"), {{QStringLiteral("a"), engineName(Settings::engine())}});
        fireAndForget(m_session.swap(Settings::engine(), note));
    }
    m_controls.poke(true);
}

void PlayerScreenState::kicked(qint64 screens)
{
    const QPointer<Notices> notices = Notices::of(m_page);
    close();
    removePage();
    if (notices)
        notices->show(L::t(QStringLiteral("screen_taken"), {{QStringLiteral("n"), QString::number(screens)}}));
}

void PlayerScreenState::onPaused()
{
    if (m_life.closed() || !engine() || !engine()->playing())
        return;
    m_pausedByLifecycle = true;
    fireAndForget(engine()->pause());
}

// A live channel is opened afresh on return; a movie goes on where it was.
void PlayerScreenState::onResumed()
{
    if (m_life.closed() || !m_pausedByLifecycle)
        return;
    m_pausedByLifecycle = false;
    if (live())
        fireAndForget(m_session.open(m_session.url()));
    else if (engine())
        fireAndForget(engine()->play());
}

// The outside player gets the playable address: a MAG portal's link is made for this play.
// A link that never comes is a stream that does not open, not a missing outside player.
QCoro::Task<void> PlayerScreenState::startOutsidePlayer()
{
    const QPointer<PlayerScreenState> self(this);
    const QString title = m_zapping.title();
    const std::optional<QString> address = co_await m_session.playable(m_session.url());
    bool started = false;
    if (self && address)
        started = co_await zelto::openExternal(*address, title, platform().externalPlayer);
    if (!self || !mounted())
        co_return;
    if (started)
        leave();
    else
        notice(L::t(address ? QStringLiteral("external_none") : QStringLiteral("play_error")), Notices::defaultMs);
}

// Runs once: every part's timers stop and each part ends its work (PlayerLife::closing: the
// position saved, the heat reported, the engine stopped), then the slot goes back. The gate
// waits for what this leaves behind (see finishClosing).
void PlayerScreenState::close()
{
    if (!m_life.close())
        return;
    if (m_app)
        m_app->touch();
    m_closeSignal = std::make_shared<CompletionSignal>();
    PlayerGate::setClosing(m_closeSignal);
    if (m_slot)
        m_release.emplace(m_slot->release());
    // A desktop has no system bars or orientation to give back; leaving full screen is all.
    fireAndForget(DesktopWindow::setFullScreen(false));
}

void PlayerScreenState::removePage()
{
    if (Navigator *navigator = Navigator::of(m_page))
        navigator->closeFrom(m_page);
}

void PlayerScreenState::dispose()
{
    if (m_life.gone())
        return;
    close();
    m_life.end();
    for (const auto &connection : std::as_const(m_appConnections))
        disconnect(connection);
    m_appConnections.clear();
    m_session.dispose();
    fireAndForget(finishClosing(m_session.sharedEngine(), m_release, m_closeSignal));
}

// Holds the engine and the release, never the screen, which may be gone by then.
QCoro::Task<void> PlayerScreenState::finishClosing(std::shared_ptr<Engine> engine,
                                                   std::optional<SharedTask<void>> release,
                                                   std::shared_ptr<CompletionSignal> closed)
{
    if (engine) {
        try {
            co_await engine->stop();
        } catch (...) {
        }
        engine->dispose();
    }
    co_await sleepFor(disposePauseMs);
    if (release)
        co_await StreamSlot::awaitRelease(*release);
    closed->fire();
}

void PlayerScreenState::notice(const QString &text, int ms)
{
    if (Notices *notices = Notices::of(m_page))
        notices->show(text, ms);
}

} // namespace zelto
