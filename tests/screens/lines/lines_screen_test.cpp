// The lines section on a stand-in of the account tab and the line form it opens, over the
// state and the fake service, with the lines' providers on loopback: the fake panel, the
// playlist server and the fake portal.
#include "../screen_test.h"
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "fakes/panel/fake_panel.h"
#include "fakes/playlists/fake_playlist_server.h"
#include "fakes/portal/fake_portal.h"
#include "settings/translations.h"

using namespace zelto;
using namespace zelto::testing;

namespace {

// The lines section where the account tab puts it, scrolling with the page.
const QByteArray accountStandIn = R"(
import QtQuick
import ZeltoTV

Rectangle {
    objectName: "accountStandIn"
    color: Theme.page

    Flickable {
        anchors.fill: parent
        contentHeight: section.implicitHeight + 80

        LinesSection {
            id: section

            x: 40
            y: 40
            width: Math.min(720, parent.width - 80)
        }
    }
}
)";

// Credentials the fake panel accepts; the Xtream form tests type them, and addOwnLine stores them
// in every line it adds.
const QString panelUser = QStringLiteral("ayse");
const QString panelPassword = QStringLiteral("gizli");
// The fake portal is built with this MAC; the MAG test types it with dashes and in lower case and
// expects the service to store exactly this form.
const QString portalMac = QStringLiteral("00:1A:79:12:34:56");

// Each test gets its own fake panel, playlist server and portal, all members, so every test starts
// with no recorded requests and no lines of its own at the service.
class LinesScreen : public ScreenTest
{
protected:
    LinesScreen()
    {
        // The playlist server is a member built before this body runs, so it can already serve.
        // The body is a minimal playlist of one entry; the M3U tests save playlistUrl as their
        // address.
        playlistUrl = playlists.serve("/get.php", "#EXTM3U\n#EXTINF:-1,Kanal 1\nhttp://127.0.0.1:9/1.ts\n");
        // English is set before anything is shown, so the tests can compare the section's texts
        // with literal English strings such as "Line added.".
        L::setLang(QStringLiteral("en"));
    }

