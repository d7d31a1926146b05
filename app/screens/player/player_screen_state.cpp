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
      m_session([](EngineKind kind) { return platform().makeEngine(kind); }, m_screen.live, m_screen.start),
      m_slot(std::move(slot)),
      m_controls([this] { return controlsMayHide(); }, [this] { return controlsMayTakeKeys(); }), m_zapping(m_screen),
      m_credits(m_screen), m_saveTimer(makeTimer())
{
    connect(m_saveTimer.get(), &Timer::timeout, this, &PlayerScreenState::persist);
    m_heatTimer = makeTimer();
    connect(m_heatTimer.get(), &Timer::timeout, this, [this] {
        if (m_heat)
            m_heat->flush();
    });
    connectParts();
    connect(L::instance(), &L::langChanged, this, &PlayerScreenState::changed);
    connect(Settings::instance(), &Settings::changedChanged, this, &PlayerScreenState::subtitleScaleChanged);
    connect(DesktopWindow::instance(), &DesktopWindow::fullChanged, this, &PlayerScreenState::fullScreenChanged);
}

void PlayerScreenState::connectParts()
{
    connect(&m_session, &PlayerSession::changed, this, &PlayerScreenState::changed);
    connect(&m_controls, &PlayerControlsState::changed, this, &PlayerScreenState::changed);
    connect(&m_keySeek, &KeySeek::changed, this, &PlayerScreenState::changed);
    connect(&m_zapping, &PlayerZapping::changed, this, &PlayerScreenState::changed);
    connect(&m_credits, &EndCredits::changed, this, &PlayerScreenState::changed);
    connect(&m_session, &PlayerSession::engineChanged, this, &PlayerScreenState::engineChanged);
    connect(&m_session, &PlayerSession::loadingChanged, this, &PlayerScreenState::loadingChanged);
    connect(&m_session, &PlayerSession::engineNotified, this, &PlayerScreenState::onEngine);
    connect(&m_session, &PlayerSession::note, this, &PlayerScreenState::notice);
    connect(&m_controls, &PlayerControlsState::keysWanted, this, &PlayerScreenState::keysToControls);
    connect(&m_controls, &PlayerControlsState::jumpWanted, this, &PlayerScreenState::jump);
    connect(&m_keySeek, &KeySeek::due, this, &PlayerScreenState::seekDue);
    connect(&m_zapping, &PlayerZapping::zapped, this, [this] {
        m_session.forgetFailures();
        poke();
    });
    connect(&m_zapping, &PlayerZapping::tune, this, [this](const QString &url) {
        if (!m_closed && mounted())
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

int PlayerScreenState::channelNumber() const
{
    return hasList() && channelIndex() >= 0 ? channelIndex() + 1 : 0;
}

bool PlayerScreenState::fullScreen() const
{
    return DesktopWindow::full();
}

QString PlayerScreenState::slowText() const
{
    return L::t(QStringLiteral("slow_stream"), {{QStringLiteral("a"), m_session.engineName()}});
}

void PlayerScreenState::setTrackMenu(QQmlComponent *trackMenu)
{
    m_trackMenu = trackMenu;
    emit viewsChanged();
}

void PlayerScreenState::setSettingsPanel(QQmlComponent *settingsPanel)
{
    m_settingsPanel = settingsPanel;
    emit viewsChanged();
}

void PlayerScreenState::start(QQuickItem *page)
{
    if (m_page || m_disposed || !page)
        return;
    m_page = page;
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
    poke(tvMode());
    if (m_slot) {
        m_slot->keep([this] { return title(); }, [this] { return !m_closed && engine() && engine()->playing(); });
        connect(m_slot.get(), &StreamSlot::taken, this, [this](qint64 screens) {
            if (mounted() && !m_closed)
                kicked(screens);
        });
    }
    if (!live() && m_screen.posKey)
        m_saveTimer->start(saveEveryMs);
    startHeat();
}

// Heat is reported for the address as the source keeps it, before a MAG portal resolves it.
void PlayerScreenState::startHeat()
{
    if (live() || !m_screen.posKey)
        return;
    m_heat = SeekHeat::of(*m_screen.posKey, m_screen.url, m_app, tvMode());
    if (!m_heat)
        return;
    connect(m_heat.get(), &SeekHeat::loaded, this, [this] {
        if (mounted())
            emit changed();
    });
    fireAndForget(m_heat->load());
    m_heatTimer->start(heatFlushEveryMs);
}

// After the session's own step on each notification of the engine while the player is open.
void PlayerScreenState::onEngine()
{
    Engine *engine = this->engine();
    if (m_heat)
        m_heat->tick(engine);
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
                    if (mounted() && !m_closed)
                        poke(tvMode());
                },
                Qt::QueuedConnection);
    }
    if (!engine->completed())
        m_completionHandled = false;
}

QCoro::Task<void> PlayerScreenState::showDialog(QQmlComponent *dialog, QVariantMap properties)
{
    Navigator *navigator = Navigator::of(m_page);
    if (!navigator || !dialog)
        co_return;
    co_await navigator->open(QVariant::fromValue(dialog), properties, Navigator::Layer::dialog);
}

