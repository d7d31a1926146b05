/*
 * Checks the account tab of the shell: the header and profile card, the subscription cards and
 * line switching, the guest view, the settings, language and web rows, signing out, deleting the
 * account, the update row and television key navigation. The AccountTab fixture installs its own
 * Updater as the current one for the whole test and takes the screen down before unsetting it.
 * Tests reach the tab through openTab or showTab, which leave it on tab 4 of the shell. They read
 * the subscription cards by their "subscriptionCardN" names through cardText and cardShows.
 * noticeAfter captures the notice an action raises and hides it, so the next call waits for a
 * fresh one.
 */
#include "../screen_test.h"
#include "settings/translations.h"
#include "ui/tv/tv_focus.h"
#include "ui/updater/updater.h"

#include <QJsonArray>

using namespace zelto;
using namespace zelto::testing;

namespace {

class AccountTab : public ScreenTest
{
protected:
    // The updater must be current before any screen is built, since the tab's update row works
    // through it.
    AccountTab() { Updater::setCurrent(&updater); }
    ~AccountTab() override
    {
        // Order matters: the screen is destroyed while this updater is still the current one, and
        // only then is it unset.
        screen.reset();
        Updater::setCurrent(nullptr);
    }

    // The shell of the entered profile with the account tab shown.
    void openTab(qint64 profileId, QSize size = {1280, 720})
    {
        // Enters the profile first, so the shell opens on that profile rather than on the chooser.
        startWatching(profileId);
        showTab(size);
    }
    void showTab(QSize size = {1280, 720}, bool tv = false)
    {
        // The ASSERT_* checks below only return from this helper; gtest records the failure, but
        // the calling test goes on running.
        showApp(size, tv);
        ASSERT_TRUE(shows("shell"));
        state->goTab(4);
        ASSERT_TRUE(shows("accountTab"));
    }
    QString cardText(int card, const char *part) const
    {
        // Cards are numbered from 0 in the order shown, e.g. card 2 is looked up as
        // "subscriptionCard2".
        const QByteArray name = "subscriptionCard" + QByteArray::number(card);
        return textIn(name.constData(), part);
    }
    bool cardShows(int card, const char *part) const
    {
        const QByteArray name = "subscriptionCard" + QByteArray::number(card);
        const QQuickItem *found = itemIn(name.constData(), part);
        // A part that exists but is hidden counts the same as a missing one: both give false.
        return found && found->isVisible();
    }
    QString noticeAfter(const std::function<void()> &act)
    {
        act();
        // If no notice appears in time, the failure is recorded and the current text is still read
        // and returned.
        EXPECT_TRUE(waitUntil([&] { return notices().shown(); }));
        const QString said = notices().text();
        // Hiding the notice here lets a later noticeAfter wait for the next notice instead of
        // seeing this one again.
        notices().hideCurrent();
        return said;
    }
    QJsonObject newerRelease() const
    {
        // Version 1.3.0 with build 22 is newer than the app's 1.2.10 (21). The url points at the
        // test service's /setup.exe, which the last update test finds cannot be downloaded.
        return {{"version", "1.3.0"},
                {"url", service.baseUrl() + "/setup.exe"},
                {"sha256", QString(64, u'a')},
                {"notes", "Faster channel switching."},
                {"build", 22},
                {"size", 1000},
                {"force", false}};
    }

