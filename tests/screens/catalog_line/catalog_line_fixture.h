#pragma once

#include "fakes/panel/fake_panel.h"
#include "screens_on_state_test.h"
#include "state/state_fixture.h"

#include <QStringList>

namespace zelto::testing {

// The browsing screens in the real QML module, over the state with a profile entered on a
// service line whose provider is a fake panel. The test gives each kind's categories and titles
// (ids counted from 1 per kind); the player the gate opens plays on fake engines.
class CatalogLineTest : public ScreensOnStateTest<StateTest>
{
protected:
    // On a television the screens take the remote's focus rules.
    explicit CatalogLineTest(bool tv = false);

    void SetUp() override;

    // A category of the kind with one title per name; returns the titles' ids.
    QList<qint64> addCategory(Kind kind, const QString &id, const QString &title, const QStringList &names);
    // A title listed in a category the panel does not list.
    qint64 addUnlisted(Kind kind, const QString &categoryId, const QString &name);
    // The profile entered, the state installed for the views and a home page shown.
    AppState &enter();
    QQuickItem *home() const { return m_home; }
    // Requests of the panel for an action, of one category when given.
    int panelRequests(const QString &action, const QString &categoryId = {}) const;
    // Moves fake time on in small steps until the condition holds (real time, bounded).
    bool advanceUntil(const std::function<bool()> &condition, int stepMs = 50)
    {
        return ScreensOnStateTest::advanceUntil(condition, stepMs);
    }

    FakePanel panel{"u", "p"};
    qint64 profile = 0;
    qint64 panelLine = 0;

private:
    void publish(Kind kind);

    QQuickItem *m_home = nullptr;
    QJsonArray m_categories[3];
    QJsonArray m_titles[3];
};

} // namespace zelto::testing
