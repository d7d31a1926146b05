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

constexpr int engineNoteMs = 3000;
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

template <typename Fired> std::unique_ptr<Timer> PlayerScreenState::timerFor(bool singleShot, Fired fired)
{
    auto timer = makeTimer();
    timer->setSingleShot(singleShot);
    connect(timer.get(), &Timer::timeout, this, fired);
    return timer;
}

void PlayerScreenState::setPlatform(Platform replacement)
{
    platform() = std::move(replacement);
    if (!platform().makeEngine)
        platform().makeEngine = libmpvEngine;
}

PlayerScreenState::PlayerScreenState(PlayerScreen screen, std::unique_ptr<StreamSlot> slot, QObject *parent)
    : QObject(parent), m_screen(std::move(screen)), m_slot(std::move(slot)), m_title(m_screen.title),
      m_channels(m_screen.channels.value_or(QList<Item>{})), m_resumeAt(m_screen.start)
{
    if (m_screen.index >= 0 && m_screen.index < m_channels.size()) {
        m_channelIndex = m_screen.index;
        m_currentId = m_channels.at(m_channelIndex).id;
    }
    m_saveTimer = timerFor(false, &PlayerScreenState::persist);
    m_hideTimer = timerFor(true, &PlayerScreenState::hideTimeout);
    m_seekTimer = timerFor(true, &PlayerScreenState::seekTimeout);
    m_slowTimer = timerFor(true, &PlayerScreenState::slowTimeout);
    m_zapTimer = timerFor(true, &PlayerScreenState::zapTimeout);
    m_countdownTimer = timerFor(false, &PlayerScreenState::countdownTick);
    m_focusTimer = timerFor(true, &PlayerScreenState::focusControls);
    m_startOverTimer = timerFor(true, &PlayerScreenState::endStartOver);
    m_tapTimer = timerFor(true, &PlayerScreenState::toggleControls);
    m_heatTimer = timerFor(false, [this] {
        if (m_heat)
            m_heat->flush();
    });
    connect(L::instance(), &L::langChanged, this, &PlayerScreenState::changed);
    connect(Settings::instance(), &Settings::changedChanged, this, &PlayerScreenState::subtitleScaleChanged);
    connect(DesktopWindow::instance(), &DesktopWindow::fullChanged, this, &PlayerScreenState::fullScreenChanged);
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
    return hasList() && m_channelIndex >= 0 ? m_channelIndex + 1 : 0;
}

bool PlayerScreenState::fullScreen() const
{
    return DesktopWindow::full();
}

QString PlayerScreenState::slowText() const
{
    const QString engineName = m_engine ? m_engine->name() : QString();
    return L::t(QStringLiteral("slow_stream"), {{QStringLiteral("a"), engineName}});
}

QList<EngineKind> PlayerScreenState::otherEngineKinds() const
{
    QList<EngineKind> kinds;
    for (const EngineKind kind :
         {EngineKind::zelto, EngineKind::zeltoSoft, EngineKind::zeltoCinema, EngineKind::zeltoZero}) {
        if (!m_engine || kind != m_engine->kind())
            kinds.append(kind);
    }
    return kinds;
}

QStringList PlayerScreenState::otherEngines() const
{
    QStringList names;
    for (const EngineKind kind : otherEngineKinds())
        names.append(engineName(kind));
    return names;
}

