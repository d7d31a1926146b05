#pragma once

#include "playback/engine.h"
#include "screens/multiview/multi_view_channel_model.h"
#include "screens/multiview/multi_view_screen.h"
#include "screens/multiview/multi_view_tile_model.h"
#include "screens/player/player_screen.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

#include <qcorotask.h>

namespace zelto {

class AppState;
class CompletionSignal;
class Timer;

// The state and operations of the multi-view screen: two, four or six live channels in a
// grid, each tile on an engine of its own and muted unless selected. No more tiles play at
// once than the line allows; when it allows fewer than there are tiles, they take turns and
// an idle tile keeps its last frame. OK on the selected tile hands its channel to the full
// player and takes the grid up again when the player closes. The tiles play without the
// player gate and claim no stream slot. MultiViewScreen.qml lays it out.
class MultiViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("pushed by pushMultiView")
    Q_PROPERTY(zelto::MultiViewTileModel *tiles READ tiles CONSTANT)
    // The number of tiles wanted; the grid has this many once laid out.
    Q_PROPERTY(int tileCount READ tileCount NOTIFY changed)
    Q_PROPERTY(int columns READ columns NOTIFY changed)
    Q_PROPERTY(int rows READ rows NOTIFY changed)
    // The tile counts offered as choices: 2, 4 and 6 as far as the channels and the line allow.
    Q_PROPERTY(QList<int> choices READ choices CONSTANT)
    Q_PROPERTY(int selection READ selection NOTIFY changed)
    // The line allows fewer streams than there are tiles: the tiles take turns.
    Q_PROPERTY(bool rotating READ rotating NOTIFY changed)
    // The grid is handed to the full player.
    Q_PROPERTY(bool handingOver READ handingOver NOTIFY changed)

public:
    using EngineFactory = std::function<std::shared_ptr<Engine>()>;
    // How tiles make engines; tests put their own in, none restores libmpv.
    static void setEngineFactory(EngineFactory factory);

    static constexpr int turnEveryMs = 10000;
    // Stopped streams let go of their connections before new ones open.
    static constexpr int settleMs = 500;
    static constexpr int handOverMs = 400;

    explicit MultiViewState(MultiViewScreen screen, QObject *parent = nullptr);
    ~MultiViewState() override;

    MultiViewTileModel *tiles() const { return m_tiles; }
    int tileCount() const { return m_wanted; }
    int columns() const { return m_wanted > 4 ? 3 : 2; }
    int rows() const { return (m_wanted + columns() - 1) / columns(); }
    QList<int> choices() const;
    int selection() const { return m_selection; }
    bool rotating() const { return m_connections < m_tiles->count(); }
    bool handingOver() const { return m_handingOver; }

    // The page is shown: full screen and the tiles.
    Q_INVOKABLE void start(QQuickItem *page);
    // Tile gained the focus: it is selected and heard.
    Q_INVOKABLE void select(int tile);
    // A tap: on the selected tile the hand-over, on another the focus moves to it.
    Q_INVOKABLE void tap(int tile);
    // A key press on tile; true when the screen used it.
    Q_INVOKABLE bool handleKey(int tile, int key, bool autoRepeat);
    // Lets the viewer choose the channel of tile from all channels.
    Q_INVOKABLE void pick(int tile);
    // Shows this many tiles.
    Q_INVOKABLE void count(int tiles);
    // Hands the channel of tile to the full player.
    Q_INVOKABLE void full(int tile);
    // The back button or the platform's back request: closes the screen.
    Q_INVOKABLE void leave();

    // Stops every tile for good and leaves full screen; the page is gone or going.
    void dispose();
    // Completes when every engine the tiles had is stopped and disposed.
    QCoro::Task<void> released() const;

signals:
    void changed();
    // The grid should give the focus to tile.
    void focusRequested(int tile);

private:
    using Generation = quint64;

    bool mounted() const { return m_page && !m_closed; }
    bool holds(const MultiViewTile &tile, const Engine *engine) const;
    void setSelection(int tile);

    // What plays.
    void layout();
    void restartTurns();
    void nextTurn();
    QList<int> active() const;
    QCoro::Task<void> apply();
    static QCoro::Task<void> keepLastFrame(std::shared_ptr<MultiViewTile> tile);
    QCoro::Task<void> startTile(std::shared_ptr<MultiViewTile> tile);
    void tileFailed(const std::shared_ptr<MultiViewTile> &tile, const Engine *engine);
    void onTileEngine(const std::shared_ptr<MultiViewTile> &tile);
    void stopTile(MultiViewTile &tile);
    static QCoro::Task<void> release(std::shared_ptr<Engine> engine, std::shared_ptr<CompletionSignal> released);
    int firstFreeChannel() const;

    // What the viewer does.
    void step(int tile, int direction);
    void changeChannel(const std::shared_ptr<MultiViewTile> &tile, int channel);
    QCoro::Task<void> pickChannel(std::shared_ptr<MultiViewTile> tile);
    QCoro::Task<void> handOver(int tile);
    PlayerScreen playerFor(int channel) const;

    MultiViewScreen m_screen;
    MultiViewTileModel *m_tiles;
    MultiViewChannelModel *m_channelNames;
    int m_wanted = 0;
    int m_connections = 1;
    int m_selection = 0;
    int m_rotation = 0;
    bool m_started = false;
    bool m_handingOver = false;
    bool m_closed = false;
    Generation m_generation = 0;
    QPointer<QQuickItem> m_page;
    QPointer<AppState> m_app;
    std::unique_ptr<Timer> m_turnTimer;
    QList<std::shared_ptr<CompletionSignal>> m_releases;
};

} // namespace zelto
