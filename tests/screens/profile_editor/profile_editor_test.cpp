/*
 * Screen tests for the profile editor, reached through the profile chooser, possibly after the
 * line picker. The fake service is seeded with profiles, avatar and colour choices and lines
 * before the editor opens. The editor's state is read from and set on its controller's properties,
 * alongside clicks and typing on named items. What a save sends is checked from the POST bodies
 * recorded on "/profiles". Each test builds its own service state; the fixture's helpers only wrap
 * the common steps and reads.
 */
#include "../screen_test.h"
#include "settings/translations.h"

#include <QJsonArray>

using namespace zelto;
using namespace zelto::testing;

namespace {

// Fixture whose helpers open the editor, read the controller and collect the profile saves that
// reached the fake service.
class ProfileEditorScreen : public ScreenTest
{
protected:
    // The chooser, and from it the editor of a new profile or, in manage mode, of the profile
    // at row.
    void openEditor(int row = -1)
    {
        // The session must be signed in and the app shown before any screen can be waited for.
        startSignedIn();
        showApp();
        // With two usable lines the line picker comes first.
        ASSERT_TRUE(waitUntil([&] { return isShown("profilesScreen") || isShown("subPickScreen"); }));
        // When the picker comes first, the first usable line is picked through the app state
        // rather than by clicking, so the chooser follows.
        if (isShown("subPickScreen")) {
            state->pickSub(state->usableSubs().constFirst());
            ASSERT_TRUE(shows("profilesScreen"));
        }
        ASSERT_TRUE(waitUntil([&] { return isShown("profileTiles"); }));
        // A negative row means a new profile through the add tile; any other row needs manage mode
        // first, where a tile opens its editor instead of entering the profile.
        if (row < 0) {
            clickOn("addProfileTile");
        } else {
            clickOn("manageButton");
            // Tiles are named by their zero-based row, so row 0 is "profileTile0"; the wait covers
            // tiles that are still being built.
            const QByteArray tile = "profileTile" + QByteArray::number(row);
            ASSERT_TRUE(waitUntil([&] { return item(tile.constData()) != nullptr; }));
            clickOn(tile.constData());
        }
        ASSERT_TRUE(shows("profileEditor"));
    }
    // Looked up on each call, so it always finds the controller of the editor open at that moment.
    QObject *editor() const { return screen->find(QStringLiteral("profileEditorController")); }
    QString chosenAvatar() const { return editor()->property("avatarKey").toString(); }
    QString chosenColor() const { return editor()->property("color").toString(); }
    // Only POSTs count as saves; other methods on "/profiles" are left out, and the bodies stay in
    // the order they were sent.
    QList<QJsonObject> saves() const
    {
        QList<QJsonObject> sent;
        for (const RecordedRequest &request : requestsOf("/profiles"))
            if (request.method == "POST")
                sent.append(bodyOf(request));
        return sent;
    }
    // Saves and waits until the editor closes.
    void saveAndClose()
    {
        clickOn("editorSave");
        ASSERT_TRUE(gone("profileEditor"));
    }
    // Saves and waits for the notice the editor shows instead of closing.
    QString saveRefused()
    {
        clickOn("editorSave");
        // The wait ends once a notice is up and the controller has finished saving, so the editor
        // is not checked while the request is still pending.
        EXPECT_TRUE(waitUntil([&] { return notices().shown() && !editor()->property("saving").toBool(); }));
        EXPECT_TRUE(isShown("profileEditor"));
        // The notice text is read and then hidden, so the next refusal in the same test starts
        // with no notice up.
        const QString said = notices().text();
        notices().hideCurrent();
        return said;
    }
    // Pictures of the fake service: a1 shows /img/p1.png and so on.
    QString picture(int number) const { return service.baseUrl() + QStringLiteral("/img/p%1.png").arg(number); }
    // Keys run a1 to aN with matching pictures; count 4 gives a1 to a4 at /img/p1.png to
    // /img/p4.png.
    QJsonArray avatarChoices(int count) const
    {
        QJsonArray avatars;
        for (int i = 1; i <= count; ++i)
            avatars.append(QJsonObject{{"key", QStringLiteral("a%1").arg(i)}, {"url", picture(i)}});
        return avatars;
    }
};

TEST_F(ProfileEditorScreen, ANewProfileStartsFromTheChoiceAtTheCountAndSendsWhatWasChosen)
{
    addProfile(QStringLiteral("Ayşe"));
    addProfile(QStringLiteral("Can"));
    // Eight avatars and six colours; the last argument is passed as the service's third
    // profile-choice setting.
    service.setProfileChoices(avatarChoices(8), {"#111111", "#222222", "#333333", "#444444", "#555555", "#666666"}, 5);
    openEditor();
    EXPECT_EQ(text("editorTitle"), "tr:add_profile");
    // With two profiles already present, the new profile starts at zero-based index 2 of both
    // lists: a3 and #333333.
    EXPECT_EQ(chosenAvatar(), "a3") << "position 2 of 8";
    EXPECT_EQ(chosenColor(), "#333333");
    EXPECT_EQ(item("editorAvatar")->property("url").toString(), picture(3));
    EXPECT_FALSE(isShown("deleteProfileButton"));
    EXPECT_FALSE(isShown("currentPinField"));
    EXPECT_FALSE(isShown("lineChoice")) << "one usable line";
    EXPECT_EQ(textIn("newPinField", "fieldLabel"), "tr:set_pin");

    type("nameField", QStringLiteral("  Deniz Su  "));
    // Choice items are zero-based, so avatarChoice5 is the sixth avatar, a6, and colorChoice0 is
    // #111111.
    clickOn("avatarChoice5");
    clickOn("colorChoice0");
    EXPECT_EQ(item("editorAvatar")->property("borderColor").value<QColor>(), QColor(0x11, 0x11, 0x11));
    clickOn("adultSwitch");
    // The PIN field keeps only digits, so "12a34" becomes "1234".
    type("newPinField", QStringLiteral("12a34"));
    EXPECT_EQ(editor()->property("newPin").toString(), "1234") << "the letter is dropped";
    saveAndClose();

    ASSERT_EQ(saves().size(), 1);
    const QJsonObject sent = saves().constFirst();
    // The name goes out trimmed, and the kids and adult switches go out as 0 and 1 rather than as
    // booleans.
    EXPECT_EQ(
        sent,
        (QJsonObject{
            {"name", "Deniz Su"}, {"avatar", "a6"}, {"color", "#111111"}, {"kids", 0}, {"adult", 1}, {"pin", "1234"}}));
    // With two earlier profiles the new one is the third tile, zero-based index 2.
    ASSERT_TRUE(waitUntil([&] { return item("profileTile2") != nullptr; })) << "the chooser shows the new one";
    EXPECT_EQ(textIn("profileTile2", "tileName"), "Deniz Su");
}

TEST_F(ProfileEditorScreen, WithoutChoicesANewProfileTakesP1AndTheGold)
{
    // Empty avatar and colour lists leave the editor nothing to choose from, so it uses its fixed
    // fallbacks.
    service.setProfileChoices({}, {}, 3);
    openEditor();
    EXPECT_EQ(chosenAvatar(), "p1");
    EXPECT_EQ(chosenColor(), "#ffc21a");
    // The fallback avatar has no picture address, so the editor's avatar shows the generic person
    // image.
    EXPECT_TRUE(itemIn("editorAvatar", "avatarPicture")->property("url").toString().isEmpty()) << "the person";
    type("nameField", QStringLiteral("Ece"));
    saveAndClose();
    EXPECT_EQ(saves().constFirst().value("avatar"), QJsonValue("p1"));
}

TEST_F(ProfileEditorScreen, LocalChecksKeepTheEditorOpenAndSendNothing)
{
    openEditor();
    useTranslations();
    const struct {
        const char *name;
        const char *pin;
        const char *notice;
    } cases[] = {
        {"", "", "profile_name_req"},
        {"    ", "", "profile_name_req"},
        {"Ece", "123", "pin_4"},
    };
    for (const auto &check : cases) {
        // Both the field and the controller's name are cleared, so each case starts from an empty
        // name.
        type("nameField", QString());
        editor()->setProperty("name", QString());
        type("nameField", QString::fromUtf8(check.name));
        // Setting the PIN on the controller sets it directly rather than through the field, so a
        // three-digit PIN can be tried.
        editor()->setProperty("newPin", QString::fromLatin1(check.pin));
        // The refusal is compared with the translated notice, since translations were switched on
        // after the editor opened.
        EXPECT_EQ(saveRefused(), L::t(QString::fromLatin1(check.notice))) << check.name << "/" << check.pin;
    }
    EXPECT_TRUE(saves().isEmpty());

    editor()->setProperty("name", QString());
    // Twenty-six letters are typed; the name keeps the first twenty and the counter reads full.
    type("nameField", QStringLiteral("Abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(editor()->property("name").toString(), "Abcdefghijklmnopqrst") << "at most 20 characters";
    EXPECT_EQ(text("nameCounter"), "20/20");
}

TEST_F(ProfileEditorScreen, KidsOnHidesAdultAndSendsItOff)
{
    // The profile starts with adult on, which the switch must show when editing.
    addProfile(QStringLiteral("Ayşe"), {{"adult", true}});
    openEditor(0);
    EXPECT_EQ(text("editorTitle"), "tr:edit_profile");
    EXPECT_TRUE(item("adultSwitch")->property("checked").toBool());
    clickOn("kidsSwitch");
    // Turning kids on hides the adult switch.
    EXPECT_FALSE(isShown("adultSwitch"));
    clickOn("kidsSwitch");
    ASSERT_TRUE(isShown("adultSwitch"));
    // Turning kids off again shows the adult switch off, even though the profile was adult.
    EXPECT_FALSE(item("adultSwitch")->property("checked").toBool()) << "kids off again shows adult off";
    // Adult is switched on and then kids turned on, so the save must still send adult 0 next to
    // kids 1.
    clickOn("adultSwitch");
    clickOn("kidsSwitch");
    saveAndClose();
    EXPECT_EQ(saves().constFirst().value("kids"), QJsonValue(1));
    EXPECT_EQ(saves().constFirst().value("adult"), QJsonValue(0));
}

TEST_F(ProfileEditorScreen, ALockedProfileAsksItsPinForAChangeAndKeepsTheFormOnARefusal)
{
    const qint64 locked = addProfile(QStringLiteral("Kilitli"), {}, QStringLiteral("2580"));
    addProfile(QStringLiteral("Can"));
    openEditor(0);
    EXPECT_EQ(textIn("newPinField", "fieldLabel"), "tr:new_pin");
    ASSERT_TRUE(isShown("currentPinField"));
    // Ticking the remove-PIN box on a locked profile requires its current PIN before the change is
    // saved.
    clickOn("removePinBox");
    type("currentPinField", QStringLiteral("1111"));
    // A wrong current PIN is refused by the service, and its own message is shown as the notice.
    EXPECT_EQ(saveRefused(), "PIN hatalı") << "the service's message";
    EXPECT_TRUE(item("removePinBox")->property("checked").toBool()) << "the form keeps its values";

    // The controller's current PIN is emptied first, so the field holds only the retyped PIN.
    editor()->setProperty("currentPin", QString());
    type("currentPinField", QStringLiteral("2580"));
    saveAndClose();
    // The refused attempt was also posted, so the last save is the accepted one.
    const QJsonObject sent = saves().constLast();
    EXPECT_EQ(sent.value("id").toInteger(), locked);
    EXPECT_EQ(sent.value("pin_clear"), QJsonValue(1));
    EXPECT_EQ(sent.value("current_pin"), QJsonValue("2580"));
    // Removing the PIN sends pin_clear with the current PIN and no new pin, and the service then
    // holds no PIN for the profile.
    EXPECT_FALSE(sent.contains("pin"));
    EXPECT_TRUE(service.profilePin(locked).isEmpty());
}

TEST_F(ProfileEditorScreen, AFailureWithoutAnAnswerSaysLoadingError)
{
    addProfile(QStringLiteral("Ayşe"));
    openEditor(0);
    useTranslations();
    // A reply that closes the connection without any answer.
    ScriptedReply dropped;
    dropped.closeWithoutReply = true;
    // Qt sends a request again once when the connection closes under it.
    service.enqueue("POST", "/profiles", dropped);
    // Two dropped replies are queued so that both the request and its one resend fail.
    service.enqueue("POST", "/profiles", dropped);
    // A failure with no answer from the service is reported as the generic loading error.
    EXPECT_EQ(saveRefused(), L::t("loading_error"));
    // With the queue used up, the same save now reaches the normal answer and the editor closes.
    saveAndClose();
}

TEST_F(ProfileEditorScreen, APictureWithoutItsKeyOrAddressTakesTheDefaultChoiceUnlessAChoiceShowsIt)
{
    service.setProfileChoices(avatarChoices(4), {}, 5);
    // picture(2) is a2's address, so this profile is matched to a2.
    addProfile(QStringLiteral("Eşleşen"), {{"avatar", picture(2)}});
    // picture(7) is not among the four choices, so this profile matches no choice.
    addProfile(QStringLiteral("Başka"), {{"avatar", picture(7)}});
    addProfile(QStringLiteral("Resimsiz"));
    openEditor(0);
    EXPECT_EQ(chosenAvatar(), "a2");
    saveAndClose();
    EXPECT_EQ(saves().constLast().value("avatar"), QJsonValue("a2"));

    // With three profiles and four choices the default is the fourth choice.
    clickOn("profileTile1");
    ASSERT_TRUE(shows("profileEditor"));
    EXPECT_EQ(chosenAvatar(), "a4");
    // The chosen key falls back to a4, yet the avatar still shows the profile's own stored
    // address.
    EXPECT_EQ(item("editorAvatar")->property("url").toString(), picture(7)) << "its own picture still shows";
    saveAndClose();
    EXPECT_EQ(saves().constLast().value("avatar"), QJsonValue("a4"));

    clickOn("profileTile2");
    ASSERT_TRUE(shows("profileEditor"));
    // With no picture of its own, the profile shows the default choice's picture.
    EXPECT_EQ(item("editorAvatar")->property("url").toString(), picture(4)) << "the default's, not the grey person";
    saveAndClose();
    EXPECT_EQ(saves().constLast().value("avatar"), QJsonValue("a4"));
}

TEST_F(ProfileEditorScreen, WithTwoUsableLinesTheProfileChoosesOneAndKeepsAStaleOneUnlessChanged)
{
    // A second line makes two usable lines, so the editor offers a line choice.
    const qint64 second = addServiceLine({{"label", "Almanya"}});
    addProfile(QStringLiteral("Eski"), {{"sub_id", 999}});
    addProfile(QStringLiteral("Bağlı"), {{"sub_id", second}});
    openEditor(0);
    ASSERT_TRUE(isShown("lineChoice"));
    // A profile tied to a line that is not usable shows the "any line" text.
    EXPECT_EQ(textIn("lineChoice", "dropDownText"), L::t("profile_sub_any")) << "a line no longer usable";
    saveAndClose();
    // Saving without touching the choice sends the stale line back unchanged.
    EXPECT_EQ(saves().constLast().value("sub_id").toInteger(), 999);

    clickOn("profileTile1");
    ASSERT_TRUE(shows("profileEditor"));
    EXPECT_EQ(textIn("lineChoice", "dropDownText"), "Almanya");
    clickOn("lineChoice");
    ASSERT_TRUE(shows("dropDownChoice0"));
    // The first entry of the list is the any-line choice, which the save sends as sub_id 0.
    clickOn("dropDownChoice0");
    ASSERT_TRUE(gone("dropDownChoices"));
    saveAndClose();
    EXPECT_EQ(saves().constLast().value("sub_id"), QJsonValue(0));
}

TEST_F(ProfileEditorScreen, DeletingAsksFirstAndOnlyYesDeletes)
{
    const qint64 can = addProfile(QStringLiteral("Can"));
    addProfile(QStringLiteral("Ayşe"));
    openEditor(0);
    clickOn("deleteProfileButton");
    ASSERT_TRUE(shows("deleteProfileDialog"));
    EXPECT_EQ(text("deleteProfileWarning"), "tr:delete_profile_warn");
    clickOn("deleteProfileCancel");
    ASSERT_TRUE(gone("deleteProfileDialog"));
    clickOn("deleteProfileButton");
    ASSERT_TRUE(shows("deleteProfileDialog"));
    // Escape closes only the confirmation dialog; the editor stays open underneath.
    screen->click(Qt::Key_Escape);
    ASSERT_TRUE(gone("deleteProfileDialog"));
    EXPECT_TRUE(isShown("profileEditor"));
    // Neither cancelling nor Escape has sent a delete request.
    EXPECT_TRUE(requestsOf("/profiles/delete").isEmpty());

    clickOn("deleteProfileButton");
    ASSERT_TRUE(shows("deleteProfileDialog"));
    clickOn("deleteProfileConfirm");
    ASSERT_TRUE(gone("profileEditor"));
    EXPECT_EQ(requestsOf("/profiles/delete").size(), 1);
    // The delete request carries the id of the profile at row 0.
    EXPECT_EQ(bodyOf(requestsOf("/profiles/delete").constFirst()).value("id").toInteger(), can);
    // The chooser reloads with one tile fewer; settle lets it finish before the next click.
    ASSERT_TRUE(waitUntil([&] { return item("profileTile1") == nullptr; }));
    settle();

    clickOn("profileTile0");
    ASSERT_TRUE(shows("profileEditor"));
    // With one profile left the editor offers no delete button.
    EXPECT_FALSE(isShown("deleteProfileButton")) << "the last profile stays";
}

TEST_F(ProfileEditorScreen, InEachLanguage)
{
    addServiceLine({{"label", "Almanya"}});
    // A locked profile with its own colour.
    addProfile(QStringLiteral("Kilitli"), {{"color", "#1e90ff"}}, QStringLiteral("2580"));
    addProfile(QStringLiteral("Can"));
    openEditor(0);
    useTranslations();
    // Without a picture of its own the profile shows the default choice's, not the grey person.
    const auto pictureShown = [&](const char *avatar) {
        // A missing fallback item counts as not shown, so the wait keeps going until the image has
        // loaded.
        const QQuickItem *fallback = itemIn(avatar, "netImageFallback");
        return fallback && !fallback->isVisible();
    };
    EXPECT_TRUE(waitUntil([&] {
        return pictureShown("editorAvatar") && pictureShown("avatarChoice0") && pictureShown("avatarChoice1");
    }));
    // Switching the language must retitle the open editor without reopening it.
    for (const QString code : {"tr", "en", "de", "da"}) {
        state->setLang(code);
        EXPECT_EQ(text("editorTitle"), L::t("edit_profile")) << code.toStdString();
        photograph("profile-editor-" + code);
    }
    // The last photograph shows the bottom of the form in the last language set, Danish.
    scrollToEnd("editorScroller");
    photograph("profile-editor-end-da");
}

} // namespace