    // Built with a default Platform; the constructor makes it the current updater.
    Updater updater{Updater::Platform{}};
};

TEST_F(AccountTab, TheHeaderTheProfileCardAndTheVersionLine)
{
    // A locked kids profile: the code 2580 is given both when adding the profile and when
    // selecting it.
    const qint64 locked = addProfile(QStringLiteral("Kilitli"), {{"kids", true}, {"color", "#1e90ff"}}, "2580");
    startSignedIn();
    select(locked, QStringLiteral("2580"));
    settle();
    state->setLang(QStringLiteral("en"));
    showTab();
    EXPECT_EQ(text("userInitial"), "A");
    EXPECT_EQ(text("userName"), "ayse");
    EXPECT_EQ(text("userEmail"), "ayse@example.com");
    EXPECT_TRUE(isShown("profileSection"));
    EXPECT_EQ(text("profileName"), "Kilitli");
    EXPECT_EQ(text("profileNote"), "Locked · Kids profile");
    // The border is an object with its own colour. The RGB is compared apart from the alpha,
    // because the card draws the profile's colour at about 60% opacity.
    const QColor border = item("profileCard")->property("border").value<QObject *>()->property("color").value<QColor>();
    EXPECT_EQ(border.rgb(), QColor(0x1e, 0x90, 0xff).rgb());
    EXPECT_NEAR(border.alphaF(), 0.6, 0.01);
    // The version line and the update row both show the running version 1.2.10; only the version
    // line adds the build 21.
    EXPECT_EQ(text("versionLine"), "Zelto TV · Version 1.2.10 (21)");
    EXPECT_TRUE(isShown("linesSection")) << "the viewer's own lines";
    EXPECT_EQ(text("updateRowSubtitle"), "Version 1.2.10");
}

TEST_F(AccountTab, TheInitialIsTheFirstCharacterInCapitalsOrAQuestionMark)
{
    const struct {
        const char *name;
        const char *initial;
    } cases[] = {{"émile", "É"}, {"e\u0301mma", "E\u0301"}, {"ğül", "Ğ"}, {"", "?"}};
    for (const auto &check : cases) {
        // Every case starts over with a new screen, account and line, so each tab is built for
        // that case's name alone.
        screen.reset();
        account = service.addAccount(QString::fromUtf8(check.name), {}, "pw");
        serviceLine = addServiceLine();
        const qint64 profile = addProfile(QStringLiteral("Bir"));
        openTab(profile);
        EXPECT_EQ(text("userInitial"), QString::fromUtf8(check.initial)) << check.name;
        // None of these accounts gets an email, and the email row stays hidden for each of them.
        EXPECT_FALSE(isShown("userEmail")) << check.name;
    }
}

TEST_F(AccountTab, SubscriptionCardsShowStateAndTheLineInUseAndSwitchLines)
{
    // Card 0 is the line the viewer already has under the name "Zelto". These two service lines
    // become cards 1 and 2, and the third, an m3u line, must not get a card here.
    const qint64 expired = addServiceLine({{"label", "Eski"}, {"status", "expired"}});
    const qint64 unnamed = addServiceLine({{"label", ""}, {"is_trial", true}, {"days_left", 5}, {"screens", 3}});
    addServiceLine({{"label", "Kendi"}, {"ext", "m3u"}, {"m3u_url", "http://127.0.0.1:9/list.m3u"}});
    const qint64 ayse = addProfile(QStringLiteral("Ayşe"));
    startSignedIn();
    // Putting the first usable subscription in use makes card 0 the one with the in-use chip and
    // the gold border.
    state->pickSub(state->usableSubs().constFirst());
    select(ayse);
    settle();
    state->setLang(QStringLiteral("en"));
    showTab();
    ASSERT_TRUE(item("subscriptionCard2"));
    EXPECT_FALSE(item("subscriptionCard3")) << "the viewer's own lines are in their own section";
    EXPECT_EQ(cardText(0, "subscriptionTitle"), "Zelto");
    EXPECT_TRUE(cardShows(0, "inUseChip"));
    EXPECT_FALSE(cardShows(0, "useThisButton"));
    EXPECT_EQ(item("subscriptionCard0")->property("border").value<QObject *>()->property("color").value<QColor>(),
              QColor(0xFF, 0xC2, 0x1A));
    EXPECT_EQ(cardText(0, "subscriptionSubtitle"), "Active · This subscription streams on 2 screen(s) at once");

    EXPECT_EQ(cardText(1, "subscriptionTitle"), "Eski");
    EXPECT_FALSE(cardShows(1, "inUseChip"));
    // An expired line offers no button to switch to it, and its subtitle is drawn in grey.
    EXPECT_FALSE(cardShows(1, "useThisButton")) << "an expired line";
    EXPECT_EQ(itemIn("subscriptionCard1", "subscriptionSubtitle")->property("color").value<QColor>(),
              QColor(0x9A, 0xA0, 0xAC));

    // A line with an empty label is titled by its id.
    EXPECT_EQ(cardText(2, "subscriptionTitle"), QStringLiteral("Subscription #%1").arg(unnamed));
    // The subtitle joins its parts with " · ": state, trial mark, days left, then the screen
    // count, and it is drawn in green.
    EXPECT_EQ(cardText(2, "subscriptionSubtitle"), "Active · Trial · " + L::t("days_left", {{"n", "5"}}) +
                                                       " · This subscription streams on 3 screen(s) at once");
    EXPECT_EQ(itemIn("subscriptionCard2", "subscriptionSubtitle")->property("color").value<QColor>(),
              QColor(0x4A, 0xDE, 0x80));
    const QByteArray useThis = "subscriptionCard2";
    ASSERT_TRUE(cardShows(2, "useThisButton"));
    clickOn("accountTab");
    itemIn(useThis.constData(), "useThisButton")->forceActiveFocus();
    // Return on the focused button switches lines. Afterwards the chip and the button trade places
    // between cards 2 and 0.
    screen->click(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return state->subId() == unnamed; }));
    EXPECT_TRUE(waitUntil([&] { return cardShows(2, "inUseChip") && cardShows(0, "useThisButton"); }));
    // The expired line is never the one put in use.
    EXPECT_NE(state->subId(), expired);
}

