#pragma once

#include "settings/settings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

class MpvPlayer;
class Timer;

// One audio or subtitle track; id "off" is the entry that turns subtitles off.
struct EngineTrack {
    QString id;
    QString label;
    bool selected = false;
    bool operator==(const EngineTrack &) const = default;
};

struct EngineTracks {
    QList<EngineTrack> audio;
    QList<EngineTrack> subtitles;
};

// The playback contract the player screen, its views and the multi-view screen program
// against: an observable state and the operations. Durations and positions are in milliseconds.
// changed() follows every state change; each property also has a signal of its own group, so
// that a position every frame does not re-evaluate what reads the duration or the state.
// Nothing is signalled after dispose.
class Engine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an engine is made by the screen that plays")
    Q_MOC_INCLUDE("playback/mpv/mpv_player.h")
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(qint64 buffer READ buffer NOTIFY bufferingChanged)
    Q_PROPERTY(bool buffering READ buffering NOTIFY bufferingChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY stateChanged)
    Q_PROPERTY(bool completed READ completed NOTIFY stateChanged)
    Q_PROPERTY(bool started READ started NOTIFY stateChanged)
    Q_PROPERTY(double rate READ rate NOTIFY stateChanged)
    Q_PROPERTY(bool disposed READ disposed NOTIFY stateChanged)
    Q_PROPERTY(bool zero READ zero CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    // What a video view draws; none after dispose.
    Q_PROPERTY(zelto::MpvPlayer *player READ player NOTIFY stateChanged)

public:
    using ErrorHandler = std::function<void(const QString &reason)>;

    // exo plays as zelto and exoZero as zeltoZero. Without hw, hardware decoding is off for
    // zeltoSoft and follows the setting otherwise.
    static std::unique_ptr<Engine> create(EngineKind kind, std::optional<bool> hw = std::nullopt);

    ~Engine() override;

    EngineKind kind() const { return m_kind; }
    bool zero() const;
    QString name() const;

    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    qint64 buffer() const { return m_buffer; }
    bool playing() const { return m_playing; }
    bool buffering() const { return m_buffering; }
    bool completed() const { return m_completed; }
    bool started() const { return m_started; }
    double rate() const { return m_rate; }
    bool disposed() const { return m_disposed; }
    // The player a video view draws; none for an engine without a picture and after dispose.
    virtual MpvPlayer *player() const { return nullptr; }

    // Set by the owning screen; called with "error" when a stream fails before its first position.
    void setOnError(ErrorHandler handler) { m_onError = std::move(handler); }

    QCoro::Task<void> playOrPause();

    // Completes when the media is open, paused.
    virtual QCoro::Task<void> open(QString url, std::optional<qint64> startMs = std::nullopt) = 0;
    virtual QCoro::Task<void> play() = 0;
    virtual QCoro::Task<void> pause() = 0;
    // Completes when stopped; never fails.
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<void> seek(qint64 positionMs) = 0;
    virtual QCoro::Task<void> setRate(double rate) = 0;
    virtual QCoro::Task<void> mute(bool muted) = 0;
    virtual QCoro::Task<EngineTracks> tracks() = 0;
    virtual QCoro::Task<void> selectAudio(QString id) = 0;
    virtual QCoro::Task<void> selectSub(QString id) = 0;
    // JPEG of the current picture without subtitles, or nothing.
    virtual QCoro::Task<std::optional<QByteArray>> frame() = 0;
    // Releases everything and returns at once; no notifications afterwards.
    virtual void dispose();

signals:
    // After every change of the state, whichever it was.
    void changed();
    void positionChanged();
    void durationChanged();
    // The buffering flag or the end of the buffered data.
    void bufferingChanged();
    // Playing, completed, started, rate or disposed.
    void stateChanged();
    // The media's video track is known with its size: after each open, and when a stream
    // changes its format.
    void tracksChanged();

protected:
    explicit Engine(EngineKind kind, QObject *parent = nullptr);

    // A setter signals its property's group when the value differs; notify() then tells the
    // listeners of changed(), once per event.
    void setPosition(qint64 positionMs);
    void setDuration(qint64 durationMs);
    void setBuffer(qint64 bufferMs);
    void setBuffering(bool buffering);
    void setPlaying(bool playing);
    void setCompleted(bool completed);
    void setStarted(bool started);
    void setPlaybackRate(double rate);
    void noteTracks();
    void notify();
    void reportError();
    // Every open ends the old catch-up watch; a zero-latency engine starts a new one.
    void restartCatchUp();

private:
    template <typename T> void assign(T &field, T value, void (Engine::*signal)());
    void catchUpTick();

    qint64 m_position = 0;
    qint64 m_duration = 0;
    qint64 m_buffer = 0;
    bool m_playing = false;
    bool m_buffering = true;
    bool m_completed = false;
    bool m_started = false;
    double m_rate = 1.0;
    EngineKind m_kind;
    bool m_disposed = false;
    ErrorHandler m_onError;
    std::unique_ptr<Timer> m_catchUp;
};

// The display name of a preset.
QString engineName(EngineKind kind);

// How openExternal looks for and starts an outside player; tests put fakes in.
struct ExternalPlayerProbe {
    std::function<bool(const QString &path)> exists;
    std::function<bool(const QString &program, const QStringList &arguments)> startDetached;

    static ExternalPlayerProbe system();
};

// Hands a stream to VLC; true when it was started.
QCoro::Task<bool> openExternal(QString url, QString title, ExternalPlayerProbe probe = ExternalPlayerProbe::system());

} // namespace zelto