QCoro::Task<void> PlayerScreenState::openTracks()
{
    m_menuOpen = true;
    m_controls.keep();
    emit changed();
    const std::shared_ptr<Engine> engine = m_session.sharedEngine();
    const QPointer<PlayerScreenState> self(this);
    const EngineTracks lists = co_await engine->tracks();
    if (!self)
        co_return;
    if (mounted()) {
        const QVariantMap properties{{QStringLiteral("engine"), QVariant::fromValue(engine.get())},
                                     {QStringLiteral("audio"), tracksForQml(lists.audio)},
                                     {QStringLiteral("subtitles"), tracksForQml(lists.subtitles)},
                                     {QStringLiteral("live"), live()}};
        co_await showDialog(m_trackMenu, properties);
        if (!self)
            co_return;
    }
    m_menuOpen = false;
    emit changed();
    if (mounted())
        poke(true);
}

// Applies what the viewer changed in the settings panel: a new preset, buffer size or
// hardware decoding needs a new engine; the subtitle size reaches the view by itself.
QCoro::Task<void> PlayerScreenState::changeSettings()
{
    m_menuOpen = true;
    m_controls.keep();
    emit changed();
    const auto before = std::tuple(Settings::engine(), Settings::buffer(), Settings::hwdec());
    const QPointer<PlayerScreenState> self(this);
    const QVariantMap properties{{QStringLiteral("live"), live()}};
    co_await showDialog(m_settingsPanel, properties);
    if (!self)
        co_return;
    m_menuOpen = false;
    emit changed();
    if (!mounted())
        co_return;
    if (before != std::tuple(Settings::engine(), Settings::buffer(), Settings::hwdec())) {
        m_session.forgetFailures();
        const QString note =
            L::t(QStringLiteral("engine_now"), {{QStringLiteral("a"), engineName(Settings::engine())}});
        fireAndForget(m_session.swap(Settings::engine(), note));
    }
    poke(true);
}

void PlayerScreenState::kicked(qint64 screens)
{
    const QPointer<Notices> notices = Notices::of(m_page);
    close();
    removePage();
    if (notices)
        notices->show(L::t(QStringLiteral("screen_taken"), {{QStringLiteral("n"), QString::number(screens)}}));
}

void PlayerScreenState::persist()
{
    const Engine *engine = this->engine();
    if (!m_app || !m_screen.posKey || !engine)
        return;
    const qint64 duration = engine->duration();
    const qint64 position = engine->position();
    if (duration > 0 && position > 5000)
        m_app->savePosition(*m_screen.posKey, position / 1000.0, duration / 1000.0);
}

void PlayerScreenState::onPaused()
{
    if (m_closed || !engine() || !engine()->playing())
        return;
    m_pausedByLifecycle = true;
    fireAndForget(engine()->pause());
}

// A live channel is opened afresh on return; a movie goes on where it was.
void PlayerScreenState::onResumed()
{
    if (m_closed || !m_pausedByLifecycle)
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
    const std::shared_ptr<Catalog> catalog = m_app ? m_app->catalog() : nullptr;
    const QString title = this->title();
    // No co_await inside a conditional expression: g++ 12 destroys its operand twice.
    const QString url = m_session.url();
    QString address = url;
    bool resolved = true;
    if (catalog) {
        try {
            address = co_await catalog->resolve(url);
        } catch (...) {
            resolved = false;
        }
    }
    bool started = false;
    if (resolved)
        started = co_await zelto::openExternal(address, title, platform().externalPlayer);
    if (!self || !mounted())
        co_return;
    if (started)
        leave();
    else
        notice(L::t(resolved ? QStringLiteral("external_none") : QStringLiteral("play_error")), Notices::defaultMs);
}

// Runs once. The gate waits for what it leaves behind: the engine stopped and disposed and
// the slot's release ended (see finishClosing).
void PlayerScreenState::close()
{
    if (m_closed)
        return;
    if (!live())
        persist();
    if (m_app)
        m_app->touch();
    m_closed = true;
    m_session.close();
    m_closeSignal = std::make_shared<CompletionSignal>();
    PlayerGate::setClosing(m_closeSignal);
    m_controls.stop();
    m_keySeek.cancel();
    m_zapping.stop();
    m_credits.stopCountdown();
    m_heatTimer->stop();
    if (m_heat)
        m_heat->flush();
    if (m_slot)
        m_release.emplace(m_slot->release());
    // A desktop has no system bars or orientation to give back; leaving full screen is all.
    fireAndForget(DesktopWindow::setFullScreen(false));
    emit changed();
}

void PlayerScreenState::removePage()
{
    if (Navigator *navigator = Navigator::of(m_page))
        navigator->closeFrom(m_page);
}

void PlayerScreenState::dispose()
{
    if (m_disposed)
        return;
    close();
    m_disposed = true;
    for (const auto &connection : std::as_const(m_appConnections))
        disconnect(connection);
    m_appConnections.clear();
    m_saveTimer->stop();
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
