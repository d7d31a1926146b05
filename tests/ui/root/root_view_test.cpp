/*
 * Tests the root view's routing through RootRouter. The splash shows until the state is ready, and
 * then sign-in, line pick, profiles or a shell follows from what is stored. Each route's QML is
 * loaded only when first shown, and the switch between routes may cross-fade. Tests also check
 * where keys go during a fade, that a new shell is made per profile, that pushed pages close when
 * the shell is left, and that open screens are relabelled in place on a language change.
 */
#include "common/event_bound.h"
#include "common/held_animations.h"
#include "common/wait_for.h"
#include "root_view_fixture.h"
#include "settings/translations.h"
#include "settings/translator.h"

#include <QPointer>
#include <QTest>
#include <QtQml/private/qqmlengine_p.h>
#include <memory>

using namespace zelto;
using namespace zelto::testing;
using Route = RootRouter::Route;

namespace {

using RootView = RootViewTest;

// The router key of a profile's shell; for example, profile 7 gives "p7".
QString keyOf(qint64 profileId)
{
    return QStringLiteral("p%1").arg(profileId);
}

// The view is shown before init, so the splash can be seen. With nothing stored, init lands on
// SignIn with an empty key and no cross-fade.
TEST_F(RootView, ShowsTheSplashUntilReadyThenTheSignInScreenWithoutAFade)
{
    fresh();
    showApp();
    EXPECT_EQ(router().route(), Route::Splash);
    EXPECT_TRUE(shows("splash"));

    awaitTask(state->init());
    EXPECT_EQ(router().route(), Route::SignIn);
    EXPECT_EQ(router().key(), QString());
    EXPECT_FALSE(router().crossFade());
    EXPECT_TRUE(shows("loginScreen"));
    EXPECT_EQ(screen->item(QStringLiteral("loginScreen"))->opacity(), 1.0) << "shown bare, not faded in";
}

// Each view's file is loaded when its route is first shown: the first window waits for the splash
// alone, and the sign-in screen for none of the screens that come after it.
TEST_F(RootView, LoadsEachViewWhenItsRouteIsFirstShown)
{
    // Asks the engine's private type loader whether a module file is already loaded, without
    // loading it.
    const auto loaded = [&](const char *file) {
        const QUrl url(QStringLiteral("qrc:/qt/qml/ZeltoTV/") + QLatin1String(file));
        return QQmlEnginePrivate::get(&screen->engine())->typeLoader.isTypeLoaded(url);
    };
    const char *const afterSignIn[] = {"screens/sub_pick/SubPickScreen.qml", "screens/profiles/ProfilesScreen.qml",
                                       "screens/shell/Shell.qml"};
    fresh();
    showApp();
    ASSERT_TRUE(shows("splash"));
    EXPECT_FALSE(loaded("screens/login/LoginScreen.qml"));

    awaitTask(state->init());
    ASSERT_TRUE(shows("loginScreen"));
    EXPECT_TRUE(loaded("screens/login/LoginScreen.qml"));
    for (const char *file : afterSignIn)
        EXPECT_FALSE(loaded(file)) << file;
}

TEST_F(RootView, ChoosingAProfileCrossFadesFromTheChooserIntoItsShell)
{
    const qint64 profile = addProfile(QStringLiteral("Ayşe"));
    // With a stored refresh token, init is expected to skip sign-in and land on the profile
    // chooser.
    awaitTask(secure->write("refresh", service.openSession(account).refresh));
    fresh();
    showApp();
    awaitTask(state->init());
    EXPECT_EQ(router().route(), Route::Profiles);
    EXPECT_EQ(router().key(), QStringLiteral("who"));
    EXPECT_FALSE(router().crossFade()) << "the splash goes without a transition";
    ASSERT_TRUE(shows("profilesScreen"));

    auto fade = std::make_unique<HeldAnimations>(); // the keys come in the middle of the fade
    select(profile);
    EXPECT_EQ(router().route(), Route::Shell);
    EXPECT_EQ(router().key(), keyOf(profile));
    EXPECT_TRUE(router().crossFade());
    ASSERT_TRUE(screen->find(QStringLiteral("shell")));
    const QPointer<QQuickItem> chooser = screen->item(QStringLiteral("profilesScreen"));
    EXPECT_TRUE(chooser) << "both are shown while they cross-fade";
    // After 100 ms of the held fade, the shell's opacity must lie strictly between 0 and 1.
    fade->advanceBy(100);
    const qreal halfway = screen->item(QStringLiteral("shell"))->opacity();
    EXPECT_TRUE(halfway > 0 && halfway < 1) << halfway;
    // The chooser still exists during the fade (checked through a QPointer), yet no navigation key
    // may move focus into it.
    for (const int key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Up, Qt::Key_Left}) {
        screen->click(key);
        EXPECT_TRUE(chooser && !chooser->isAncestorOf(screen->focused())) << "key " << key << " reached the chooser";
    }
    EXPECT_TRUE(chooser) << "the keys came after the chooser had gone";
    fade->advanceBy(1000);
    // Releasing the held animations lets the chooser be removed, which gone then waits for.
    fade.reset();
    EXPECT_TRUE(gone("profilesScreen"));
    EXPECT_EQ(screen->item(QStringLiteral("shell"))->opacity(), 1.0);
    EXPECT_TRUE(screen->item(QStringLiteral("shell"))->isAncestorOf(screen->focused()))
        << "keys reach the shell, not " << screen->focusedName().toStdString();
    // The new shell's controller must work on the same AppState the fixture holds.
    EXPECT_EQ(screen->find(QStringLiteral("shellController"))->property("appState").value<QObject *>(), state.get());
}

