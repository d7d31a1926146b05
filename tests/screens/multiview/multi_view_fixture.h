#pragma once

#include "engine/messenger.h"
#include "screens/multiview/multi_view_screen.h"
#include "screens/multiview/multi_view_state.h"
#include "screens/player/player_fixture.h"

#include <QPointer>
#include <vector>

namespace zelto::testing {

// The multi-view screen in the real QML module on the Xvfb display, pushed from the home page
// as the live list pushes it, over the state and the fake service in fake time. Its tiles and
// the player it hands over to play on real libmpv engines, on media served from loopback, or
// on fake engines whose playback the test sets.
class MultiViewTest : public PlayerTest
{
protected:
    explicit MultiViewTest(bool tv = false, bool fakeEngines = false);
    ~MultiViewTest() override;

    void SetUp() override;
    void TearDown() override;

    // count channels "TR: Kanal 1" … with ids 1 …, each on its own stream of the 60 s clip.
    MultiViewScreen channels(int count, int connections) const;
    // Pushes the screen from the home page and waits until its page is shown.
    void open(MultiViewScreen screen);
    // The push: done when the screen has gone and released its engines.
    RunningTask<void> &push() { return *m_push; }

    MultiViewState *multiView();
    QQuickItem *tile(int index);
    // The item named name on the tile.
    QQuickItem *within(int index, const char *name);
    Engine *tileEngine(int index);
    FakeEngine *fakeTileEngine(int index) { return qobject_cast<FakeEngine *>(tileEngine(index)); }
    // The tiles that have an engine, in grid order.
    QList<int> playing();
    // Waits until exactly these tiles have an engine and each has shown a picture, moving fake
    // time on by at most a second: enough for the pause between stopping and starting.
    bool waitUntilPlaying(const QList<int> &tiles);
    // The volume of the tile's libmpv player.
    double volumeOf(int tile);
    int channelOf(int tile);
    // The tile model's value of role for tile.
    QVariant tileData(int tile, int role);
    // Every engine the tiles made, oldest first (null once deleted).
    const std::vector<QPointer<Engine>> &tileEngines() const { return m_tileEngines; }

    // What the app logic asked of the window: full screen on or off, in order.
    QList<bool> fullScreenCalls;

private:
    std::shared_ptr<Engine> makeTileEngine();

    bool m_fakeEngines;
    Messenger m_windowHost;
    std::unique_ptr<RunningTask<void>> m_push;
    std::vector<QPointer<Engine>> m_tileEngines;
};

} // namespace zelto::testing