void PlayerScreenState::setFocusNode(const QString &name, QQuickItem *node)
{
    m_focusNodes.insert(name, node);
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
    m_engine = make(Settings::engine());
    emit engineChanged();
    fireAndForget(open(m_screen.url));
    poke(tvMode());
    if (m_slot) {
        m_slot->keep([this] { return m_title; }, [this] { return !m_closed && m_engine && m_engine->playing(); });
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

std::shared_ptr<Engine> PlayerScreenState::make(EngineKind kind)
{
    std::shared_ptr<Engine> engine = platform().makeEngine(kind);
    const QPointer<PlayerScreenState> self(this);
    Engine *made = engine.get();
    engine->setOnError([self, made](const QString &) {
        if (self)
            self->failed(made);
    });
    listenTo(made);
    return engine;
}

void PlayerScreenState::listenTo(Engine *engine)
{
    stopListening();
    m_engineConnections = {connect(engine, &Engine::changed, this, &PlayerScreenState::onEngine)};
}

void PlayerScreenState::stopListening()
{
    for (const auto &connection : std::as_const(m_engineConnections))
        disconnect(connection);
    m_engineConnections.clear();
}

QCoro::Task<void> PlayerScreenState::open(QString url, std::optional<qint64> at)
{
    const Generation generation = ++m_generation;
    m_url = url;
    const bool first = std::exchange(m_firstOpen, false);
    // A fallback, "retry" or another preset before the first picture keeps the viewer's place.
    if (!at)
        at = m_resumeAt;
    if (mounted()) {
        m_error = false;
        m_slow = false;
        emit changed();
        setLoading();
    }
    m_slowTimer->start(slowAfterMs);
    const std::shared_ptr<Engine> engine = m_engine;
    const QPointer<PlayerScreenState> self(this);
    QString playable = url;
    if (const std::shared_ptr<Catalog> catalog = m_app ? m_app->catalog() : nullptr) {
        bool resolved = true;
        try {
            playable = co_await catalog->resolve(url);
        } catch (...) {
            resolved = false;
        }
        if (!self)
            co_return;
        if (!resolved) {
            if (current(generation))
                failOpen();
            co_return;
        }
    }
    if (!current(generation))
        co_return;
    m_engineGeneration = generation;
    co_await engine->open(playable, at);
    if (!self || m_closed || !mounted() || engine->disposed()) {
        fireAndForget(engine->stop());
        co_return;
    }
    if (generation != m_generation)
        co_return;
    if (first && m_screen.start) {
        m_startOverOffered = true;
        emit changed();
        m_startOverTimer->start(startOverMs);
    }
    co_await engine->play();
}

// No address came for the stream: what the engine still shows belongs to the stream before,
// so it stops, and the failure holds until the next open.
void PlayerScreenState::failOpen()
{
    if (m_engine && m_engineGeneration != m_generation)
        fireAndForget(m_engine->stop());
    m_error = true;
    emit changed();
    setLoading();
}

void PlayerScreenState::slowTimeout()
{
    if (!mounted() || m_closed || !m_engine || m_engine->started() || m_error)
        return;
    m_slow = true;
    emit changed();
}

void PlayerScreenState::onEngine()
{
    Engine *engine = m_engine.get();
    if (!engine)
        return;
    if (m_closed) {
        if (engine->playing())
            fireAndForget(engine->stop());
        return;
    }
    if (m_heat)
        m_heat->tick(engine);
    if (!live())
        checkCredits();
    if (engine->completed() && !m_completionHandled) {
        m_completionHandled = true;
        if (hasNext() && !live() && Settings::autoNext())
            startCountdown();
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
    const bool ownStream = m_engineGeneration == m_generation;
    if (engine->started() && ownStream)
        m_resumeAt.reset();
    if (engine->started() && ownStream && (m_slow || m_error) && mounted()) {
        m_slow = false;
        m_error = false;
        emit changed();
    }
    setLoading();
}

// An engine that fails before its first picture hands over to another preset once, unless
// that one failed on this stream too; then the error panel shows.
void PlayerScreenState::failed(Engine *engine)
{
    if (engine != m_engine.get() || m_closed || !mounted())
        return;
    const EngineKind failedKind = engine->kind();
    m_failedKinds.insert(int(failedKind));
    const EngineKind next = failedKind == EngineKind::zelto ? EngineKind::zeltoSoft : EngineKind::zelto;
    if (Settings::autoFallback() && !m_failedKinds.contains(int(next))) {
        const L::Placeholders names{{QStringLiteral("a"), engineName(failedKind)},
                                    {QStringLiteral("b"), engineName(next)}};
        fireAndForget(swap(next, L::t(QStringLiteral("engine_switch"), names)));
        return;
    }
    if (!engine->started()) {
        m_error = true;
        emit changed();
        setLoading();
    }
}

QCoro::Task<void> PlayerScreenState::swap(EngineKind kind, QString note)
{
    const std::shared_ptr<Engine> old = m_engine;
    std::optional<qint64> at;
    if (!live() && old->position() > 2000)
        at = old->position();
    stopListening();
    old->setOnError(nullptr);
    const Generation generation = ++m_generation;
    const QPointer<PlayerScreenState> self(this);
    co_await old->stop();
    old->dispose();
    if (!self || !current(generation))
        co_return;
    co_await sleepFor(swapPauseMs);
    if (!self || !current(generation))
        co_return;
    m_engine = make(kind);
    emit engineChanged();
    m_error = false;
    emit changed();
    if (!note.isEmpty())
        notice(note, engineNoteMs);
    co_await open(m_url, at);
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
    m_hideTimer->stop();
    emit changed();
    const std::shared_ptr<Engine> engine = m_engine;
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
    m_hideTimer->stop();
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
        m_failedKinds.clear();
        const QString note =
            L::t(QStringLiteral("engine_now"), {{QStringLiteral("a"), engineName(Settings::engine())}});
        fireAndForget(swap(Settings::engine(), note));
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
    if (!m_app || !m_screen.posKey || !m_engine)
        return;
    const qint64 duration = m_engine->duration();
    const qint64 position = m_engine->position();
    if (duration > 0 && position > 5000)
        m_app->savePosition(*m_screen.posKey, position / 1000.0, duration / 1000.0);
}

void PlayerScreenState::onPaused()
{
    if (m_closed || !m_engine || !m_engine->playing())
        return;
    m_pausedByLifecycle = true;
    fireAndForget(m_engine->pause());
}

// A live channel is opened afresh on return; a movie goes on where it was.
void PlayerScreenState::onResumed()
{
    if (m_closed || !m_pausedByLifecycle)
        return;
    m_pausedByLifecycle = false;
    if (live())
        fireAndForget(open(m_url));
    else
        fireAndForget(m_engine->play());
}

// The outside player gets the playable address: a MAG portal's link is made for this play.
// A link that never comes is a stream that does not open, not a missing outside player.
QCoro::Task<void> PlayerScreenState::startOutsidePlayer()
{
    const QPointer<PlayerScreenState> self(this);
    const std::shared_ptr<Catalog> catalog = m_app ? m_app->catalog() : nullptr;
    const QString title = m_title;
    // No co_await inside a conditional expression: g++ 12 destroys its operand twice.
    QString address = m_url;
    bool resolved = true;
    if (catalog) {
        try {
            address = co_await catalog->resolve(m_url);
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
    ++m_generation;
    m_closeSignal = std::make_shared<CompletionSignal>();
    PlayerGate::setClosing(m_closeSignal);
    for (Timer *timer : {m_hideTimer.get(), m_slowTimer.get(), m_zapTimer.get(), m_seekTimer.get(),
                         m_countdownTimer.get(), m_focusTimer.get(), m_startOverTimer.get(), m_heatTimer.get()})
        timer->stop();
    if (m_heat)
        m_heat->flush();
    m_pendingSeek.reset();
    m_countdown = 0;
    if (m_slot)
        m_release.emplace(m_slot->release());
    if (m_engine)
        fireAndForget(m_engine->stop());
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
    m_focusNodes.clear();
    stopListening();
    fireAndForget(finishClosing(m_engine, m_release, m_closeSignal));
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

void PlayerScreenState::setLoading()
{
    const bool loading = !m_error && !(m_engine && !m_engine->buffering() && m_engine->started());
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void PlayerScreenState::focus(const QString &name)
{
    // While the error panel shows, the keys stay with it.
    QQuickItem *node = focusNode(m_error ? QStringLiteral("error") : name);
    if (QQuickItem *target = node ? node : focusNode(QStringLiteral("player")))
        target->forceActiveFocus(Qt::OtherFocusReason);
}

void PlayerScreenState::focusLater(std::function<QString()> name)
{
    QMetaObject::invokeMethod(
        this,
        [this, name = std::move(name)] {
            const QString target = name();
            if (mounted() && !target.isEmpty())
                focus(target);
        },
        Qt::QueuedConnection);
}

} // namespace zelto
