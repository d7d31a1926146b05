#pragma once

#include "playback/engine.h"
#include "screens/player/controls/player_controls_state.h"
#include "screens/player/credits/end_credits.h"
#include "screens/player/dialogs/player_dialogs.h"
#include "screens/player/keys/key_owner.h"
#include "screens/player/keys/player_keys.h"
#include "screens/player/lists/player_zapping.h"
#include "screens/player/player_life.h"
#include "screens/player/player_screen.h"
#include "screens/player/progress/title_progress.h"
#include "screens/player/seek/key_seek.h"
#include "screens/player/session/player_session.h"
#include "screens/player/stream_slot.h"
#include "sources/category.h"
#include "support/async.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

class AppState;
class CompletionSignal;

// The full-screen player of one movie, episode or live channel. It composes one part per
// concern, each handed to the views as a constant sub-object with signals of its own: the
// playback session, the controls, the key seek, zapping with the side lists, the end credits,
// the dialogs, the title's progress and which part holds the keys; and the stream slot the gate
// handed it. Itself it routes the keys, makes the parts work together, follows the
// application's lifecycle and closes in the order the player gate waits for. PlayerScreen.qml
// lays it out.
class PlayerScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player gate")
    Q_PROPERTY(zelto::PlayerSession *session READ session CONSTANT)
    Q_PROPERTY(zelto::PlayerControlsState *controls READ controls CONSTANT)
    Q_PROPERTY(zelto::KeySeek *keySeek READ keySeek CONSTANT)
    Q_PROPERTY(zelto::PlayerZapping *zapping READ zapping CONSTANT)
    Q_PROPERTY(zelto::EndCredits *credits READ credits CONSTANT)
    Q_PROPERTY(zelto::PlayerDialogs *dialogs READ dialogs CONSTANT)
    Q_PROPERTY(zelto::TitleProgress *progress READ progress CONSTANT)
    Q_PROPERTY(zelto::PlayerKeyOwner *keys READ keys CONSTANT)
    Q_PROPERTY(double subtitleScale READ subtitleScale NOTIFY subtitleScaleChanged)
    Q_PROPERTY(bool live READ live CONSTANT)
    Q_PROPERTY(bool hasList READ hasList CONSTANT)
    Q_PROPERTY(bool hasNext READ hasNext CONSTANT)
    Q_PROPERTY(QString nextLabel READ nextLabel CONSTANT)
    // The window fills the screen; the controls' full-screen button follows it.
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged)

public:
    using EngineFactory = std::function<std::shared_ptr<Engine>(EngineKind kind)>;
    // How the player makes engines and finds an outside player; tests put their own in.
    struct Platform {
        EngineFactory makeEngine;
        ExternalPlayerProbe externalPlayer = ExternalPlayerProbe::system();
    };
    static void setPlatform(Platform platform);

    static constexpr int saveEveryMs = TitleProgress::saveEveryMs;
    static constexpr int beatEveryMs = StreamSlot::beatEveryMs;
    static constexpr int hideAfterMs = PlayerControlsState::hideAfterMs;
    static constexpr int seekAfterMs = KeySeek::seekAfterMs;
    static constexpr int slowAfterMs = PlayerSession::slowAfterMs;
    static constexpr int zapAfterMs = PlayerZapping::zapAfterMs;
    static constexpr int startOverMs = PlayerSession::startOverMs;
    static constexpr int heatFlushEveryMs = TitleProgress::heatFlushEveryMs;
    static constexpr int focusControlsAfterMs = PlayerControlsState::focusControlsAfterMs;
    static constexpr int swapPauseMs = PlayerSession::swapPauseMs;
    static constexpr int countdownSeconds = EndCredits::countdownSeconds;

    // slot: the stream slot the gate claimed, given back when the player closes.
    PlayerScreenState(PlayerScreen screen, std::unique_ptr<StreamSlot> slot, QObject *parent = nullptr);
    ~PlayerScreenState() override;

    PlayerSession *session() { return &m_session; }
    PlayerControlsState *controls() { return &m_controls; }
    KeySeek *keySeek() { return &m_keySeek; }
    PlayerZapping *zapping() { return &m_zapping; }
    EndCredits *credits() { return &m_credits; }
    PlayerDialogs *dialogs() { return &m_dialogs; }
    TitleProgress *progress() { return &m_progress; }
    PlayerKeyOwner *keys() { return &m_keys; }
    Engine *engine() const { return m_session.engine(); }
    double subtitleScale() const;
    bool live() const { return m_screen.live; }
    bool hasList() const { return m_screen.hasList(); }
    bool hasNext() const { return bool(m_screen.onNext); }
    QString nextLabel() const { return m_screen.nextLabel.value_or(QString()); }
    bool fullScreen() const;

    // The page is shown: full screen, the engine, the first open and the player's timers.
    Q_INVOKABLE void start(QQuickItem *page);
    // A key press (or its auto-repeat) that no control took; true when the player used it.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);
    // The platform's back request.
    Q_INVOKABLE void back();
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void jump(int seconds);
    Q_INVOKABLE void nudge(int seconds);
    Q_INVOKABLE void seekTo(qint64 positionMs);
    // The channel list's pick: the playing channel again retries it while the error panel shows.
    Q_INVOKABLE void pickChannel(int index);
    Q_INVOKABLE void tracks();
    Q_INVOKABLE void settings();
    Q_INVOKABLE void skipOutro();
    Q_INVOKABLE void goNext();
    Q_INVOKABLE void external();
    Q_INVOKABLE void leave();
    Q_INVOKABLE void toggleFullScreen();
    // Fills the channel list with a category's live channels (all of them for none).
    QCoro::Task<void> pickCat(std::optional<Category> category);

signals:
    void subtitleScaleChanged();
    void fullScreenChanged();

private:
    bool mounted() const { return m_life.shown(); }
    void connectParts();

    // Life and the engine.
    void onEngine();
    QCoro::Task<void> openTracks();
    QCoro::Task<void> changeSettings();
    void kicked(qint64 screens);
    void onPaused();
    void onResumed();
    QCoro::Task<void> startOutsidePlayer();
    void close();
    void removePage();
    void dispose();
    static QCoro::Task<void> finishClosing(std::shared_ptr<Engine> engine, std::optional<SharedTask<void>> release,
                                           std::shared_ptr<CompletionSignal> closed);
    void notice(const QString &text, int ms);

    // Keys and the controls.
    PlayerKeys::State keyState() const;
    void act(PlayerKeys::Action action);
    void hideWhenDue();
    void seekDue(qint64 target);

    PlayerScreen m_screen;
    PlayerLife m_life;
    PlayerSession m_session;
    std::unique_ptr<StreamSlot> m_slot;
    PlayerControlsState m_controls;
    KeySeek m_keySeek;
    PlayerZapping m_zapping;
    EndCredits m_credits;
    PlayerDialogs m_dialogs;
    TitleProgress m_progress;
    PlayerKeyOwner m_keys;
    bool m_pausedByLifecycle = false;
    bool m_completionHandled = false;
    QPointer<AppState> m_app;
    QList<QMetaObject::Connection> m_appConnections;
    std::shared_ptr<CompletionSignal> m_closeSignal;
    std::optional<SharedTask<void>> m_release;
    QPointer<QQuickItem> m_page;
};

} // namespace zelto