TEST_F(AccountTab, AGuestSeesNeitherProfileNorSubscriptionsNorAccountDeletion)
{
    start();
    // Starting with a line and no account makes the viewer a guest.
    awaitTask(state->startWithLine(xtreamFields(QStringLiteral("http://127.0.0.1:9"))));
    showTab();
    useTranslations();
    EXPECT_FALSE(isShown("profileSection"));
    EXPECT_FALSE(isShown("subscriptionSection"));
    EXPECT_FALSE(isShown("deleteAccountRow"));
    EXPECT_TRUE(isShown("logoutRow"));
    EXPECT_EQ(text("userName"), L::t("guest_name"));
    state->setLang(QStringLiteral("de"));
    // The guest name is re-read when the language changes, not fixed when the tab was built.
    EXPECT_EQ(text("userName"), L::t("guest_name")) << "in the language of the moment";
}

TEST_F(AccountTab, TheProfileCardEditsTheEnteredProfileAndSwitchesToTheChooser)
{
    const qint64 ayse = addProfile(QStringLiteral("Ayşe"));
    addProfile(QStringLiteral("Can"));
    openTab(ayse);
    clickOn("editProfileButton");
    ASSERT_TRUE(shows("profileEditor"));
    EXPECT_EQ(item("profileEditor")->property("profileId").toLongLong(), ayse);
    EXPECT_EQ(text("editorTitle"), "tr:edit_profile");
    // Typing appends to the text already in the field, so the saved name becomes "Ayşea".
    type("nameField", QStringLiteral("a"));
    clickOn("editorSave");
    ASSERT_TRUE(gone("profileEditor"));
    EXPECT_TRUE(waitUntil([&] { return text("profileName") == "Ayşea"; })) << "the tab follows the saved profile";

    clickOn("switchProfileRow");
    EXPECT_TRUE(shows("profilesScreen"));
    // Switching profiles leaves the entered profile as well as showing the chooser.
    EXPECT_FALSE(state->hasProfile());
}