    // Signed in with a profile entered and the section open.
    void openSection(bool tv = false)
    {
        profileId = addProfile(QStringLiteral("Ayşe"));
        startWatching(profileId);
        showApp({1280, 720}, tv);
        useTranslations();
        ASSERT_TRUE(shows("shell"));
        // The task returned by the push is kept in standIn for the rest of the test.
        standIn.emplace(pushPage(accountStandIn));
        ASSERT_TRUE(shows("linesSection"));
    }
    void openForm()
    {
        clickOn("lineAddButton");
        ASSERT_TRUE(shows("lineForm"));
    }
    // Every line is an active Xtream line on the fake panel. Each key of extra replaces the one of
    // the same name or adds a new one, so {"status", "expired"} turns it into an expired line.
    // Returns the id the fake service gives the line.
    qint64 addOwnLine(const QString &label, QJsonObject extra = {})
    {
        // "ext" holds the line's kind, and ownLinesAtService keeps only the lines that have one.
        QJsonObject line{
            {"label", label},
            {"status", "active"},
            {"ext", "xtream"},
            {"xtream", QJsonObject{{"server", panel.address()}, {"username", panelUser}, {"password", panelPassword}}}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            line.insert(it.key(), it.value());
        return service.addLine(account, line);
    }
    // Lines with an empty or missing "ext" are left out, so the count covers only the lines added
    // through the form or addOwnLine.
    QJsonArray ownLinesAtService() const
    {
        QJsonArray own;
        for (const QJsonValue &line : service.lines(account))
            if (!line.toObject().value("ext").toString().isEmpty())
                own.append(line);
        return own;
    }
    // Cards are named ownLine0, ownLine1 and so on, in the order they are listed. The parts inside
    // each card share names, so a part is looked up inside one card.
    QString card(int index, const char *part) const
    {
        return textIn(qPrintable(QStringLiteral("ownLine%1").arg(index)), part);
    }
    bool cardShows(int index, const char *part) const
    {
        const QQuickItem *found = itemIn(qPrintable(QStringLiteral("ownLine%1").arg(index)), part);
        return found && found->isVisible();
    }
    // clickOn finds its target by name, but every card has parts with the same names. The chosen
    // part is renamed to a name no other item has for the click, then given its name back; for
    // example, lineEdit of ownLine0 becomes clickTarget and then lineEdit again.
    void clickInCard(int index, const char *part)
    {
        QQuickItem *target = itemIn(qPrintable(QStringLiteral("ownLine%1").arg(index)), part);
        ASSERT_TRUE(target) << part;
        target->setObjectName(QStringLiteral("clickTarget"));
        clickOn("clickTarget");
        target->setObjectName(QString::fromLatin1(part));
    }
    // Polls the form's red box until it reads the message or eventBoundMs runs out, because the
    // form's checks and the panel test answer later than the click.
    bool errorReads(const QString &message) const
    {
        return waitFor([&] { return textIn("lineFormError", "errorText") == message; }, eventBoundMs);
    }
    // Polls the notice until it reads the message or eventBoundMs runs out, since the notice only
    // shows once the service has answered.
    bool noticeReads(const QString &message) const
    {
        return waitFor([&] { return notices().text() == message; }, eventBoundMs);
    }
    // Reads the busy flag of the form's state object; the object must exist, so this is only
    // called while the form is open.
    bool formBusy() const { return screen->find(QStringLiteral("lineFormState"))->property("busy").toBool(); }

    FakePanel panel{panelUser, panelPassword};
    FakePlaylistServer playlists;
    FakePortal portal{portalMac};
    QUrl playlistUrl;
    qint64 profileId = 0;
    std::optional<RunningTask<QVariant>> standIn;
};

TEST_F(LinesScreen, EachKindOfLineIsAddedWithWhatItNeeds)
{
    openSection();
    // The title shows how many lines the account has against the cap of 20.
    EXPECT_EQ(text("linesTitle"), "My other IPTV lines  0/20");
    EXPECT_EQ(text("linesNote"), L::t("lines_note"));

    // Xtream Codes: name, panel, user name and password, tried with the panel first.
    openForm();
    EXPECT_EQ(text("lineFormTitle"), "Add line");
    EXPECT_EQ(text("lineSaveButton"), "Add the line");
    EXPECT_TRUE(isShown("kindChip_xtream") && isShown("kindChip_m3u") && isShown("kindChip_mag"));
    EXPECT_TRUE(isShown("linePasswordField"));
    EXPECT_FALSE(isShown("lineEpgField"));
    // The value 2 is the password echo mode of a QML text input.
    EXPECT_EQ(item("linePasswordField")->property("echoMode").toInt(), 2) << "the password is masked";
    type("lineNameField", "Salon");
    // The address is typed with a path, and the body at the service keeps it as typed.
    type("lineServerField", panel.address() + "/player_api.php");
    type("lineUserField", panelUser);
    type("linePasswordField", panelPassword);
    clickOn("lineSaveButton");
    ASSERT_TRUE(noticeReads("Line added."));
    EXPECT_TRUE(gone("lineForm"));
    // The save first asked the panel once with the typed user name and password, and only then
    // sent the line to the service.
    ASSERT_EQ(panel.count(""), 1) << "one credential test";
    ASSERT_EQ(ownLinesAtService().size(), 1);
    // This is the body the app sent to the service. The MAC prefix the form fills in and an empty
    // guide go along even for an Xtream line.
    const QJsonObject added = bodyOf(requestsOf("/lines").last());
    EXPECT_EQ(added, (QJsonObject{{"kind", "xtream"},
                                  {"label", "Salon"},
                                  {"server", panel.address() + "/player_api.php"},
                                  {"username", panelUser},
                                  {"password", panelPassword},
                                  {"mac", "00:1A:79:"},
                                  {"epg", ""}}));

    // M3U: only the playlist and an optional guide; nothing is tried.
    openForm();
    clickOn("kindChip_m3u");
    EXPECT_FALSE(isShown("lineUserField"));
    EXPECT_FALSE(isShown("linePasswordField"));
    EXPECT_FALSE(isShown("lineMacField"));
    EXPECT_TRUE(isShown("lineEpgField"));
    type("lineServerField", playlistUrl.toString());
    clickOn("lineSaveButton");
    ASSERT_TRUE(noticeReads("Line added."));
    ASSERT_TRUE(gone("lineForm"));
    // The panel count is still one, so saving an M3U line tried nothing.
    EXPECT_EQ(panel.count(""), 1);

    // MAG: portal, MAC in any of its spellings, optional guide.
    openForm();
    clickOn("kindChip_mag");
    EXPECT_TRUE(isShown("lineMacField"));
    // Choosing MAG fills the MAC field with this prefix, so the viewer only types the rest.
    EXPECT_EQ(text("lineMacField"), "00:1A:79:");
    type("lineServerField", portal.portalAddress());
    // The text is set directly to try another spelling, with dashes and lower case.
    item("lineMacField")->setProperty("text", "00-1a-79-12-34-56");
    clickOn("lineSaveButton");
    ASSERT_TRUE(gone("lineForm"));

    // The lines come back in the order they were added: Xtream, M3U, MAG.
    const QJsonArray own = ownLinesAtService();
    ASSERT_EQ(own.size(), 3);
    EXPECT_EQ(own[1].toObject().value("m3u_url").toString(), playlistUrl.toString());
    EXPECT_EQ(own[2].toObject().value("portal").toString(), portal.portalAddress());
    EXPECT_EQ(own[2].toObject().value("mac").toString(), portalMac);
    // The title changes only after the app has the new list, so it is waited for.
    ASSERT_TRUE(waitFor([&] { return text("linesTitle") == "My other IPTV lines  3/20"; }, eventBoundMs));
    EXPECT_EQ(card(0, "lineKindTag"), "Xtream");
    EXPECT_EQ(card(0, "lineLabel"), "Salon");
    // The added line has no screens key, and its card reads 1 screens.
    EXPECT_EQ(card(0, "lineDetails"), "Active · 1 screens");
    EXPECT_EQ(card(1, "lineKindTag"), "M3U");
    EXPECT_EQ(card(2, "lineKindTag"), "MAG");
}

TEST_F(LinesScreen, FormRulesReportInTheRedBoxAndSendNothing)
{
    openSection();
    openForm();
    // An empty form fails the first check, with no request sent.
    clickOn("lineSaveButton");
    EXPECT_TRUE(errorReads(L::t("line_fill")));
    // An ftp address is refused by the address check even with a user name and password filled in.
    type("lineServerField", "ftp://panel.example.com");
    type("lineUserField", "u");
    type("linePasswordField", "p");
    clickOn("lineSaveButton");
    EXPECT_TRUE(errorReads(L::t("line_address_bad")));
    clickOn("kindChip_mag");
    // Switching the kind clears the red box at once, with no waiting.
    EXPECT_EQ(textIn("lineFormError", "errorText"), "") << "another kind clears the message";
    item("lineServerField")->setProperty("text", portal.portalAddress());
    clickOn("lineSaveButton");
    // The MAC field holds only its prefix, so the MAC check refuses the save.
    EXPECT_TRUE(errorReads(L::t("line_mac_bad")));
    EXPECT_EQ(text("lineServerField"), portal.portalAddress()) << "the fields keep what was typed";
    // None of the refusals reached the panel or the service.
    EXPECT_EQ(panel.count(""), 0);
    EXPECT_EQ(requestsOf("/lines").size(), 0);
}

TEST_F(LinesScreen, ThePanelsRefusalIsToldAndSaveAnywaySkipsTheTest)
{
    openSection();
    openForm();
    type("lineServerField", panel.address());
    type("lineUserField", panelUser);
    type("linePasswordField", "wrong");
    clickOn("lineSaveButton");
    // A wrong password is told in the red box, and the button turns into Save anyway, which skips
    // the test on the next click.
    ASSERT_TRUE(errorReads(L::t("line_test_auth")));
    EXPECT_EQ(text("lineSaveButton"), "Save anyway");
    EXPECT_EQ(requestsOf("/lines").size(), 0) << "nothing saved";

    // Another kind and back: the test runs again, and an expired account is told as such.
    clickOn("kindChip_m3u");
    // Switching to another kind undoes Save anyway, so coming back to Xtream tests the line again.
    EXPECT_EQ(text("lineSaveButton"), "Add the line");
    clickOn("kindChip_xtream");
    item("linePasswordField")->setProperty("text", panelPassword);
    // The panel now accepts the user but reports the account as expired, and the form shows that
    // status in its message.
    panel.setUserInfo({{"auth", 1}, {"status", "Expired"}});
    clickOn("lineSaveButton");
    ASSERT_TRUE(errorReads("The line is not active (status: Expired)."));
    // Two panel tests so far: one with the wrong password and one with the expired account.
    EXPECT_EQ(panel.count(""), 2);

    // The button reads Save anyway again after this refusal, so this click saves without asking
    // the panel.
    clickOn("lineSaveButton");
    ASSERT_TRUE(noticeReads("Line added."));
    ASSERT_TRUE(gone("lineForm"));
    EXPECT_EQ(panel.count(""), 2) << "saved without a second test";
    EXPECT_EQ(ownLinesAtService().size(), 1);
}

TEST_F(LinesScreen, AnUnreachablePanelIsToldAsSuch)
{
    openSection();
    openForm();
    // Nothing answers as a panel at this address, so the test ends in the network message, not the
    // refusal of the credentials.
    type("lineServerField", "http://127.0.0.1:9");
    type("lineUserField", panelUser);
    type("linePasswordField", panelPassword);
    clickOn("lineSaveButton");
    EXPECT_TRUE(errorReads(L::t("line_test_net")));
    // The form stops being busy after the failed test, so it can be used again.
    EXPECT_FALSE(formBusy());
}

TEST_F(LinesScreen, EditingKeepsTheKindAndTheStoredPassword)
{
    const qint64 own = addOwnLine("Salon");
    openSection();
    clickInCard(0, "lineEdit");
    ASSERT_TRUE(shows("lineForm"));
    EXPECT_EQ(text("lineFormTitle"), "Edit line");
    EXPECT_TRUE(isShown("kindChip_xtream"));
    // When editing, only the chip of the line's own kind exists, so the kind cannot be changed.
    EXPECT_FALSE(item("kindChip_m3u")) << "the kind cannot change";
    EXPECT_FALSE(item("kindChip_mag"));
    EXPECT_EQ(text("lineNameField"), "Salon");
    EXPECT_EQ(text("lineServerField"), panel.address());
    EXPECT_EQ(text("lineUserField"), panelUser);
    // The form never shows the stored password; the field's hint says that leaving it empty keeps
    // the stored one.
    EXPECT_EQ(text("linePasswordField"), "") << "a stored password is never shown";
    EXPECT_EQ(item("linePasswordField")->property("hint").toString(), L::t("line_pass_keep"));

    item("lineNameField")->setProperty("text", "Mutfak");
    clickOn("lineSaveButton");
    ASSERT_TRUE(noticeReads("Line updated"));
    // Tried with the stored password, handed on with an empty one.
    ASSERT_EQ(panel.count(""), 1);
    EXPECT_EQ(panel.requests().last().queryValue("password"), panelPassword);
    const QJsonObject update = bodyOf(requestsOf("/lines/update").last());
    EXPECT_EQ(update.value("password").toString(), "");
    EXPECT_EQ(update.value("label").toString(), "Mutfak");
    // The update names the line by the id the service gave it when it was added.
    EXPECT_EQ(update.value("id").toInteger(), own);
    EXPECT_TRUE(waitFor([&] { return card(0, "lineLabel") == "Mutfak"; }, eventBoundMs));
}

TEST_F(LinesScreen, AnotherActiveLineCanBeUsedAndTheCurrentOneIsMarked)
{
    addOwnLine("Salon");
    // This line gets extra keys for days left and screens, which its card lists after the status.
    const qint64 second = addOwnLine("Mutfak", {{"days_left", 12}, {"screens", 3}});
    addOwnLine("Eski", {{"status", "expired"}});
    openSection();
    EXPECT_EQ(card(1, "lineDetails"), "Active · 3 screens · 12 days left");
    EXPECT_EQ(card(2, "lineDetails"), "Expired · 1 screens");
    // The icon buttons say what they do while they have the focus.
    for (const char *button : {"lineEdit", "lineRemove"}) {
        EXPECT_FALSE(cardShows(1, qPrintable(QString::fromLatin1(button) + "Tooltip"))) << button;
        itemIn("ownLine1", button)->forceActiveFocus();
        EXPECT_TRUE(cardShows(1, qPrintable(QString::fromLatin1(button) + "Tooltip"))) << button;
    }
    EXPECT_EQ(card(1, "lineEditTooltip"), "Edit line");
    EXPECT_EQ(card(1, "lineRemoveTooltip"), "Delete permanently");
    // The first card has no in-use mark, because the line in use is the service's own line.
    EXPECT_FALSE(cardShows(0, "lineInUse")) << "the service line is the current one";
    EXPECT_FALSE(cardShows(2, "lineUse")) << "an inactive line cannot be used";

    clickInCard(1, "lineUse");
    // Using the second line switches the state's current line to that line's id.
    ASSERT_TRUE(waitFor([&] { return state->subId() == second; }, eventBoundMs));
    EXPECT_TRUE(waitFor([&] { return cardShows(1, "lineInUse"); }, eventBoundMs));
    // The card in use swaps its Use button for the mark, and the card that was shown as not in use
    // gets its Use button back.
    EXPECT_FALSE(cardShows(1, "lineUse"));
    EXPECT_TRUE(cardShows(0, "lineUse"));
    // The card in use is drawn with a ring of this colour.
    EXPECT_EQ(item("ownLine1")->property("border").value<QObject *>()->property("color").value<QColor>(),
              QColor("#FFC21A"));
}

TEST_F(LinesScreen, RemovingAsksFirstAndOnlyYesRemoves)
{
    addOwnLine("Salon");
    addOwnLine("Mutfak");
    openSection();

    clickInCard(0, "lineRemove");
    ASSERT_TRUE(shows("lineRemoveDialog"));
    EXPECT_EQ(text("lineRemoveText"), "\"Salon\" is removed from this account and all its devices.");
    // Cancel has the focus first, so a stray OK does not delete.
    EXPECT_TRUE(screen->waitForFocus("lineRemoveCancel")) << "cancel has the focus first";
    // Pictured once the dialog has faded in.
    EXPECT_TRUE(waitFor(
        [&] {
            // The dialog counts as faded in only when its opacity, multiplied by that of every
            // item above it, is 1; the photograph waits for that.
            qreal opacity = 1;
            for (const QQuickItem *up = item("lineRemoveDialog"); up; up = up->parentItem())
                opacity *= up->opacity();
            return opacity == 1;
        },
        eventBoundMs));
    photograph("line-remove-dialog-en");
    // Cancel has the focus, so Select closes the dialog without deleting.
    screen->click(Qt::Key_Select);
    ASSERT_TRUE(gone("lineRemoveDialog"));

    clickInCard(0, "lineRemove");
    ASSERT_TRUE(shows("lineRemoveDialog"));
    screen->click(Qt::Key_Escape); // dismissed
    ASSERT_TRUE(gone("lineRemoveDialog"));
    clickInCard(0, "lineRemove");
    ASSERT_TRUE(shows("lineRemoveDialog"));
    // This point is near the bottom right corner of the 1280 by 720 window, outside the dialog.
    QTest::mouseClick(&screen->window(), Qt::LeftButton, {}, QPoint(1200, 680)); // a tap outside
    ASSERT_TRUE(gone("lineRemoveDialog"));
    EXPECT_EQ(ownLinesAtService().size(), 2);
    EXPECT_EQ(requestsOf("/lines/delete").size(), 0);

    // A refusal by the service keeps the line and says so.
    service.enqueue("POST", "/lines/delete", ScriptedReply::json(R"({"error":"x","message":"no"})", 500));
    clickInCard(0, "lineRemove");
    ASSERT_TRUE(shows("lineRemoveDialog"));
    clickOn("lineRemoveConfirm");
    ASSERT_TRUE(noticeReads(L::t("loading_error")));
    EXPECT_EQ(card(0, "lineLabel"), "Salon");
    // The error notice is hidden before the next attempt.
    notices().hideCurrent();

    clickInCard(0, "lineRemove");
    ASSERT_TRUE(shows("lineRemoveDialog"));
    clickOn("lineRemoveConfirm");
    // With the first line deleted, the second line moves up to card 0, and there is no second card
    // any more.
    ASSERT_TRUE(waitFor([&] { return card(0, "lineLabel") == "Mutfak"; }, eventBoundMs));
    EXPECT_EQ(ownLinesAtService().size(), 1);
    EXPECT_FALSE(item("ownLine1"));
}

// Removing a line makes every card anew, the button the dialog gave the keys back to with them:
// the keys go on to the card now in its place, drawn with its ring, and Down goes on from there.
TEST_F(LinesScreen, OnATelevisionRemovingALineKeepsThePlaceOfTheKeys)
{
    addOwnLine("Salon");
    addOwnLine("Mutfak");
    addOwnLine("Oda");
    openSection(true);
    // The second card's delete button is focused by code, since the test is about where the keys
    // go after the delete.
    itemIn("ownLine1", "lineRemove")->forceActiveFocus();
    screen->click(Qt::Key_Select);
    ASSERT_TRUE(shows("lineRemoveDialog"));
    ASSERT_TRUE(screen->waitForFocus("lineRemoveCancel"));
    // Right moves from Cancel to the confirm button.
    screen->click(Qt::Key_Right);
    ASSERT_EQ(screen->focusedName(), "lineRemoveConfirm");
    screen->click(Qt::Key_Select);
    // After deleting the second of three lines, the third line's label moves into card 1.
    ASSERT_TRUE(waitFor([&] { return card(1, "lineLabel") == "Oda"; }, eventBoundMs));
    ASSERT_TRUE(gone("lineRemoveDialog"));
    // The keys end on the delete button of the card now at index 1, which is a new item, not the
    // button that opened the dialog.
    EXPECT_TRUE(waitFor([&] { return screen->focused() == itemIn("ownLine1", "lineRemove"); }, eventBoundMs))
        << screen->focusedName().toStdString();
    // An empty string means the focus has come to rest on an item drawn as focused.
    EXPECT_EQ(screen->focusFaultAtRest().toStdString(), "");
}

TEST_F(LinesScreen, TwentyLinesIsTheCap)
{
    // 19 lines are added directly at the service, one short of the cap, so the add button is still
    // enabled.
    for (int i = 0; i < 19; ++i)
        addOwnLine(QStringLiteral("Hat %1").arg(i + 1));
    openSection();
    EXPECT_EQ(text("linesTitle"), "My other IPTV lines  19/20");
    EXPECT_TRUE(item("lineAddButton")->isEnabled());

    openForm();
    clickOn("kindChip_m3u");
    type("lineServerField", playlistUrl.toString());
    clickOn("lineSaveButton");
    ASSERT_TRUE(gone("lineForm"));
    // The 20th line, added through the form, reaches the cap, and the add button turns off.
    ASSERT_TRUE(waitFor([&] { return text("linesTitle") == "My other IPTV lines  20/20"; }, eventBoundMs));
    EXPECT_FALSE(item("lineAddButton")->isEnabled());
    // The 20th card has index 19.
    EXPECT_TRUE(item("ownLine19"));
}

TEST_F(LinesScreen, TheTwentyFirstLineIsRefusedInTheForm)
{
    for (int i = 0; i < 19; ++i)
        addOwnLine(QStringLiteral("Hat %1").arg(i + 1));
    openSection();
    openForm();
    // A line added elsewhere meanwhile fills the account.
    addOwnLine("Hat 20");
    awaitTask(state->sync(true));
    clickOn("kindChip_m3u");
    type("lineServerField", playlistUrl.toString());
    clickOn("lineSaveButton");
    // The form refuses the line with the limit message, keeps what was typed and sends nothing.
    EXPECT_TRUE(errorReads(L::t("lines_limit")));
    EXPECT_EQ(text("lineServerField"), playlistUrl.toString());
    EXPECT_EQ(requestsOf("/lines").size(), 0);
}

TEST_F(LinesScreen, InGuestModeTheNoteAndTheWayToSignIn)
{
    // start() opens no profile. The state starts as a guest with an M3U line on the playlist
    // server, so that line is shown as in use.
    start();
    awaitTask(state->startWithLine({{"kind", "m3u"}, {"server", playlistUrl.toString()}}));
    showApp();
    useTranslations();
    ASSERT_TRUE(shows("shell"));
    standIn.emplace(pushPage(accountStandIn));
    ASSERT_TRUE(shows("linesSection"));
    EXPECT_EQ(text("linesNote"), L::t("lines_guest_note"));
    EXPECT_TRUE(cardShows(0, "lineInUse"));
    clickOn("linesSignIn");
    EXPECT_TRUE(shows("loginScreen"));
    // The sign-in link leaves guest mode and shows the login screen.
    EXPECT_FALSE(state->guest());
}

TEST_F(LinesScreen, OnATelevisionTheXtreamChipTakesTheFocusAndTheKeysFillTheForm)
{
    openSection(true);
    openForm();
    // On a television the form gives the focus to the Xtream chip first.
    ASSERT_TRUE(screen->waitForFocus("kindChip_xtream"));
    screen->click(Qt::Key_Right);
    EXPECT_EQ(screen->focusedName(), "kindChip_m3u");
    // Select on a chip switches the kind, which shows the guide field of the M3U kind.
    screen->click(Qt::Key_Select);
    EXPECT_TRUE(waitFor([&] { return isShown("lineEpgField"); }, eventBoundMs));
    screen->click(Qt::Key_Down);
    EXPECT_EQ(screen->focusedName(), "lineNameField");
    // On a television the field becomes editable only after OK, so arrow keys pass over it.
    EXPECT_TRUE(item("lineNameField")->property("readOnly").toBool()) << "read-only until OK";
}

TEST_F(LinesScreen, SectionAndFormInEachLanguage)
{
    addOwnLine("Salon", {{"days_left", 12}});
    addOwnLine("Eski", {{"status", "expired"}, {"ext", "m3u"}});
    openSection();
    // Each language is set on the state, and the section and the form are photographed in it.
    for (const QString code : {"tr", "en", "de", "da"}) {
        state->setLang(code);
        EXPECT_EQ(text("linesNote"), L::t("lines_note")) << code.toStdString();
        photograph("lines-section-" + code);
        // The last button of a card names what it does, its label inside the window.
        itemIn("ownLine0", "lineRemove")->forceActiveFocus();
        // The delete button's tooltip is checked against the translation of the current language.
        EXPECT_EQ(card(0, "lineRemoveTooltip"), L::t("delete")) << code.toStdString();
        photograph("lines-section-remove-tooltip-" + code);
        openForm();
        for (const QString kind : {"xtream", "m3u", "mag"}) {
            clickOn(qPrintable("kindChip_" + kind));
            photograph("line-form-" + kind + "-" + code);
        }
        // Popping the navigator closes the form before the next language.
        navigator().pop();
        ASSERT_TRUE(gone("lineForm"));
    }
}

} // namespace