TEST_F(RootView, WithTwoUsableLinesTheLineIsPickedBeforeTheProfile)
{
    // Together with the line from startSignedIn this gives two usable lines, so the router asks
    // for a line first under the key "subs".
    addServiceLine({{"label", "Second"}});
    startSignedIn();
    showApp();
    EXPECT_EQ(router().route(), Route::SubPick);
    EXPECT_EQ(router().key(), QStringLiteral("subs"));
    EXPECT_TRUE(shows("subPickScreen"));

    state->pickSub(state->usableSubs().constLast());
    EXPECT_EQ(router().route(), Route::Profiles);
    EXPECT_TRUE(router().crossFade());
    EXPECT_TRUE(shows("profilesScreen"));
    EXPECT_TRUE(gone("subPickScreen"));
}

TEST_F(RootView, AnotherProfileGetsANewShellWithFreshTabs)
{
    const qint64 first = addProfile(QStringLiteral("Ayşe"));
    const qint64 second = addProfile(QStringLiteral("Can"));
    startWatching(first);
    showApp();
    EXPECT_EQ(router().key(), keyOf(first));
    QPointer<QObject> firstShell = screen->find(QStringLiteral("shell"));
    ASSERT_TRUE(firstShell);
    // The first shell is moved to tab 2; the second must start at tab 0, which shows it is a new
    // shell and not the old one reused.
    screen->find(QStringLiteral("shellController"))->setProperty("tab", 2);

    select(second);
    EXPECT_EQ(router().key(), keyOf(second));
    EXPECT_TRUE(router().crossFade());
    EXPECT_TRUE(waitFor([&] { return firstShell.isNull(); }, eventBoundMs));
    QObject *secondShell = screen->find(QStringLiteral("shellController"));
    ASSERT_TRUE(secondShell);
    EXPECT_EQ(secondShell->property("tab").toInt(), 0);
}

// Sign-out leads to SignIn without a fade, and leaving the profile leads to Profiles with one. In
// both, the pushed page closes, its task ends with an empty QVariant, and the stack depth goes
// back to 0.
TEST_F(RootView, LeavingTheShellClosesEveryPageAboveIt)
{
    const qint64 profile = addProfile(QStringLiteral("Ayşe"));
    const struct {
        const char *name;
        std::function<QCoro::Task<void>(AppState &)> leave;
        Route after;
        bool crossFade;
    } exits[] = {
        {"sign-out", [](AppState &s) { return s.logout(); }, Route::SignIn, false},
        {"profile left", [](AppState &s) { return s.leaveProfile(); }, Route::Profiles, true},
    };
    for (const auto &exit : exits) {
        SCOPED_TRACE(exit.name);
        // Each case starts watching again and builds a new screen; showApp replaces the harness,
        // which destroys the previous one.
        startWatching(profile);
        showApp();
        RunningTask<QVariant> page = pushPage();
        ASSERT_TRUE(shows("pushedPage"));
        ASSERT_EQ(navigator().depth(), 1);

        awaitTask(exit.leave(*state));
        EXPECT_EQ(router().route(), exit.after);
        EXPECT_EQ(router().crossFade(), exit.crossFade);
        EXPECT_TRUE(gone("pushedPage"));
        EXPECT_EQ(page.result(), QVariant()) << "the page's opening ends when it is closed";
        EXPECT_EQ(navigator().depth(), 0);
        EXPECT_TRUE(gone("shell"));
    }
}

TEST_F(RootView, ALanguageChangeRelabelsTheOpenScreensAndKeepsThemOpen)
{
    start();
    showApp();
    // The app installs the table's translator before its root view is made.
    I18nTranslator::install(&screen->engine());
    // Retranslating after the install lets the already built sign-in title take its text from the
    // table.
    screen->engine().retranslate();
    const QQuickItem *title = screen->item(QStringLiteral("loginTitle"));
    ASSERT_TRUE(title);
    EXPECT_TRUE(waitFor([&] { return title->property("text") == L::t(QStringLiteral("login_title")); }, eventBoundMs));
    // The page's text goes through qsTr, so only the engine's retranslation can change it.
    RunningTask<QVariant> page = pushPage(R"(
import QtQuick
Text { objectName: "pushedPage"; text: qsTr("retry") }
)");
    ASSERT_TRUE(shows("pushedPage"));
    const QString english = screen->item(QStringLiteral("pushedPage"))->property("text").toString();

    state->setLang(QStringLiteral("de"));
    const QString german = L::t(QStringLiteral("retry"));
    // The check would prove nothing if the German and English texts were the same.
    ASSERT_NE(german, english);
    EXPECT_TRUE(waitFor([&] { return screen->item("pushedPage")->property("text") == german; }, eventBoundMs));
    EXPECT_EQ(title->property("text").toString(), L::t(QStringLiteral("login_title")));
    EXPECT_EQ(screen->engine().uiLanguage(), QStringLiteral("de"));
    // The page's task must still be open, so the language change did not rebuild the stack.
    EXPECT_FALSE(page.finished()) << "the open page stays open";
}

} // namespace