TEST_F(AccountTab, TheSettingsRowLanguageAndWebPages)
{
    const qint64 ayse = addProfile(QStringLiteral("Ayşe"));
    openTab(ayse);
    useTranslations();
    clickOn("privacyRow");
    clickOn("termsRow");
    clickOn("supportRow");
    // Each row opens exactly one page, and the pages are opened in click order.
    ASSERT_EQ(launcher->opened.size(), 3);
    EXPECT_EQ(launcher->opened.at(0), QUrl("https://www.zelto.example/gizlilik-politikasi"));
    EXPECT_EQ(launcher->opened.at(1), QUrl("https://www.zelto.example/kullanim-kosullari"));
    EXPECT_EQ(launcher->opened.at(2), QUrl("https://www.zelto.example/iletisim"));

    // Before any choice the dropdown shows the device language.
    EXPECT_EQ(textIn("languageChoice", "dropDownText"), "English") << "the device language";
    clickOn("languageChoice");
    ASSERT_TRUE(shows("dropDownChoice2"));
    // Choice 2 is German. Picking it changes the running language, relabels the rows and the
    // version line, and stores "de" under "lang".
    clickOn("dropDownChoice2");
    ASSERT_TRUE(gone("dropDownChoices"));
    EXPECT_EQ(L::lang(), "de");
    EXPECT_EQ(textIn("languageChoice", "dropDownText"), "Deutsch");
    EXPECT_EQ(text("settingsRow"), L::t("settings"));
    EXPECT_EQ(text("versionLine"), "Zelto TV · " + L::t("version") + " 1.2.10 (21)");
    EXPECT_EQ(prefs->getString("lang"), "de");

    clickOn("settingsRow");
    ASSERT_TRUE(shows("settingsScreen"));
    EXPECT_EQ(text("settingsTitle"), L::t("settings"));
}

TEST_F(AccountTab, SignOutLeavesForTheSignInScreen)
{
    const qint64 ayse = addProfile(QStringLiteral("Ayşe"));
    openTab(ayse);
    clickOn("logoutRow");
    EXPECT_TRUE(shows("loginScreen"));
    EXPECT_FALSE(state->signedIn());
}

TEST_F(AccountTab, DeletingTheAccountAsksThePasswordAndOnlyThenSignsOut)
{
    const qint64 ayse = addProfile(QStringLiteral("Ayşe"));
    openTab(ayse);
    useTranslations();
    clickOn("deleteAccountRow");
    ASSERT_TRUE(shows("deleteAccountDialog"));
    // echoMode 2 is TextInput.Password, so what is typed is masked.
    EXPECT_EQ(item("deletePasswordField")->property("echoMode").toInt(), 2) << "hidden";
    // An empty password closes the dialog without any request.
    clickOn("deleteAccountConfirm");
    ASSERT_TRUE(gone("deleteAccountDialog"));

    clickOn("deleteAccountRow");
    ASSERT_TRUE(shows("deleteAccountDialog"));
    type("deletePasswordField", QStringLiteral("typed"));
    // Cancelling drops the typed password without any request.
    clickOn("deleteAccountCancel");
    ASSERT_TRUE(gone("deleteAccountDialog"));

    clickOn("deleteAccountRow");
    ASSERT_TRUE(shows("deleteAccountDialog"));
    type("deletePasswordField", QStringLiteral("wrong"));
    // A wrong password shows the service's own message and leaves the account in place. The
    // request count of 1 proves that the empty and the cancelled tries sent nothing.
    EXPECT_EQ(noticeAfter([&] { clickOn("deleteAccountConfirm"); }), "Şifre hatalı");
    EXPECT_EQ(requestsOf("/account/delete").size(), 1) << "the empty and the cancelled asked nothing";
    EXPECT_TRUE(state->signedIn());
    EXPECT_TRUE(service.hasAccount(account));

    clickOn("deleteAccountRow");
    ASSERT_TRUE(shows("deleteAccountDialog"));
    type("deletePasswordField", QStringLiteral("secret"));
    EXPECT_EQ(noticeAfter([&] { clickOn("deleteAccountConfirm"); }), L::t("deleted"));
    EXPECT_TRUE(shows("loginScreen"));
    EXPECT_FALSE(state->signedIn());
    EXPECT_FALSE(service.hasAccount(account));
    // The password from the field is sent as "password" in the JSON body.
    EXPECT_EQ(bodyOf(requestsOf("/account/delete").constLast()).value("password"), QJsonValue("secret"));
}

