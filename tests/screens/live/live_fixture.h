#pragma once

#include "channel_line_fixture.h"
#include "screen_harness.h"
#include "screens/player/player_screen_state.h"
#include "settings/memory_preference_store.h"

#include <QPointer>
#include <vector>

namespace zelto::testing {

// The live screens in the real QML module on the Xvfb display, over the state with a profile
// on a fake panel's line, with fake engines behind the player the gate opens.
class LiveScreenTest : public ChannelLineTest
{
protected:
    static constexpr int bound = 15000;

    explicit LiveScreenTest(bool tv = false) : m_tv(tv) {}

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Enters the profile and shows the live tab as the home page.
    QQuickItem *openTab(QSize size = {1280, 720});
    // Shows the live tab over the state as it is.
    QQuickItem *showTab(QSize size = {1280, 720});
    ScreenHarness &screen() const { return *m_screen; }
    // The open player's state, or none.
    PlayerScreenState *player() const;
    QString openedUrl() const;
    // Every address the engines so far were asked to open, engine by engine.
    QStringList openedUrls() const;
    // Leaves the open player and waits until the gate is free again.
    void closePlayer();
    // Requests of the panel for the channels of one category.
    int categoryRequests(const QString &categoryId) const;
    QString textOf(const QString &objectName) const { return m_screen->textOf(objectName); }
    bool shown(const QString &objectName) const { return m_screen->shown(objectName); }
    void focus(const QString &objectName);
    // Moves fake time on in small steps until the condition holds (real time, bounded).
    bool advanceUntil(const std::function<bool()> &condition, int stepMs = 100);
    void saveScreenshot(const QString &name);

    std::shared_ptr<MemoryPreferenceStore> settingsStore = std::make_shared<MemoryPreferenceStore>();

private:
    std::shared_ptr<Engine> makeEngine(EngineKind kind);

    bool m_tv;
    std::unique_ptr<ScreenHarness> m_screen;
    std::vector<QPointer<Engine>> m_engines;
};

} // namespace zelto::testing
