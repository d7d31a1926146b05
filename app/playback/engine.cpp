/*
 * Engine keeps the playback state that its subclass reports through the protected setters, and
 * turns each real change into its group's signal until dispose. create builds a ZeltoEngine for
 * every kind. A zero-latency engine runs a one-second catch-up timer that tunes the rate against
 * the buffered lead. engineName and openExternal give display names and hand a stream to VLC.
 */
#include "playback/engine.h"

#include "playback/mpv/stream_url.h"
#include "playback/zelto_engine.h"
#include "settings/translations.h"
#include "support/async.h"
#include "support/clock.h"

#include <QFileInfo>
#include <QProcess>

namespace zelto {

std::unique_ptr<Engine> Engine::create(EngineKind kind, std::optional<bool> hw)
{
    EngineKind played = kind;
    if (kind == EngineKind::exo)
        played = EngineKind::zelto;
    else if (kind == EngineKind::exoZero)
        played = EngineKind::zeltoZero;
    // An explicit hw wins over both the preset and the setting.
    const bool hardware = hw.value_or(played != EngineKind::zeltoSoft && Settings::hwdec());
    return std::make_unique<ZeltoEngine>(played, hardware);
}

Engine::Engine(EngineKind kind, QObject *parent) : QObject(parent), m_kind(kind) {}

Engine::~Engine() = default;

bool Engine::zero() const
{
    return m_kind == EngineKind::zeltoZero || m_kind == EngineKind::exoZero;
}

QString Engine::name() const
{
    return engineName(m_kind);
}

QCoro::Task<void> Engine::playOrPause()
{
    // Decides from the playing flag at the time of the call.
    if (m_playing)
        co_await pause();
    else
        co_await play();
}

void Engine::dispose()
{
    // The flag goes up first, so setters called later still store values but emit nothing. The six
    // signals then lose all their receivers.
    m_disposed = true;
    m_catchUp.reset();
    m_onError = nullptr;
    for (void (Engine::*signal)() : {&Engine::changed, &Engine::positionChanged, &Engine::durationChanged,
                                     &Engine::bufferingChanged, &Engine::stateChanged, &Engine::tracksChanged})
        disconnect(this, signal, nullptr, nullptr);
}

template <typename T> void Engine::assign(T &field, T value, void (Engine::*signal)())
{
    // Equal values emit nothing, so reporting the same state again is free. The rate is compared
    // exactly, as a double.
    if (field == value)
        return;
    field = value;
    if (!m_disposed)
        emit(this->*signal)();
}

void Engine::setPosition(qint64 positionMs)
{
    assign(m_position, positionMs, &Engine::positionChanged);
}

void Engine::setDuration(qint64 durationMs)
{
    assign(m_duration, durationMs, &Engine::durationChanged);
}

void Engine::setBuffer(qint64 bufferMs)
{
    assign(m_buffer, bufferMs, &Engine::bufferingChanged);
}

void Engine::setBuffering(bool buffering)
{
    assign(m_buffering, buffering, &Engine::bufferingChanged);
}

void Engine::setPlaying(bool playing)
{
    assign(m_playing, playing, &Engine::stateChanged);
}

void Engine::setCompleted(bool completed)
{
    assign(m_completed, completed, &Engine::stateChanged);
}

void Engine::setStarted(bool started)
{
    assign(m_started, started, &Engine::stateChanged);
}

void Engine::setPlaybackRate(double rate)
{
    assign(m_rate, rate, &Engine::stateChanged);
}

void Engine::noteTracks()
{
    if (!m_disposed)
        emit tracksChanged();
}

void Engine::notify()
{
    if (!m_disposed)
        emit changed();
}

void Engine::reportError()
{
    if (m_disposed || !m_onError)
        return;
    // The handler runs from a copy, so it may replace or clear m_onError, or dispose the engine,
    // while it runs.
    const ErrorHandler handler = m_onError;
    handler(QStringLiteral("error"));
}

void Engine::restartCatchUp()
{
    // The old timer goes first in every case, so a non-zero or disposed engine ends up with none.
    m_catchUp.reset();
    if (!zero() || m_disposed)
        return;
    m_catchUp = makeTimer();
    m_catchUp->setSingleShot(false);
    connect(m_catchUp.get(), &Timer::timeout, this, &Engine::catchUpTick);
    // Repeats every second until the next restart or until dispose.
    m_catchUp->start(1000);
}

// Keeps a live stream near its edge with a gentle speed-up instead of seeks: faster above
// 2 s of lead, normal again below 0.7 s.
void Engine::catchUpTick()
{
    if (m_disposed || !m_playing)
        return;
    // For example, buffer 5000 ms and position 2500 ms give 2.5 s of lead, so a rate of 1.0 asks
    // for 1.08. At 0.5 s of lead and 1.08 it asks for 1.0, and between 0.7 and 2 s nothing
    // changes.
    const double lead = static_cast<double>(m_buffer - m_position) / 1000.0;
    // The rate check keeps a running speed-up from being requested again on every tick.
    if (lead > 2.0 && m_rate < 1.07) {
        fireAndForget(setRate(1.08));
        return;
    }
    if (lead < 0.7 && m_rate > 1.0)
        fireAndForget(setRate(1.0));
}

QString engineName(EngineKind kind)
{
    const QString zelto = QStringLiteral("ZeltoPlayer");
    const QString exo = QStringLiteral("ExoPlayer");
    switch (kind) {
    case EngineKind::zelto:
        return zelto;
    case EngineKind::zeltoSoft:
        return zelto + u' ' + L::t(QStringLiteral("eng_soft"));
    case EngineKind::zeltoCinema:
        return zelto + u' ' + L::t(QStringLiteral("eng_cinema"));
    case EngineKind::zeltoZero:
        return zelto + u' ' + L::t(QStringLiteral("eng_zero"));
    case EngineKind::exo:
        return exo;
    case EngineKind::exoZero:
        return exo + u' ' + L::t(QStringLiteral("eng_zero"));
    }
    // A value outside the enum gets the plain player name.
    return zelto;
}

ExternalPlayerProbe ExternalPlayerProbe::system()
{
    return {[](const QString &path) { return QFileInfo::exists(path); },
            [](const QString &program, const QStringList &arguments) {
                // QProcess::startDetached runs the player as a process of its own; the probe only
                // reports whether it started.
                return QProcess::startDetached(program, arguments);
            }};
}

QCoro::Task<bool> openExternal(QString url, QString title, ExternalPlayerProbe probe)
{
    // Only stream addresses go out: nothing the player could read as an option or a local file.
    if (!isStreamUrl(url))
        co_return false;
    static const QStringList players{QStringLiteral("C:\\Program Files\\VideoLAN\\VLC\\vlc.exe"),
                                     QStringLiteral("C:\\Program Files (x86)\\VideoLAN\\VLC\\vlc.exe")};
    // The Program Files path is tried before the x86 one. The first that exists gets the title as
    // --meta-title plus the address, and its start result is the answer.
    for (const QString &player : players) {
        if (probe.exists(player))
            co_return probe.startDetached(player, {QStringLiteral("--meta-title=") + title, url});
    }
    co_return false;
}

} // namespace zelto