TEST_F(AccountTab, ADeletedAccountIsSignedOutAlsoWhenTheTabIsGoneByThen)
{
    const qint64 ayse = addProfile(QStringLiteral("Ayşe"));
    openTab(ayse);
    ScriptedReply later = ScriptedReply::json(R"({"ok":true})");
    // holdAfter = 0 makes the service hold this reply, so the delete request stays pending until
    // releaseHeld.
    later.holdAfter = 0;
    service.enqueue("POST", "/account/delete", later);
    clickOn("deleteAccountRow");
    ASSERT_TRUE(shows("deleteAccountDialog"));
    type("deletePasswordField", QStringLiteral("secret"));
    clickOn("deleteAccountConfirm");
    // Waiting until the request is held makes sure it has reached the service before the profile
    // is left.
    ASSERT_TRUE(waitUntil([&] { return service.heldCount() == 1; }));
    awaitTask(state->leaveProfile());
    ASSERT_TRUE(gone("accountTab"));
    EXPECT_TRUE(state->signedIn());
    service.releaseHeld();
    // Once the held reply arrives, the sign-out still happens, although the tab that started the
    // deletion is gone.
    EXPECT_TRUE(waitUntil([&] { return !state->signedIn(); }));
    EXPECT_TRUE(shows("loginScreen"));
}

TEST_F(AccountTab, TheUpdateRowChecksSaysWhenNothingIsNewerOrTheCheckFailedAndOffersARelease)
{
    const qint64 ayse = addProfile(QStringLiteral("Ayşe"));
    openTab(ayse);
    useTranslations();
    EXPECT_EQ(text("updateRowTitle"), L::t("check_updates"));
    EXPECT_EQ(text("updateRowButton"), L::t("check"));

    // Only this next check gets the 503 reply.
    service.enqueue("GET", "/app/version", ScriptedReply::text("", 503));
    EXPECT_EQ(noticeAfter([&] { clickOn("updateRowButton"); }), L::t("loading_error"));
    EXPECT_EQ(text("updateRowTitle"), L::t("check_updates")) << "a failed check is no news";

    // With no newer release set, the same button now reports the app as up to date.
    EXPECT_EQ(noticeAfter([&] { clickOn("updateRowButton"); }), L::t("up_to_date"));
    EXPECT_EQ(text("updateRowTitle"), L::t("up_to_date"));
    EXPECT_EQ(item("updateRowIcon")->property("name").toString(), "verified");

    service.setRelease(newerRelease());
    clickOn("updateRowButton");
    ASSERT_TRUE(waitUntil([&] { return text("updateRowTitle") == L::t("update_available", {{"v", "1.3.0"}}); }));
    EXPECT_EQ(item("updateRowIcon")->property("name").toString(), "system_update");
    // textFormat 0 is Text.PlainText, so the version from the service is never read as markup.
    EXPECT_EQ(item("updateRowTitle")->property("textFormat").toInt(), 0) << "the service's version as plain text";
    EXPECT_EQ(text("updateRowButton"), L::t("update_now"));
    // The update card over the app is put off first.
    ASSERT_TRUE(shows("updateCard"));
    // The update card that appears over the app is closed with Escape before the row's button is
    // pressed.
    screen->click(Qt::Key_Escape);
    ASSERT_TRUE(hidden("updateCard"));
    EXPECT_EQ(noticeAfter([&] { clickOn("updateRowButton"); }), L::t("loading_error")) << "no installer to download";
}

TEST_F(AccountTab, OnATelevisionTheArrowsGoDownTheRowsAndOkPressesThem)
{
    const qint64 ayse = addProfile(QStringLiteral("Ayşe"));
    startWatching(ayse);
    showTab({1920, 1080}, true);
    item("settingsRow")->forceActiveFocus();
    // Starting on settingsRow, each Down must land on the next row of this list, in order.
    for (const char *next : {"languageChoice", "privacyRow", "termsRow", "supportRow", "logoutRow"}) {
        screen->click(Qt::Key_Down);
        EXPECT_EQ(screen->focusedName(), next);
    }
    // Up from logoutRow goes back to supportRow, and Select presses it, opening the contact page.
    screen->click(Qt::Key_Up);
    screen->click(Qt::Key_Select);
    ASSERT_EQ(launcher->opened.size(), 1);
    EXPECT_EQ(launcher->opened.constFirst().path(), "/iletisim");
}

