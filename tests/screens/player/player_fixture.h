#pragma once

#include "common/event_bound.h"
#include "common/wait_for.h"
#include "engine/app_lifecycle.h"
#include "fake_engine.h"
#include "playback/media_server.h"
#include "playback/test_media.h"
#include "screen_harness.h"
#include "screens/player/player_screen.h"
#include "screens/player/player_screen_state.h"
#include "settings/memory_preference_store.h"
#include "settings/translations.h"
#include "state/state_fixture.h"

#include <QPointer>
#include <vector>

namespace zelto::testing {

// The player in the real QML module on the Xvfb display, over the state and the fake
// service (one account with a line of two screens, a profile entered), on media served from
// loopback, in fake time. Engines are real libmpv ones, or fakes whose playback the test sets.
class PlayerTest : public StateTest
{
protected:
    static constexpr int bound = eventBoundMs;

    explicit PlayerTest(bool fakeEngines = false, bool tv = false);
    ~PlayerTest() override;

    // Before SetUp: the player on a television.
    void setTv(bool tv) { m_tv = tv; }

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Opens the player through the gate from the home page (or context on it); done when it
    // has closed again.
    RunningTask<void> play(PlayerScreen screen, QObject *context = nullptr);
    // Three channels, each playing its own clip, the first one playing.
    PlayerScreen channelList(int index = 0) const;
    PlayerScreen movie(const QString &name, std::optional<qint64> start = std::nullopt) const;
    // Episode 7 of series 99, with a next episode whose opening the test counts.
    PlayerScreen episode(const QString &name, int *nextOpenings) const;
    void click(const QString &name);
    bool waitForFocus(const QString &name);

    // The open player's state, or none.
    PlayerScreenState *player() const;
    bool waitForPlayer() const;
    // Moves fake time on in small steps until the condition holds (real time, bounded).
    bool advanceUntil(const std::function<bool()> &condition, int stepMs = 100, int boundMs = bound);
    // The engines the players made, oldest first.
    Engine *engineAt(int index) const;
    FakeEngine *fakeEngine(int index = -1) const;
    int enginesMade() const { return int(m_engines.size()); }
    // The media requested so far (paths on the media server).
    QStringList mediaRequests();
    QString shownNotice() const;
    // Every item below root with this name, in the order of the item tree.
    static QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &objectName);
    void saveScreenshot(const QString &name) const;

    ScreenHarness &screen() { return *m_screen; }
    QQuickItem *home() const { return m_home; }

    // The outside players "installed" and those started, with their arguments.
    QStringList installedPlayers;
    QList<QStringList> startedPlayers;

    std::shared_ptr<MemoryPreferenceStore> settingsStore = std::make_shared<MemoryPreferenceStore>();
    MediaServer media{TestMedia::get().folder()};
    AppLifecycle lifecycle;
    qint64 profileId = 0;

private:
    std::shared_ptr<Engine> makeEngine(EngineKind kind);

    bool m_fakeEngines;
    bool m_tv;
    std::unique_ptr<ScreenHarness> m_screen;
    QQuickItem *m_home = nullptr;
    std::vector<QPointer<Engine>> m_engines;
};

} // namespace zelto::testing
