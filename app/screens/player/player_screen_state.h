#pragma once

#include "playback/engine.h"
#include "playback/seek_heat.h"
#include "screens/player/end_credits.h"
#include "screens/player/key_seek.h"
#include "screens/player/player_controls_state.h"
#include "screens/player/player_keys.h"
#include "screens/player/player_screen.h"
#include "screens/player/player_session.h"
#include "screens/player/player_zapping.h"
#include "screens/player/stream_slot.h"
#include "sources/category.h"
#include "support/async.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

class AppState;
class CompletionSignal;
class Timer;

// The full-screen player of one movie, episode or live channel as its views read it. It composes
// the playback session, the stream slot the gate handed it, the controls, the key seek, zapping
// with the side lists and the end credits with the next episode, and itself routes the keys,
// opens the track and settings dialogs, saves the position, follows the application's lifecycle
// and closes in the order the player gate waits for. PlayerScreen.qml lays it out; the overlays
// bind to its properties and call its operations; where the keys go follows what it shows.
class PlayerScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player gate")
    Q_PROPERTY(zelto::Engine *engine READ engine NOTIFY engineChanged)
    Q_PROPERTY(double subtitleScale READ subtitleScale NOTIFY subtitleScaleChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool live READ live CONSTANT)
    Q_PROPERTY(bool hasList READ hasList CONSTANT)
    Q_PROPERTY(bool hasNext READ hasNext CONSTANT)
    Q_PROPERTY(QString nextLabel READ nextLabel CONSTANT)
    // 1-based number of the playing channel in the list; 0 when there is none.
    Q_PROPERTY(int channelNumber READ channelNumber NOTIFY changed)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY changed)
    Q_PROPERTY(bool slow READ slow NOTIFY changed)
    Q_PROPERTY(QString slowText READ slowText NOTIFY changed)
    Q_PROPERTY(bool error READ error NOTIFY changed)
    // Display names of the presets the error panel offers besides the current one.
    Q_PROPERTY(QStringList otherEngines READ otherEngines NOTIFY changed)
    Q_PROPERTY(bool startOverOffered READ startOverOffered NOTIFY changed)
    Q_PROPERTY(bool creditsShown READ creditsShown NOTIFY changed)
    // Seconds left on the next-episode card; 0 when no countdown runs.
    Q_PROPERTY(int countdown READ countdown NOTIFY changed)
    // How far the countdown has run, 0 to 1.
    Q_PROPERTY(double countdownProgress READ countdownProgress NOTIFY changed)
    Q_PROPERTY(bool seeking READ seeking NOTIFY changed)
    // Target of the key seek while one is pending, in ms.
    Q_PROPERTY(qint64 pendingSeek READ pendingSeek NOTIFY changed)
    Q_PROPERTY(bool channelListOpen READ channelListOpen NOTIFY changed)
    Q_PROPERTY(bool categoryListOpen READ categoryListOpen NOTIFY changed)
    Q_PROPERTY(bool menuOpen READ menuOpen NOTIFY changed)
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY changed)
    Q_PROPERTY(bool closed READ closed NOTIFY changed)
    // The window fills the screen; the controls' full-screen button follows it.
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged)
    // Dialogs shown over the player: the track menu (given the engine and the track lists) and
    // the player settings panel. Each closes itself through the navigator.
    Q_PROPERTY(QQmlComponent *trackMenu READ trackMenu WRITE setTrackMenu NOTIFY viewsChanged)
    Q_PROPERTY(QQmlComponent *settingsPanel READ settingsPanel WRITE setSettingsPanel NOTIFY viewsChanged)

