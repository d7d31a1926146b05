#pragma once

#include "common/event_bound.h"
#include "screens_on_state.h"

#include <QString>
#include <functional>

namespace zelto::testing {

// A test of screens shown over the state of StateFixture (a StateTest): what the browse, live
// and catalogue-line fixtures share. Screenshots go to the folder the fixture names.
template <typename StateFixture> class ScreensOnStateTest : public StateFixture
{
protected:
    static constexpr int bound = eventBoundMs;

    ScreensOnStateTest(bool tv, QString screenshots) : m_screens(this->clock, tv), m_screenshots(std::move(screenshots))
    {}

    static void SetUpTestSuite()
    {
        StateFixture::SetUpTestSuite();
        ScreenHarness::drawWithOpenGl();
    }
    void SetUp() override
    {
        StateFixture::SetUp();
        m_screens.setUp(settingsStore);
    }
    void TearDown() override
    {
        m_screens.tearDown();
        StateFixture::TearDown();
    }

    ScreensOnState &screens() { return m_screens; }
    ScreenHarness &screen() const { return m_screens.harness(); }
    PlayerScreenState *player() const { return m_screens.player(); }
    FakeEngine *lastEngine() const { return m_screens.lastEngine(); }
    QString openedUrl() const { return m_screens.openedUrl(); }
    QStringList openedUrls() const { return m_screens.openedUrls(); }
    void closePlayer() { m_screens.closePlayer(); }
    QString textOf(const QString &objectName) const { return screen().textOf(objectName); }
    bool shown(const QString &objectName) const { return screen().shown(objectName); }
    void focus(const QString &objectName) { m_screens.focus(objectName); }
    void clickOn(const QString &objectName) { m_screens.clickOn(objectName); }
    bool advanceUntil(const std::function<bool()> &condition, int stepMs = 100)
    {
        return m_screens.advanceUntil(condition, stepMs);
    }
    void saveScreenshot(const QString &name) { m_screens.saveScreenshot(name, m_screenshots); }

    // The app's settings, in a store of the test's own.
    std::shared_ptr<MemoryPreferenceStore> settingsStore = std::make_shared<MemoryPreferenceStore>();

private:
    ScreensOnState m_screens;
    QString m_screenshots;
};

} // namespace zelto::testing