// A guest's lines from the rail: right from the rail takes the visible control whose centre is
// nearest to the rail item's, from there the arrows reach every line and its buttons, left from
// a line's first button goes back to the rail, and a line put in use hands the focus from its
// hidden button to the one beside it.
TEST_F(AccountTab, OnATelevisionTheLinesAreReachedFromTheRailAndKeepTheFocusInView)
{
    start();
    // A guest with three own lines: one to start with and two added.
    awaitTask(state->startWithLine(xtreamFields(QStringLiteral("http://127.0.0.1:9"))));
    for (const char *server : {"http://127.0.0.1:8", "http://127.0.0.1:7"})
        awaitTask(state->addLine(xtreamFields(QString::fromLatin1(server))));
    showTab({1280, 720}, true);
    // Rail item 4 stands for the account tab, the tab that goTab(4) opens.
    QQuickItem *railItem = TvFocus::candidates(item("rail")).value(4);
    ASSERT_TRUE(railItem);
    railItem->forceActiveFocus();
    screen->click(Qt::Key_Right);
    const QPointF railCentre = TvFocus::sceneRect(railItem).center();
    const auto distance = [&](const QQuickItem *control) {
        return QLineF(railCentre, TvFocus::sceneRect(control).center()).length();
    };
    QQuickItem *reached = screen->focused();
    ASSERT_TRUE(item("accountTab")->isAncestorOf(reached));
    for (QQuickItem *control : TvFocus::candidates(item("accountTab"))) {
        const QRectF rect = TvFocus::sceneRect(control);
        // Only controls that overlap the window vertically are compared; the ones scrolled out of
        // view are left out.
        if (rect.bottom() > 0 && rect.top() < screen->window().height()) {
            EXPECT_LE(distance(reached), distance(control)) << qPrintable(control->objectName());
        }
    }

    // Up to the top and down to the end, each line's card is passed, and its buttons are a move
    // to the side apart.
    QSet<int> cardsPassed;
    const auto walk = [&](int key) {
        // Presses the key until a press leaves the focus where it was, noting on each step which
        // own-line card holds it.
        for (QQuickItem *before = nullptr; before != screen->focused();) {
            before = screen->focused();
            for (int card = 0; card < 3; ++card) {
                if (item(("ownLine" + QByteArray::number(card)).constData())->isAncestorOf(before))
                    cardsPassed.insert(card);
            }
            screen->click(key);
        }
    };
    walk(Qt::Key_Up);
    walk(Qt::Key_Down);
    // Going up to the top and back down to the end passes through all three cards.
    EXPECT_EQ(cardsPassed.size(), 3);
    QQuickItem *edit = itemIn("ownLine2", "lineEdit");
    edit->forceActiveFocus();
    // In a card the buttons run Use, Edit, Remove from left to right: Right from Edit reaches
    // Remove, and two Lefts reach Use.
    screen->click(Qt::Key_Right);
    EXPECT_EQ(screen->focused(), itemIn("ownLine2", "lineRemove"));
    screen->click(Qt::Key_Left);
    screen->click(Qt::Key_Left);
    EXPECT_EQ(screen->focused(), itemIn("ownLine2", "lineUse"));
    // Left from a card's first button leaves the cards and goes to the rail item the test started
    // from.
    screen->click(Qt::Key_Left);
    EXPECT_EQ(screen->focused(), railItem);

    QQuickItem *use = itemIn("ownLine1", "lineUse");
    ASSERT_TRUE(use && use->isVisible());
    use->forceActiveFocus();
    screen->click(Qt::Key_Select);
    const qint64 second = state->lines().value(1).id;
    ASSERT_TRUE(waitUntil([&] { return state->subId() == second; }));
    // Using the line hides its Use button, so the focus must move on to a visible control in that
    // same card.
    ASSERT_TRUE(waitUntil([&] { return screen->focused() != use; }));
    EXPECT_TRUE(screen->focused()->isVisible());
    EXPECT_TRUE(item("ownLine1")->isAncestorOf(screen->focused())) << qPrintable(screen->focusedName());
}