public:
    using EngineFactory = std::function<std::shared_ptr<Engine>(EngineKind kind)>;
    // How the player makes engines and finds an outside player; tests put their own in.
    struct Platform {
        EngineFactory makeEngine;
        ExternalPlayerProbe externalPlayer = ExternalPlayerProbe::system();
    };
    static void setPlatform(Platform platform);

    static constexpr int saveEveryMs = 8000;
    static constexpr int beatEveryMs = StreamSlot::beatEveryMs;
    static constexpr int hideAfterMs = PlayerControlsState::hideAfterMs;
    static constexpr int seekAfterMs = KeySeek::seekAfterMs;
    static constexpr int slowAfterMs = PlayerSession::slowAfterMs;
    static constexpr int zapAfterMs = PlayerZapping::zapAfterMs;
    static constexpr int startOverMs = PlayerSession::startOverMs;
    static constexpr int heatFlushEveryMs = 60000;
    static constexpr int focusControlsAfterMs = PlayerControlsState::focusControlsAfterMs;
    static constexpr int swapPauseMs = PlayerSession::swapPauseMs;
    static constexpr int countdownSeconds = EndCredits::countdownSeconds;

    // slot: the stream slot the gate claimed, given back when the player closes.
    PlayerScreenState(PlayerScreen screen, std::unique_ptr<StreamSlot> slot, QObject *parent = nullptr);
    ~PlayerScreenState() override;

    Engine *engine() const { return m_session.engine(); }
    double subtitleScale() const;
    bool loading() const { return m_session.loading(); }
    QString title() const { return m_zapping.title(); }
    bool live() const { return m_screen.live; }
    bool hasList() const { return m_screen.hasList(); }
    bool hasNext() const { return bool(m_screen.onNext); }
    QString nextLabel() const { return m_screen.nextLabel.value_or(QString()); }
    int channelNumber() const;
    bool controlsVisible() const { return m_controls.visible(); }
    bool slow() const { return m_session.slow(); }
    QString slowText() const;
    bool error() const { return m_session.error(); }
    QStringList otherEngines() const { return m_session.otherEngines(); }
    bool startOverOffered() const { return m_session.startOverOffered(); }
    bool creditsShown() const { return m_credits.shown(); }
    int countdown() const { return m_credits.countdown(); }
    double countdownProgress() const { return m_credits.countdownProgress(); }
    bool seeking() const { return m_keySeek.pending(); }
    qint64 pendingSeek() const { return m_keySeek.target(); }
    bool channelListOpen() const { return m_zapping.channelListOpen(); }
    bool categoryListOpen() const { return m_zapping.categoryListOpen(); }
    bool menuOpen() const { return m_menuOpen; }
    QString listTitle() const { return m_zapping.listTitle(); }
    bool closed() const { return m_closed; }
    bool fullScreen() const;
    // The viewing heat of a movie or episode; none for a live channel.
    SeekHeat *heat() const { return m_heat.get(); }
    QQmlComponent *trackMenu() const { return m_trackMenu; }
    void setTrackMenu(QQmlComponent *trackMenu);
    QQmlComponent *settingsPanel() const { return m_settingsPanel; }
    void setSettingsPanel(QQmlComponent *settingsPanel);
    // The list zapped through and the playing channel's place in it (-1: not in it).
    const QList<Item> &channels() const { return m_zapping.channels(); }
    int channelIndex() const { return m_zapping.channelIndex(); }
    // The page is shown: full screen, the engine, the first open and the player's timers.
    Q_INVOKABLE void start(QQuickItem *page);
    // A key press (or its auto-repeat) that no control took; true when the player used it.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);
    // The platform's back request.
    Q_INVOKABLE void back();
    Q_INVOKABLE void poke(bool focus = false);
    Q_INVOKABLE void hideUi();
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void jump(int seconds);
    Q_INVOKABLE void nudge(int seconds);
    Q_INVOKABLE void seekTo(qint64 positionMs);
    Q_INVOKABLE void zap(int step);
    Q_INVOKABLE void zapTo(int index);
    Q_INVOKABLE void openList();
    Q_INVOKABLE void openCats();
    Q_INVOKABLE void closeList();
    Q_INVOKABLE void pickChannel(int index);
    Q_INVOKABLE void tracks();
    Q_INVOKABLE void settings();
    Q_INVOKABLE void skipOutro();
    Q_INVOKABLE void goNext();
    Q_INVOKABLE void cancelCountdown();
    Q_INVOKABLE void startOver();
    Q_INVOKABLE void retry();
    // Switches to the preset named otherEngines[index].
    Q_INVOKABLE void pickEngine(int index);
    Q_INVOKABLE void external();
    Q_INVOKABLE void leave();
    Q_INVOKABLE void toggleFullScreen();
    // A tap on the picture shows or hides the controls; a double tap left or right of the
    // middle jumps back or forward (not live, so a movie's single tap waits for a second one).
    // at: where the tap landed, as a fraction of the width.
    Q_INVOKABLE void tapped(double at);
    // Fills the channel list with a category's live channels (all of them for none).
    QCoro::Task<void> pickCat(std::optional<Category> category);

signals:
    void changed();
    void engineChanged();
    void loadingChanged();
    void subtitleScaleChanged();
    void viewsChanged();
    void fullScreenChanged();
    // The controls' first control is to take the keys: the play button of a live channel, else
    // the seek bar.
    void keysToControls();

private:
    bool mounted() const { return m_page && !m_disposed; }
    void connectParts();

    // Life and the engine.
    void onEngine();
    QCoro::Task<void> showDialog(QQmlComponent *dialog, QVariantMap properties);
    QCoro::Task<void> openTracks();
    QCoro::Task<void> changeSettings();
    void kicked(qint64 screens);
    void persist();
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
    bool controlsMayHide() const;
    bool controlsMayTakeKeys() const;
    void seekDue(qint64 target);
    void startHeat();

    PlayerScreen m_screen;
    PlayerSession m_session;
    std::unique_ptr<StreamSlot> m_slot;
    PlayerControlsState m_controls;
    KeySeek m_keySeek;
    PlayerZapping m_zapping;
    EndCredits m_credits;
    bool m_closed = false;
    bool m_disposed = false;
    bool m_pausedByLifecycle = false;
    bool m_completionHandled = false;
    bool m_menuOpen = false;
    QPointer<AppState> m_app;
    QList<QMetaObject::Connection> m_appConnections;
    std::shared_ptr<CompletionSignal> m_closeSignal;
    std::optional<SharedTask<void>> m_release;
    QPointer<QQuickItem> m_page;
    QPointer<QQmlComponent> m_trackMenu;
    QPointer<QQmlComponent> m_settingsPanel;
    std::unique_ptr<Timer> m_saveTimer;
    std::unique_ptr<SeekHeat> m_heat;
    std::unique_ptr<Timer> m_heatTimer;
};

} // namespace zelto
