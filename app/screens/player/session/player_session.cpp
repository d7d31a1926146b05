#include "screens/player/session/player_session.h"

#include "screens/player/player_life.h"
#include "settings/settings.h"
#include "settings/translations.h"
#include "sources/catalog.h"
#include "state/app_state.h"
#include "support/async.h"
#include "support/clock.h"

namespace zelto {

namespace {

constexpr int engineNoteMs = 3000;
// A switch this close to the start reopens a film at its start.
constexpr qint64 keptFromMs = 2000;

} // namespace

PlayerSession::PlayerSession(PlayerLife &life, EngineFactory makeEngine, bool live, std::optional<qint64> start,
                             QObject *parent)
    : QObject(parent), m_life(life), m_makeEngine(std::move(makeEngine)), m_live(live), m_start(start),
      m_resumeAt(live ? std::nullopt : start), m_slowTimer(life.timer(this, [this] { slowTimeout(); })),
      m_startOverTimer(life.timer(this, [this] { endStartOver(); }))
{
    connect(&life, &PlayerLife::closing, this, &PlayerSession::close);
    // The names of the presets are translated.
    connect(L::instance(), &L::langChanged, this, &PlayerSession::engineNameChanged);
}

PlayerSession::~PlayerSession()
{
    stopListening();
}

bool PlayerSession::current(Generation generation) const
{
    return m_life.acting() && generation == m_generation;
}

bool PlayerSession::switching(Switch ours) const
{
    return m_life.acting() && ours == m_switch;
}

QString PlayerSession::engineName() const
{
    return zelto::engineName(m_kind);
}

QString PlayerSession::slowText() const
{
    return L::t(QStringLiteral("slow_stream"), {{QStringLiteral("a"), engineName()}});
}

QList<EngineKind> PlayerSession::otherEngineKinds() const
{
    QList<EngineKind> kinds;
    for (const EngineKind kind :
         {EngineKind::zelto, EngineKind::zeltoSoft, EngineKind::zeltoCinema, EngineKind::zeltoZero}) {
        if (kind != m_kind)
            kinds.append(kind);
    }
    return kinds;
}

QStringList PlayerSession::otherEngines() const
{
    QStringList names;
    for (const EngineKind kind : otherEngineKinds())
        names.append(zelto::engineName(kind));
    return names;
}

void PlayerSession::start(AppState *app, EngineKind kind)
{
    m_app = app;
    m_engine = make(kind);
    m_kind = m_engine->kind();
    emit engineChanged();
    emit engineNameChanged();
}

QCoro::Task<std::optional<QString>> PlayerSession::playable(QString url) const
{
    const std::shared_ptr<Catalog> catalog = m_app ? m_app->catalog() : nullptr;
    if (!catalog)
        co_return url;
    try {
        co_return co_await catalog->resolve(url);
    } catch (...) {
        co_return std::nullopt;
    }
}

std::shared_ptr<Engine> PlayerSession::make(EngineKind kind)
{
    std::shared_ptr<Engine> engine = m_makeEngine(kind);
    const QPointer<PlayerSession> self(this);
    Engine *made = engine.get();
    engine->setOnError([self, made](const QString &) {
        if (self)
            self->failed(made);
    });
    listenTo(made);
    return engine;
}

void PlayerSession::listenTo(Engine *engine)
{
    stopListening();
    m_engineConnections = {connect(engine, &Engine::changed, this, &PlayerSession::onEngine)};
}

void PlayerSession::stopListening()
{
    for (const auto &connection : std::as_const(m_engineConnections))
        disconnect(connection);
    m_engineConnections.clear();
}

QCoro::Task<void> PlayerSession::open(QString url)
{
    const Generation generation = ++m_generation;
    m_url = url;
    const bool first = std::exchange(m_firstOpen, false);
    if (m_life.shown()) {
        setError(false);
        setSlow(false);
        setLoading();
    }
    m_slowTimer->start(slowAfterMs);
    // During a switch the new engine opens the last address asked for once it is made.
    if (!m_engine)
        co_return;
    const std::shared_ptr<Engine> engine = m_engine;
    const std::optional<qint64> at = m_resumeAt;
    const QPointer<PlayerSession> self(this);
    const std::optional<QString> address = co_await playable(url);
    if (!self)
        co_return;
    if (!address) {
        if (current(generation))
            failOpen();
        co_return;
    }
    if (!current(generation))
        co_return;
    m_engineGeneration = generation;
    co_await engine->open(*address, at);
    if (!self || !m_life.acting() || engine->disposed()) {
        fireAndForget(engine->stop());
        co_return;
    }
    if (generation != m_generation)
        co_return;
    if (first && m_start) {
        setStartOverOffered(true);
        m_startOverTimer->start(startOverMs);
    }
    co_await engine->play();
}

// No address came for the stream: what the engine still shows belongs to the stream before,
// so it stops, and the failure holds until the next open.
void PlayerSession::failOpen()
{
    if (m_engine && m_engineGeneration != m_generation)
        fireAndForget(m_engine->stop());
    setError(true);
    setLoading();
}

void PlayerSession::slowTimeout()
{
    if (!m_life.acting() || !m_engine || m_engine->started() || m_error)
        return;
    setSlow(true);
}

void PlayerSession::onEngine()
{
    Engine *engine = m_engine.get();
    if (!engine)
        return;
    if (m_life.closed()) {
        if (engine->playing())
            fireAndForget(engine->stop());
        return;
    }
    const bool ownStream = m_engineGeneration == m_generation;
    if (engine->started() && ownStream) {
        m_resumeAt.reset();
        if (m_life.shown()) {
            setSlow(false);
            setError(false);
        }
    }
    setLoading();
    emit engineNotified();
}

// An engine that fails before its first picture hands over to another preset once, unless
// that one failed on this stream too; then the error panel shows.
void PlayerSession::failed(Engine *engine)
{
    if (engine != m_engine.get() || !m_life.acting())
        return;
    const EngineKind failedKind = engine->kind();
    m_failedKinds.insert(int(failedKind));
    const EngineKind next = failedKind == EngineKind::zelto ? EngineKind::zeltoSoft : EngineKind::zelto;
    if (Settings::autoFallback() && !m_failedKinds.contains(int(next))) {
        const L::Placeholders names{{QStringLiteral("a"), zelto::engineName(failedKind)},
                                    {QStringLiteral("b"), zelto::engineName(next)}};
        fireAndForget(swap(next, L::t(QStringLiteral("engine_switch"), names)));
        return;
    }
    if (!engine->started()) {
        setError(true);
        setLoading();
    }
}

// The old engine goes at once, so that nothing asked for meanwhile lands on it: a zap, "retry"
// or a return from the background only names the address, which the new engine opens. Only a
// newer switch or the close ends this one; a closed player switches no more.
QCoro::Task<void> PlayerSession::swap(EngineKind kind, QString note)
{
    if (!m_life.acting())
        co_return;
    m_resumeAt = placeToKeep();
    const std::shared_ptr<Engine> old = std::exchange(m_engine, nullptr);
    const Switch ours = ++m_switch;
    m_kind = kind;
    ++m_generation;
    emit engineChanged();
    emit engineNameChanged();
    setLoading();
    const QPointer<PlayerSession> self(this);
    if (old) {
        stopListening();
        old->setOnError(nullptr);
        co_await old->stop();
        old->dispose();
    }
    if (!self || !switching(ours))
        co_return;
    co_await sleepFor(swapPauseMs);
    if (!self || !switching(ours))
        co_return;
    m_engine = make(kind);
    emit engineChanged();
    setError(false);
    if (!note.isEmpty())
        emit this->note(note, engineNoteMs);
    co_await open(m_url);
}

// A film reopens where its engine is; an engine that has not got that far (a new one that failed
// before its picture) hands on the place carried from the open or switch before.
std::optional<qint64> PlayerSession::placeToKeep() const
{
    if (m_live)
        return std::nullopt;
    if (m_engine && m_engine->position() > keptFromMs)
        return m_engine->position();
    return m_resumeAt;
}

void PlayerSession::retry()
{
    m_failedKinds.clear();
    fireAndForget(open(m_url));
}

void PlayerSession::pickEngine(int index)
{
    const QList<EngineKind> kinds = otherEngineKinds();
    if (index < 0 || index >= kinds.size())
        return;
    m_failedKinds.clear();
    fireAndForget(swap(kinds.at(index)));
}

void PlayerSession::startOver()
{
    if (m_engine)
        fireAndForget(m_engine->seek(0));
    // Also for an engine that has not shown a picture yet and may hand over to another.
    m_resumeAt.reset();
    m_startOverTimer->stop();
    setStartOverOffered(false);
}

void PlayerSession::endStartOver()
{
    if (m_life.shown())
        setStartOverOffered(false);
}

// No open, switch or late step has effect any more (the life says so); the engine stops.
void PlayerSession::close()
{
    if (m_engine)
        fireAndForget(m_engine->stop());
}

void PlayerSession::dispose()
{
    stopListening();
}

void PlayerSession::setError(bool error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

void PlayerSession::setSlow(bool slow)
{
    if (slow == m_slow)
        return;
    m_slow = slow;
    emit slowChanged();
}

void PlayerSession::setStartOverOffered(bool offered)
{
    if (offered == m_startOverOffered)
        return;
    m_startOverOffered = offered;
    emit startOverOfferedChanged();
}

void PlayerSession::setLoading()
{
    const bool loading = !m_error && !(m_engine && !m_engine->buffering() && m_engine->started());
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

} // namespace zelto