// Putting a line in use hands the keys to that line's card, there and back: the card beside
// offers its own button to switch lines again, which must not hold them.
TEST_F(AccountTab, TheKeysGoToTheCardOfTheOwnLineNowInUse)
{
    start();
    awaitTask(state->startWithLine(xtreamFields(QStringLiteral("http://127.0.0.1:9"))));
    for (const char *server : {"http://127.0.0.1:8", "http://127.0.0.1:7"})
        awaitTask(state->addLine(xtreamFields(QString::fromLatin1(server))));
    showTab();
    // The order 2, 0, 1, 2 switches to every line and then back to one already used.
    for (const int card : {2, 0, 1, 2}) {
        const QByteArray name = "ownLine" + QByteArray::number(card);
        QQuickItem *use = itemIn(name.constData(), "lineUse");
        ASSERT_TRUE(use && use->isVisible()) << card;
        use->forceActiveFocus();
        screen->click(Qt::Key_Select);
        const qint64 line = state->lines().value(card).id;
        ASSERT_TRUE(waitUntil([&] { return state->subId() == line; })) << card;
        // An empty fault string means the focus settled without a problem once the switch was
        // done.
        EXPECT_EQ(screen->focusFaultAtRest().toStdString(), "") << card;
        EXPECT_EQ(screen->focusedName(), "lineEdit") << card;
        EXPECT_TRUE(item(name.constData())->isAncestorOf(screen->focused())) << card;
        // The card in use has no button left of its pencil, and a card's line holds no other:
        // Left goes on to the rail, never to another card's button.
        screen->click(Qt::Key_Left);
        EXPECT_EQ(screen->focusedName(), "railItem4") << card;
    }
}

TEST_F(AccountTab, TheKeysGoToTheCardOfTheSubscriptionNowInUse)
{
    addServiceLine({{"label", "Two"}});
    addServiceLine({{"label", "Three"}});
    const qint64 ayse = addProfile(QStringLiteral("Ayşe"));
    startSignedIn();
    state->pickSub(state->usableSubs().constFirst());
    select(ayse);
    settle();
    showTab();
    // Cards 1 and 2 are the two lines labelled here; card 0 is the one in use at the start.
    for (const int card : {2, 0, 1, 2}) {
        const QByteArray name = "subscriptionCard" + QByteArray::number(card);
        QQuickItem *use = itemIn(name.constData(), "useThisButton");
        ASSERT_TRUE(use && use->isVisible()) << card;
        use->forceActiveFocus();
        screen->click(Qt::Key_Select);
        ASSERT_TRUE(waitUntil([&] { return cardShows(card, "inUseChip"); })) << card;
        EXPECT_EQ(screen->focusFaultAtRest().toStdString(), "") << card;
        // With its button hidden, the card in use hands the keys to its in-use chip.
        EXPECT_EQ(screen->focusedName(), "inUseChip") << card;
        EXPECT_TRUE(item(name.constData())->isAncestorOf(screen->focused())) << card;
    }
    photograph("account-subscription-in-use");
}

TEST_F(AccountTab, InEachLanguage)
{
    addServiceLine({{"label", "Eski"}, {"status", "expired"}});
    const qint64 ayse = addProfile(QStringLiteral("Ayşe"), {{"color", "#e50914"}}, "2580");
    startSignedIn();
    state->pickSub(state->usableSubs().constFirst());
    select(ayse, QStringLiteral("2580"));
    settle();
    showTab();
    useTranslations();
    // Each switch of language must relabel the rows while the screen stays up.
    for (const QString code : {"tr", "en", "de", "da"}) {
        state->setLang(code);
        EXPECT_EQ(text("settingsRow"), L::t("settings")) << code.toStdString();
        photograph("account-" + code);
    }
    // The last picture is taken in Danish, the language the loop ends on.
    scrollToEnd("accountTab");
    photograph("account-end-da");
}

} // namespace
