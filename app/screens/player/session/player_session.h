#pragma once

#include "playback/engine.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

class AppState;
class PlayerLife;
class Timer;

// The playback session of one player: its engine and the presets it falls back between, each
// open of a stream through the line's content source, the generation that drops what an older
// open or switch finds late, the place a film reopens at, and what the player shows of it
// (loading, the slow-stream notice, the error panel, the start-over offer).
class PlayerSession : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    // None while a switch waits for the old engine to be released.
    Q_PROPERTY(zelto::Engine *engine READ engine NOTIFY engineChanged)
    // The display name of the engine's preset, also while a switch makes it.
    Q_PROPERTY(QString engineName READ engineName NOTIFY engineNameChanged)
    // Display names of the presets the error panel offers besides the current one.
    Q_PROPERTY(QStringList otherEngines READ otherEngines NOTIFY engineNameChanged)
    Q_PROPERTY(QString slowText READ slowText NOTIFY engineNameChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool slow READ slow NOTIFY slowChanged)
    Q_PROPERTY(bool error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool startOverOffered READ startOverOffered NOTIFY startOverOfferedChanged)

public:
    using EngineFactory = std::function<std::shared_ptr<Engine>(EngineKind kind)>;

    static constexpr int slowAfterMs = 9000;
    static constexpr int startOverMs = 9000;
    static constexpr int swapPauseMs = 350;

    // live: a live channel, which reopens at the live edge; start: where the first open starts.
    PlayerSession(PlayerLife &life, EngineFactory makeEngine, bool live, std::optional<qint64> start,
                  QObject *parent = nullptr);
    ~PlayerSession() override;

    Engine *engine() const { return m_engine.get(); }
    const std::shared_ptr<Engine> &sharedEngine() const { return m_engine; }
    QString engineName() const;
    // The address handed to the last open, as the content source keeps it.
    QString url() const { return m_url; }
    bool loading() const { return m_loading; }
    bool slow() const { return m_slow; }
    QString slowText() const;
    bool error() const { return m_error; }
    bool startOverOffered() const { return m_startOverOffered; }
    // The presets the error panel offers besides the current one.
    QList<EngineKind> otherEngineKinds() const;
    QStringList otherEngines() const;

    // Makes the first engine; app gives the content source that resolves each address.
    void start(AppState *app, EngineKind kind);
    // The address that a player can open for url as the content source keeps it (a MAG
    // portal's link made for this play); none when the source gives none.
    QCoro::Task<std::optional<QString>> playable(QString url) const;
    // A film opens at the place the session keeps (see placeToKeep).
    QCoro::Task<void> open(QString url);
    // Switches to an engine of another preset and opens the same address; a note is shown.
    QCoro::Task<void> swap(EngineKind kind, QString note = {});
    // The presets that failed on this stream may be tried again.
    void forgetFailures() { m_failedKinds.clear(); }
    Q_INVOKABLE void retry();
    // Switches to the preset named otherEngines[index].
    Q_INVOKABLE void pickEngine(int index);
    Q_INVOKABLE void startOver();
    // The page is gone: the engine is no longer followed.
    void dispose();

signals:
    void engineChanged();
    void engineNameChanged();
    void loadingChanged();
    void slowChanged();
    void errorChanged();
    void startOverOfferedChanged();
    // Every notification of the engine while the player is open, after the session's own step.
    void engineNotified();
    // A note for the viewer about the engine (a switch), shown for noteMs.
    void note(const QString &text, int noteMs);

private:
    using Generation = quint64;
    using Switch = quint64;

    bool current(Generation generation) const;
    bool switching(Switch ours) const;
    std::optional<qint64> placeToKeep() const;
    std::shared_ptr<Engine> make(EngineKind kind);
    void listenTo(Engine *engine);
    void stopListening();
    void onEngine();
    void failed(Engine *engine);
    void failOpen();
    void close();
    void slowTimeout();
    void endStartOver();
    void setError(bool error);
    void setSlow(bool slow);
    void setStartOverOffered(bool offered);
    void setLoading();

    PlayerLife &m_life;
    EngineFactory m_makeEngine;
    bool m_live;
    std::optional<qint64> m_start;
    std::shared_ptr<Engine> m_engine;
    // The preset of the engine, or of the one a switch is making.
    EngineKind m_kind = EngineKind::zelto;
    QList<QMetaObject::Connection> m_engineConnections;
    QPointer<AppState> m_app;
    QString m_url;
    Generation m_generation = 0;
    Switch m_switch = 0;
    // The generation whose stream the engine was given: until it is the current one the engine
    // shows what was open before, whose picture clears no failure of this open.
    Generation m_engineGeneration = 0;
    bool m_firstOpen = true;
    // Where the next open of a film starts: the record's resume point or the place a switch
    // left, until an engine has shown a picture of its own or the viewer started over.
    std::optional<qint64> m_resumeAt;
    bool m_loading = true;
    bool m_error = false;
    bool m_slow = false;
    bool m_startOverOffered = false;
    QSet<int> m_failedKinds;
    std::unique_ptr<Timer> m_slowTimer;
    std::unique_ptr<Timer> m_startOverTimer;
};

} // namespace zelto
