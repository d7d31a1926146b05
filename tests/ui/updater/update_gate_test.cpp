/*
 * Drives the update card in the real root view through the bench's Updater, fed by a fake release
 * service and a loopback download server. The fixture makes that updater current for the test and
 * clears it only after the screen is torn down. publish sets what the service returns and waits
 * for a fresh check, so each assertion after it sees the card as that check left it. The tests
 * cover the card at start, a withdrawn release, postponing per build, forced releases, focus
 * inside the card, download progress and failure, and screenshots in each language.
 */
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "updater_fixture.h"

#include "root/root_view_fixture.h"
#include "settings/translations.h"
#include "settings/translator.h"

#include <QDir>
#include <QTest>

namespace zelto::testing {
namespace {

// The update card in the real root view, over the state and the fake service.
class UpdateGateTest : public RootViewTest, public UpdateBench
{
protected:
    // Set in the constructor, before any test shows the app, so the view finds this updater.
    UpdateGateTest() { Updater::setCurrent(&updater); }
    ~UpdateGateTest() override
    {
        // The screen is reset while the updater is still current; only then is the current updater
        // cleared.
        screen.reset();
        Updater::setCurrent(nullptr);
    }

    // The service publishes release (none: no release) and the updater checks again.
    void publish(std::optional<QJsonObject> release)
    {
        service.setRelease(std::move(release));
        awaitTask(updater.check(state->service()));
    }
    QJsonObject forced(QJsonObject release) const
    {
        // The release is taken by value, so the caller's object keeps its own force flag.
        release.insert("force", true);
        return release;
    }
    // The shell on screen with a rail item focused.
    void showShell()
    {
        // railItem2 is focused so later tests can check that the keys come back to it when the
        // card goes.
        startWatching(addProfile(QStringLiteral("Ayşe")));
        showApp();
        ASSERT_TRUE(shows("shell"));
        screen->item(QStringLiteral("railItem2"))->forceActiveFocus();
        ASSERT_EQ(screen->focusedName(), "railItem2");
    }
    QString text(const char *objectName) const
    {
        return screen->item(QString::fromLatin1(objectName))->property("text").toString();
    }

