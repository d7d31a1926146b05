#pragma once

#include "playback/engine.h"
#include "screen_harness.h"
#include "screens/player/player_screen_state.h"
#include "settings/memory_preference_store.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace zelto::testing {

class FakeClock;
class FakeEngine;

// The screens of the real QML module over a test's state, as the browsing screens' tests show
// them: the app's settings over a store of the test's own, English texts, players that open
// without the intro clip on fake engines, and the harness that shows the screens.
class ScreensOnState
{
public:
    ScreensOnState(FakeClock &clock, bool tv);
    ~ScreensOnState();
    ScreensOnState(const ScreensOnState &) = delete;
    ScreensOnState &operator=(const ScreensOnState &) = delete;

    // The app's settings over the store.
    void setUp(const std::shared_ptr<MemoryPreferenceStore> &settings);
    // Leaves an open player and waits until every screen and engine is gone.
    void tearDown();

    ScreenHarness &harness() const { return *m_harness; }
    // A fake engine, kept track of until it is gone.
    std::shared_ptr<Engine> makeEngine(EngineKind kind);
    // The open player's state, or none.
    PlayerScreenState *player() const;
    FakeEngine *lastEngine() const;
    // The address the last engine opened, and every address the engines so far were asked to
    // open, engine by engine.
    QString openedUrl() const;
    QStringList openedUrls() const;
    // Leaves the open player and waits until the gate is free again.
    void closePlayer();
    void focus(const QString &objectName);
    // A click in the middle of the item, scrolled into view first, once no page comes or goes.
    void clickOn(const QString &objectName);
    // Moves fake time on in small steps until the condition holds (real time, bounded).
    bool advanceUntil(const std::function<bool()> &condition, int stepMs);
    // Keeps a picture of the window in the folder once its pages and pictures have settled.
    void saveScreenshot(const QString &name, const QString &folder);

private:
    bool navigatorBusy() const;
    // Leaves any open player until the gate is free; false if it never was within the bound.
    bool leavePlayer();

    FakeClock &m_clock;
    bool m_tv;
    std::unique_ptr<ScreenHarness> m_harness;
    std::vector<QPointer<Engine>> m_engines;
};

} // namespace zelto::testing
