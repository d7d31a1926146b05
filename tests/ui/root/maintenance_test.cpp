/*
 * Tests the root view's maintenance gate. Entering maintenance destroys the navigator with its
 * shell and every pushed page, and leaving builds a new navigator at the router's current choice,
 * with focus in the shell. The service's title and message are shown only when the language is
 * "tr", and each empty one falls back to its translated text (maint_title, maint_msg) on its own.
 * A later language change switches between the two without leaving maintenance.
 */
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "root_view_fixture.h"
#include "settings/translations.h"
#include "ui/root/maint_gate.h"

#include <QPointer>
#include <QTest>

using namespace zelto;
using namespace zelto::testing;

namespace {

class Maintenance : public RootViewTest
{
protected:
    // Found by objectName "maintGate"; the cast is dereferenced without a check.
    MaintGate &gate() const { return *qobject_cast<MaintGate *>(screen->find(QStringLiteral("maintGate"))); }
    QString shownText(const char *objectName) const
    {
        return screen->item(QString::fromLatin1(objectName))->property("text").toString();
    }
};

TEST_F(Maintenance, ClosesEveryScreenAndAfterwardsShowsTheRoutersChoice)
{
    const qint64 profile = addProfile(QStringLiteral("Ayşe"));
    startWatching(profile);
    showApp();
    QPointer<QObject> shellBefore = screen->find(QStringLiteral("shell"));
    // The task stays open while the pushed page is on the stack.
    RunningTask<QVariant> player = pushPage();
    ASSERT_TRUE(shows("pushedPage"));
    QPointer<QObject> playerPage = screen->find(QStringLiteral("pushedPage"));

    state->enterMaintenance(QStringLiteral("Bakım"), QStringLiteral("Birazdan döneriz"));
    EXPECT_TRUE(shows("maintenancePage"));
    // A QPointer turns null only on deletion, so this tells destroyed apart from hidden.
    EXPECT_TRUE(waitFor([&] { return playerPage.isNull(); }, eventBoundMs)) << "the page is destroyed, not hidden";
    EXPECT_EQ(player.result(), QVariant()) << "the page's opening ends when the stack is destroyed";
    EXPECT_TRUE(gone("navigatorView"));
    EXPECT_TRUE(shellBefore.isNull());

    // Leaving must bring back a shell with focus and an empty stack; the old pushed page must not
    // come back.
    state->exitMaintenance();
    EXPECT_TRUE(hidden("maintenancePage"));
    EXPECT_TRUE(shows("shell")) << "a new navigator shows the router's current choice";
    EXPECT_TRUE(screen->item(QStringLiteral("shell"))->isAncestorOf(screen->focused()))
        << "keys reach the shell, not " << screen->focusedName().toStdString();
    EXPECT_EQ(navigator().depth(), 0);
    EXPECT_FALSE(screen->find(QStringLiteral("pushedPage")));
}

TEST_F(Maintenance, TheServicesTextsAreShownOnlyToTurkishUsers)
{
    start();
    showApp();
    const struct {
        const char *lang;
        const char *title;
        const char *message;
        bool serviceTexts;
    } cases[] = {
        {"tr", "Bakım çalışması", "Birazdan döneriz", true},
        {"de", "Bakım çalışması", "Birazdan döneriz", false},
        {"en", "Bakım çalışması", "", false},
        {"tr", "", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lang + std::string(" / ") + c.title);
        state->setLang(QString::fromLatin1(c.lang));
        state->enterMaintenance(QString::fromUtf8(c.title), QString::fromUtf8(c.message));
        ASSERT_TRUE(shows("maintenancePage"));
        // For example, "de" with both texts given expects the translations, and "tr" with empty
        // texts expects them too.
        const QString title = c.serviceTexts ? QString::fromUtf8(c.title) : L::t(QStringLiteral("maint_title"));
        const QString message = c.serviceTexts ? QString::fromUtf8(c.message) : L::t(QStringLiteral("maint_msg"));
        EXPECT_EQ(shownText("maintTitle"), title);
        EXPECT_EQ(shownText("maintMessage"), message);
        state->exitMaintenance();
        ASSERT_TRUE(hidden("maintenancePage"));
    }
}

TEST_F(Maintenance, ALanguageChangeSwitchesBetweenTheServicesAndTheTranslatedTexts)
{
    start();
    state->setLang(QStringLiteral("tr"));
    showApp();
    state->enterMaintenance(QStringLiteral("Bakım"), QString());
    ASSERT_TRUE(shows("maintenancePage"));
    EXPECT_EQ(shownText("maintTitle"), QStringLiteral("Bakım"));
    // The service's title stays while its empty message falls back, so the two texts are chosen
    // separately.
    EXPECT_EQ(shownText("maintMessage"), L::t(QStringLiteral("maint_msg"))) << "an empty message falls back";

    // With maintenance still on, switching to "da" must switch both the gate's title property and
    // the shown text to the translation.
    state->setLang(QStringLiteral("da"));
    EXPECT_EQ(gate().title(), L::t(QStringLiteral("maint_title")));
    EXPECT_EQ(shownText("maintTitle"), L::t(QStringLiteral("maint_title")));
}

} // namespace