    // 40000 bytes; its digest and size go into every releaseJson of these tests.
    QByteArray installer = installerOf(40000);
};

TEST_F(UpdateGateTest, AReleaseFoundAtStartCoversTheAppWithItsCard)
{
    QJsonObject release = releaseJson(installer);
    // 5452595 bytes divided by 1048576 is 5.2, shown as "5.2 MB" in updateVersion below.
    release.insert("size", 5452595);
    service.setRelease(release);
    // The release is found during init, before showApp, so the card is there when the app first
    // appears.
    fresh();
    updater.follow(state.get());
    awaitTask(state->init());
    ASSERT_TRUE(waitUntil([&] { return updater.available().has_value(); }));

    showApp();
    EXPECT_TRUE(shows("updateCard"));
    EXPECT_TRUE(screen->waitForFocus(QStringLiteral("updateNow")));
    EXPECT_EQ(text("updateTitle"), "tr:update_title");
    EXPECT_EQ(text("updateVersion"), "1.2.10 → 1.3.0 · 5.2 MB");
    // 0 is Text.PlainText, so markup in a service-given version is not rendered.
    EXPECT_EQ(screen->item("updateVersion")->property("textFormat").toInt(), 0)
        << "the service's version as plain text";
    EXPECT_EQ(text("updateNotes"), "Faster channel switching.");
    EXPECT_TRUE(shows("updateLater"));
    EXPECT_TRUE(hidden("updateForced"));
    EXPECT_TRUE(hidden("updateError"));
    // No profile was added in this test, so the login screen is what lies beneath the card.
    EXPECT_TRUE(shows("loginScreen")) << "the app stays beneath the card";
}

TEST_F(UpdateGateTest, TheAppKeepsItsScreenAndGetsTheFocusBackWhenALaterCheckWithdrawsTheRelease)
{
    showShell();
    // Kept to check after the withdrawal that the same shell object is still shown.
    QQuickItem *shell = screen->item(QStringLiteral("shell"));
    publish(releaseJson(installer));
    ASSERT_TRUE(shows("updateCard"));
    EXPECT_TRUE(screen->waitForFocus(QStringLiteral("updateNow")));
    screen->item(QStringLiteral("railItem2"))->forceActiveFocus();
    // The app beneath cannot keep the keys: the card takes them back before any key reaches it.
    EXPECT_TRUE(screen->waitForFocus(QStringLiteral("updateNow"))) << screen->focusedName().toStdString();
    // Tab moves the keys within the card's layer, never back to the app beneath.
    screen->click(Qt::Key_Tab);
    EXPECT_TRUE(screen->item(QStringLiteral("updateLayer"))->isAncestorOf(screen->focused()));

    publish(std::nullopt);
    EXPECT_TRUE(hidden("updateLayer"));
    EXPECT_EQ(screen->item(QStringLiteral("shell")), shell) << "the same shell, not a new one";
    EXPECT_TRUE(screen->waitForFocus(QStringLiteral("railItem2")));
}

TEST_F(UpdateGateTest, LaterOrBackPostponesThisBuildUntilAnotherIsPublished)
{
    showShell();
    // Each round publishes a new build, 22, then 23, then 24; a postponed build must not hold back
    // the next one. Key 0 stands for choosing Later with the arrow and Return.
    qint64 build = 22;
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Back), 0}) {
        SCOPED_TRACE(build);
        publish(releaseJson(installer, build));
        ASSERT_TRUE(shows("updateCard"));
        ASSERT_TRUE(screen->waitForFocus(QStringLiteral("updateNow")));
        if (key) {
            screen->click(key);
        } else {
            // Later sits left of Update now, one Left away.
            screen->click(Qt::Key_Left);
            ASSERT_EQ(screen->focusedName(), "updateLater");
            screen->click(Qt::Key_Return);
        }
        EXPECT_TRUE(hidden("updateLayer"));
        EXPECT_TRUE(screen->waitForFocus(QStringLiteral("railItem2")));
        // The same build again stays postponed after a fresh check.
        publish(releaseJson(installer, build));
        EXPECT_TRUE(hidden("updateLayer")) << "postponed also after the next check";
        ++build;
    }
}

TEST_F(UpdateGateTest, AForcedReleaseCannotBePostponed)
{
    showShell();
    publish(forced(releaseJson(installer)));
    ASSERT_TRUE(shows("updateCard"));
    ASSERT_TRUE(screen->waitForFocus(QStringLiteral("updateNow")));
    EXPECT_TRUE(hidden("updateLater"));
    EXPECT_TRUE(shows("updateForced"));
    EXPECT_EQ(text("updateForced"), "tr:update_forced");
    // With Later hidden, the button is expected at 420 - 2 * 22 = 376 wide.
    EXPECT_EQ(screen->item(QStringLiteral("updateNow"))->width(), 420 - 2 * 22) << "the button takes the row";
    for (const int key : {Qt::Key_Escape, Qt::Key_Back}) {
        screen->click(key);
        // Whatever the key set going has run and been drawn.
        screen->waitForFrame();
        EXPECT_TRUE(shows("updateCard"));
        EXPECT_EQ(screen->focusedName(), "updateNow");
    }
}

TEST_F(UpdateGateTest, AKeyWhileNothingInTheCardIsFocusedFocusesTheUpdateButton)
{
    showShell();
    publish(releaseJson(installer));
    ASSERT_TRUE(screen->waitForFocus(QStringLiteral("updateNow")));
    // Clearing the button's focus leaves the layer itself holding the keys.
    screen->item(QStringLiteral("updateNow"))->setFocus(false);
    ASSERT_EQ(screen->focusedName(), "updateLayer");
    screen->click(Qt::Key_Down);
    EXPECT_EQ(screen->focusedName(), "updateNow");
    EXPECT_TRUE(shows("updateCard")) << "the key only found the button";
}

