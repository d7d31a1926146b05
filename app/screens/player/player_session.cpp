#include "screens/player/player_session.h"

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

PlayerSession::PlayerSession(EngineFactory makeEngine, bool live, std::optional<qint64> start, QObject *parent)
    : QObject(parent), m_makeEngine(std::move(makeEngine)), m_live(live), m_start(start),
      m_resumeAt(live ? std::nullopt : start), m_slowTimer(makeTimer()), m_startOverTimer(makeTimer())
{
    m_slowTimer->setSingleShot(true);
    m_startOverTimer->setSingleShot(true);
    connect(m_slowTimer.get(), &Timer::timeout, this, &PlayerSession::slowTimeout);
    connect(m_startOverTimer.get(), &Timer::timeout, this, &PlayerSession::endStartOver);
}

PlayerSession::~PlayerSession()
{
    stopListening();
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

QString PlayerSession::engineName() const
{
    return zelto::engineName(m_kind);
}

void PlayerSession::start(AppState *app, EngineKind kind)
{
    m_app = app;
    m_started = true;
    m_engine = make(kind);
    m_kind = m_engine->kind();
    emit engineChanged();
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
    if (shown()) {
        m_error = false;
        m_slow = false;
        emit changed();
        setLoading();
    }
    m_slowTimer->start(slowAfterMs);
    // During a switch the new engine opens the last address asked for once it is made.
    if (!m_engine)
        co_return;
    const std::shared_ptr<Engine> engine = m_engine;
    const std::optional<qint64> at = m_resumeAt;
    const QPointer<PlayerSession> self(this);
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
    if (!self || m_closed || !shown() || engine->disposed()) {
        fireAndForget(engine->stop());
        co_return;
    }
    if (generation != m_generation)
        co_return;
    if (first && m_start) {
        m_startOverOffered = true;
        emit changed();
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
    m_error = true;
    emit changed();
    setLoading();
}

void PlayerSession::slowTimeout()
{
    if (!shown() || m_closed || !m_engine || m_engine->started() || m_error)
        return;
    m_slow = true;
    emit changed();
}

void PlayerSession::onEngine()
{
    Engine *engine = m_engine.get();
    if (!engine)
        return;
    if (m_closed) {
        if (engine->playing())
            fireAndForget(engine->stop());
        return;
    }
    const bool ownStream = m_engineGeneration == m_generation;
    if (engine->started() && ownStream)
        m_resumeAt.reset();
    if (engine->started() && ownStream && (m_slow || m_error) && shown()) {
        m_slow = false;
        m_error = false;
        emit changed();
    }
    setLoading();
    emit engineNotified();
}

// An engine that fails before its first picture hands over to another preset once, unless
// that one failed on this stream too; then the error panel shows.
void PlayerSession::failed(Engine *engine)
{
    if (engine != m_engine.get() || m_closed || !shown())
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
        m_error = true;
        emit changed();
        setLoading();
    }
}

// The old engine goes at once, so that nothing asked for meanwhile lands on it: a zap, "retry"
// or a return from the background only names the address, which the new engine opens. Only a
// newer switch or the close ends this one.
QCoro::Task<void> PlayerSession::swap(EngineKind kind, QString note)
{
    m_resumeAt = placeToKeep();
    const std::shared_ptr<Engine> old = std::exchange(m_engine, nullptr);
    const Switch ours = ++m_switch;
    m_kind = kind;
    ++m_generation;
    emit engineChanged();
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
    m_error = false;
    emit changed();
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
    m_startOverOffered = false;
    emit changed();
}

void PlayerSession::endStartOver()
{
    if (!shown() || !m_startOverOffered)
        return;
    m_startOverOffered = false;
    emit changed();
}

void PlayerSession::close()
{
    if (m_closed)
        return;
    m_closed = true;
    ++m_generation;
    m_slowTimer->stop();
    m_startOverTimer->stop();
    if (m_engine)
        fireAndForget(m_engine->stop());
}

void PlayerSession::dispose()
{
    close();
    m_disposed = true;
    stopListening();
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
