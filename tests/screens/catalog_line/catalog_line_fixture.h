#pragma once

#include "fakes/panel/fake_panel.h"
#include "screen_harness.h"
#include "settings/memory_preference_store.h"
#include "state/state_fixture.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

namespace zelto {
class Engine;
class PlayerScreenState;
} // namespace zelto

namespace zelto::testing {

// The browsing screens in the real QML module, over the state with a profile entered on a
// service line whose provider is a fake panel. The test gives each kind's categories and titles
// (ids counted from 1 per kind); the player the gate opens plays on fake engines.
class CatalogLineTest : public StateTest
{
protected:
    static constexpr int bound = 15000;

    // On a television the screens take the remote's focus rules.
    explicit CatalogLineTest(bool tv = false) : m_tv(tv) {}

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A category of the kind with one title per name; returns the titles' ids.
    QList<qint64> addCategory(Kind kind, const QString &id, const QString &title, const QStringList &names);
    // A title listed in a category the panel does not list.
    qint64 addUnlisted(Kind kind, const QString &categoryId, const QString &name);
    // The profile entered, the state installed for the views and a home page shown.
    AppState &enter();
    ScreenHarness &screen() const { return *m_screen; }
    QQuickItem *home() const { return m_home; }
    // Requests of the panel for an action, of one category when given.
    int panelRequests(const QString &action, const QString &categoryId = {}) const;
    QString textOf(const QString &objectName) const { return m_screen->textOf(objectName); }
    bool shown(const QString &objectName) const { return m_screen->shown(objectName); }
    void clickOn(const QString &objectName);
    // The open player's state, or none, and the address its engine opened.
    PlayerScreenState *player() const;
    QString openedUrl() const;
    // Moves fake time on in small steps until the condition holds (real time, bounded).
    bool advanceUntil(const std::function<bool()> &condition, int stepMs = 50);
    void saveScreenshot(const QString &name);

    FakePanel panel{"u", "p"};
    qint64 profile = 0;
    qint64 panelLine = 0;
    std::shared_ptr<MemoryPreferenceStore> settingsStore = std::make_shared<MemoryPreferenceStore>();

private:
    void publish(Kind kind);

    bool m_tv;
    std::unique_ptr<ScreenHarness> m_screen;
    QQuickItem *m_home = nullptr;
    std::vector<QPointer<Engine>> m_engines;
    QJsonArray m_categories[3];
    QJsonArray m_titles[3];
};

} // namespace zelto::testing