TEST_F(UpdateGateTest, TheDownloadShowsItsProgressAndAFailureShowsAsTheError)
{
    showShell();
    // The server holds back all but the first 20000 of the 40000 bytes, and the launcher fails to
    // start, so after the download the attempt ends as an error.
    serve(installer, 20000);
    launcher->starts = false;
    publish(releaseJson(installer));
    ASSERT_TRUE(screen->waitForFocus(QStringLiteral("updateNow")));

    screen->click(Qt::Key_Return);
    ASSERT_TRUE(shows("updateProgressBar"));
    // 20000 of 40000 bytes is 50 %, shown after the downloading text as "%50".
    EXPECT_TRUE(waitFor([&] { return text("updateProgress") == L::t("downloading") + " %50"; }, eventBoundMs));
    EXPECT_TRUE(hidden("updateNow"));
    screen->click(Qt::Key_Escape);
    screen->waitForFrame();
    EXPECT_TRUE(shows("updateCard")) << "no postponing while a download is under way";

    // The rest of the bytes arrive; the failing launcher then turns the finished download into the
    // loading error.
    downloads.releaseHeld();
    EXPECT_TRUE(waitFor([&] { return text("updateError") == L::t("loading_error"); }, eventBoundMs));
    EXPECT_TRUE(hidden("updateProgressBar"));
    EXPECT_TRUE(screen->waitForFocus(QStringLiteral("updateNow")));

    launcher->starts = true;
    screen->click(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return text("updateProgress") == L::t("update_opening"); }, eventBoundMs));
    EXPECT_TRUE(hidden("updateError")) << "a new attempt clears the last error";
    // One successful start asks the app to exit once through the lifecycle.
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(downloads.requests().size(), 1) << "the verified file was used again";
}

// Photographs the card in every language into the build folder, for a look.
TEST_F(UpdateGateTest, CardScreenshotsInEveryLanguage)
{
    showShell();
    I18nTranslator::install(&screen->engine());
    QJsonObject release = releaseJson(installer);
    release.insert("size", 5452595);
    release.insert("notes", "Faster channel switching, a guide that opens at the current programme, and "
                            "fixes for the series list.");
    // The folder comes from the build's ZELTO_SCREENSHOTS macro and is made if it is missing.
    const QString folder = QStringLiteral(ZELTO_SCREENSHOTS);
    QDir().mkpath(folder);
    int index = 0;
    for (const char *lang : {"tr", "en", "de", "da"}) {
        state->setLang(QString::fromLatin1(lang));
        // index % 2 alternates the card: tr and de plain, en and da forced.
        publish(index % 2 ? forced(release) : release);
        ASSERT_TRUE(shows("updateCard"));
        ASSERT_TRUE(screen->waitForFocus(QStringLiteral("updateNow")));
        EXPECT_EQ(text("updateTitle"), L::t("update_title"));
        screen->waitForFrame();
        const QString file = QStringLiteral("%1/update_gate_%2.png").arg(folder, QString::fromLatin1(lang));
        EXPECT_TRUE(screen->window().grabWindow().save(file));
        ++index;
    }

    // Holding after 20000 bytes stops the download at 50 % for the progress screenshot.
    serve(installer, 20000);
    state->setLang(QStringLiteral("de"));
    publish(release);
    ASSERT_TRUE(screen->waitForFocus(QStringLiteral("updateNow")));
    screen->click(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return text("updateProgress") == L::t("downloading") + " %50"; }, eventBoundMs));
    screen->waitForFrame();
    EXPECT_TRUE(screen->window().grabWindow().save(folder + "/update_gate_progress_de.png"));
    // The launcher starts by default, so the finished download moves the card on to opening.
    downloads.releaseHeld();
    EXPECT_TRUE(waitFor([&] { return text("updateProgress") == L::t("update_opening"); }, eventBoundMs));
}

} // namespace
} // namespace zelto::testing
