/*
 * Screen tests for the profile chooser, covering its tiles and their labels, entering a profile
 * with or without a PIN, and manage mode. They also cover tile sizing and the focus ring's room,
 * and photographs in each language. Profiles and lines are seeded on the fake service before the
 * chooser opens or before a reload through the app state. The chooser's busy state and the
 * "/profiles/select" bodies show what was sent, and the fake clock drives the PIN pad delay and
 * notice lifetimes.
 */
#include "../screen_test.h"
#include "screens/profiles/profiles_controller.h"
#include "settings/translations.h"

#include <QDebug>
#include <QPointer>

using namespace zelto;
using namespace zelto::testing;

namespace {

class ProfilesScreen : public ScreenTest
{
protected:
    // A non-TV window of 1280 by 720 unless given; the wait covers the tiles being built after the
    // profiles load.
    void openChooser(QSize size = {1280, 720}, bool tv = false)
    {
        startSignedIn();
        showApp(size, tv);
        ASSERT_TRUE(shows("profilesScreen"));
        ASSERT_TRUE(waitUntil([&] { return isShown("profileTiles"); }));
    }
    QObject *chooser() const { return screen->find(QStringLiteral("profilesController")); }
    bool busy() const { return chooser()->property("busy").toBool(); }
    // The name lives in one static buffer that each call overwrites, so the result must be used or
    // copied before tile is called again.
    static const char *tile(int index)
    {
        static QByteArray name;
        name = "profileTile" + QByteArray::number(index);
        return name.constData();
    }
    QString noteOf(const char *tileName) const { return textIn(tileName, "tileNote"); }
    QList<QJsonObject> selections() const
    {
        QList<QJsonObject> sent;
        for (const RecordedRequest &request : requestsOf("/profiles/select"))
            sent.append(bodyOf(request));
        return sent;
    }
    // The PIN dialog is open and the fade has ended.
    bool pinAsked() const
    {
        // Opacity 1 on the dialog's parent means its fade-in has ended, so key clicks are not sent
        // into an animating dialog.
        return waitUntil([&] { return isShown("pinDialog") && item("dialog")->parentItem()->opacity() == 1; });
    }
};

TEST_F(ProfilesScreen, TheAddTileAndTheManageToggleFollowTheListAndItsLimit)
{
    openChooser();
    EXPECT_EQ(text("profilesHeading"), "tr:who_watching");
    EXPECT_FALSE(item(tile(0)));
    EXPECT_TRUE(isShown("addProfileTile")) << "an empty list has only the add tile";
    EXPECT_FALSE(isShown("manageButton"));
    // The add tile's note counts profiles against the limit: none of three.
    EXPECT_EQ(noteOf("addProfileTile"), "0/3");

    addProfile(QStringLiteral("Ayşe"));
    addProfile(QStringLiteral("Can"));
    // Profiles added to the service show only after the app reloads them.
    awaitTask(state->loadProfiles());
    ASSERT_TRUE(waitUntil([&] { return item(tile(1)) != nullptr; }));
    EXPECT_EQ(textIn(tile(1), "tileName"), "Can");
    EXPECT_EQ(noteOf("addProfileTile"), "2/3");
    EXPECT_TRUE(isShown("manageButton"));

    addProfile(QStringLiteral("Deniz"));
    awaitTask(state->loadProfiles());
    ASSERT_TRUE(waitUntil([&] { return item(tile(2)) != nullptr; }));
    // At the limit of three the add tile is gone.
    EXPECT_FALSE(isShown("addProfileTile")) << "three of three";
}

TEST_F(ProfilesScreen, TheLabelUnderATileSaysLockedKidsOrItsLine)
{
    const qint64 second = addServiceLine({{"label", "Almanya"}, {"ext", "xtream"}});
    addProfile(QStringLiteral("Kilitli"), {{"kids", true}}, QStringLiteral("1234"));
    addProfile(QStringLiteral("Çocuk"), {{"kids", true}, {"sub_id", second}});
    addProfile(QStringLiteral("Bağlı"), {{"sub_id", second}});
    addProfile(QStringLiteral("Eski hat"), {{"sub_id", 999}});
    service.setProfileChoices({}, {}, 5);
    // Two usable lines mean the line picker comes before the chooser, so the fixture's openChooser
    // is not used here.
    startSignedIn();
    showApp();
    ASSERT_TRUE(shows("subPickScreen"));
    state->pickSub(state->usableSubs().constFirst());
    ASSERT_TRUE(shows("profilesScreen"));
    ASSERT_TRUE(waitUntil([&] { return item(tile(3)) != nullptr; }));
    // A locked kids profile is labelled locked, not kids.
    EXPECT_EQ(noteOf(tile(0)), "tr:locked") << "locked before kids";
    // The first child beside the note is the lock icon, visible for the locked profile.
    EXPECT_TRUE(itemIn(tile(0), "tileNote")->parentItem()->childItems().constFirst()->isVisible()) << "the lock";
    EXPECT_EQ(noteOf(tile(1)), "tr:kids");
    EXPECT_EQ(noteOf(tile(2)), "Almanya") << "the bare label, without the kind";
    // A line that is not usable gets no label.
    EXPECT_EQ(noteOf(tile(3)), "") << "a line that is not usable";
    EXPECT_TRUE(isShown("changeSubButton"));

    clickOn("changeSubButton");
    EXPECT_TRUE(shows("subPickScreen"));
    // Changing the line clears the pick, so the picker shows again.
    EXPECT_FALSE(state->subPicked());
}

TEST_F(ProfilesScreen, WithOneLineNoLineIsNamedAndThereIsNoWayBackToThePicker)
{
    addProfile(QStringLiteral("Bağlı"), {{"sub_id", serviceLine}});
    openChooser();
    useTranslations();
    // With only one line, even a profile bound to it shows no line label.
    EXPECT_EQ(noteOf(tile(0)), "");
    EXPECT_FALSE(isShown("changeSubButton"));
    EXPECT_EQ(textIn("screensNote", "screensTitle"), L::t("screens_title", {{"n", "2"}}))
        << "the screens of the current line";
}

TEST_F(ProfilesScreen, TilesAreAThirdOfTheWidthBetween88And132)
{
    ProfilesController controller;
    // Sizes stay within 88 and 132: 300 gives the lower bound, 372 gives 100 between them, and
    // 1000 and 1920 give the upper bound.
    for (const auto &[width, size] : {std::pair{300.0, 88.0}, {1000.0, 132.0}, {372.0, 100.0}, {1920.0, 132.0}})
        EXPECT_DOUBLE_EQ(controller.tileSize(width), size) << width;
    addProfile(QStringLiteral("Ayşe"));
    openChooser({300, 640});
    EXPECT_DOUBLE_EQ(item(tile(0))->width(), 88);
    // Resizing the window resizes the tiles without reopening the chooser.
    screen->resize({1000, 640});
    EXPECT_DOUBLE_EQ(item(tile(0))->width(), 132);
}

TEST_F(ProfilesScreen, AnOpenProfileIsEnteredWithAnEmptyPin)
{
    const qint64 can = addProfile(QStringLiteral("Can"));
    addProfile(QStringLiteral("Ayşe"));
    openChooser();
    clickOn(tile(0));
    EXPECT_TRUE(shows("shell"));
    EXPECT_EQ(state->profileId(), can);
    ASSERT_EQ(selections().size(), 1);
    // An open profile is still selected through the service, with an empty PIN.
    EXPECT_EQ(selections().constFirst().value("pin"), QJsonValue(""));
}

TEST_F(ProfilesScreen, ALockedProfileAsksItsPinAWrongOneIsReportedTheRightOneEnters)
{
    const qint64 locked = addProfile(QStringLiteral("Kilitli"), {}, QStringLiteral("2580"));
    openChooser();
    clickOn(tile(0));
    ASSERT_TRUE(pinAsked());
    // The dialog opens with focus on the first digit key.
    EXPECT_EQ(screen->focusedName(), "pinKey1");
    clickOn("pinKeyBack");
    for (const char *key : {"pinKey1", "pinKey2", "pinKey3", "pinKey4"})
        clickOn(key);
    // The fifth digit comes after the fourth and changes nothing.
    clickOn("pinKey9");
    // The dialog stays open during the 120 ms delay after the fourth digit.
    EXPECT_TRUE(isShown("pinDialog")) << "it closes 120 ms after the fourth digit";
    clock.advance(120);
    ASSERT_TRUE(gone("pinDialog"));
    ASSERT_TRUE(waitUntil([&] { return notices().shown() && !busy(); }));
    EXPECT_EQ(notices().text(), "PIN hatalı");
    EXPECT_TRUE(isShown("profilesScreen"));
    ASSERT_EQ(selections().size(), 1);
    // The wrong entry was sent as typed and refused by the service with its own message.
    EXPECT_EQ(selections().constFirst().value("pin").toString(), "1234");
    clock.advance(4000);
    EXPECT_FALSE(notices().shown()) << "the notice lasts 4 s";

    // The remote's arrows and OK, and the keyboard's digits.
    item(tile(0))->forceActiveFocus();
    screen->click(Qt::Key_Return);
    ASSERT_TRUE(pinAsked());
    screen->click(Qt::Key_Right);
    EXPECT_EQ(screen->focusedName(), "pinKey2");
    screen->click(Qt::Key_Select);
    // Down from the 2 key lands on the 5 key, so with the typed 8 and 0 the entry is 2580.
    screen->click(Qt::Key_Down);
    screen->click(Qt::Key_Select);
    screen->click(Qt::Key_8);
    screen->click(Qt::Key_0);
    clock.advance(120);
    EXPECT_TRUE(shows("shell"));
    EXPECT_EQ(state->profileId(), locked);
    EXPECT_EQ(selections().constLast().value("pin").toString(), "2580");
}

TEST_F(ProfilesScreen, ACancelledPinAsksNothingAndSaysNothing)
{
    addProfile(QStringLiteral("Kilitli"), {}, QStringLiteral("2580"));
    openChooser();
    for (const char *cancel : {"pinCancel", "escape"}) {
        clickOn(tile(0));
        ASSERT_TRUE(pinAsked());
        // A digit is typed before cancelling, so cancelling discards a partial entry.
        clickOn("pinKey5");
        if (QByteArray(cancel) == "escape")
            screen->click(Qt::Key_Escape);
        else
            clickOn(cancel);
        ASSERT_TRUE(gone("pinDialog")) << cancel;
        // A cancelled entry leaves the chooser idle with no notice.
        EXPECT_FALSE(busy());
        EXPECT_FALSE(notices().shown());
    }
    // The barrier: an entry that does reach the service.
    clickOn(tile(0));
    ASSERT_TRUE(pinAsked());
    for (const int key : {Qt::Key_2, Qt::Key_5, Qt::Key_8, Qt::Key_0})
        screen->click(key);
    clock.advance(120);
    EXPECT_TRUE(shows("shell"));
    // Only the final entry reached the service; the cancelled ones sent nothing.
    EXPECT_EQ(selections().size(), 1);
}

TEST_F(ProfilesScreen, ASecondPressWhileAProfileIsEnteredDoesNothing)
{
    addProfile(QStringLiteral("Ayşe"));
    addProfile(QStringLiteral("Can"));
    openChooser();
    // The select answer is held, so the chooser stays busy until it is released.
    service.holdNextAnswer("POST", "/profiles/select");
    clickOn(tile(0));
    EXPECT_TRUE(busy());
    EXPECT_TRUE(waitUntil([&] { return item("profileTiles")->opacity() < 1; })) << "the tiles fade while busy";
    // The held request must reach the service before the extra presses are tried.
    ASSERT_TRUE(waitUntil([&] { return service.heldCount() == 1; }));
    clickOn(tile(0));
    clickOn(tile(1));
    service.releaseHeld();
    EXPECT_TRUE(shows("shell"));
    // The presses made while busy sent no further selection.
    EXPECT_EQ(selections().size(), 1);
}

TEST_F(ProfilesScreen, ManageModeOpensTheEditorForATileAndTheAddTileInEveryMode)
{
    const qint64 ayse = addProfile(QStringLiteral("Ayşe"));
    openChooser();
    // The add tile opens the editor even outside manage mode.
    clickOn("addProfileTile");
    ASSERT_TRUE(shows("profileEditor"));
    EXPECT_EQ(text("editorTitle"), "tr:add_profile");
    clickOn("editorBack");
    ASSERT_TRUE(gone("profileEditor"));

    clickOn("manageButton");
    EXPECT_EQ(text("profilesHeading"), "tr:manage_profiles");
    EXPECT_EQ(text("manageButton"), "tr:done");
    clickOn(tile(0));
    ASSERT_TRUE(shows("profileEditor"));
    EXPECT_EQ(text("editorTitle"), "tr:edit_profile");
    EXPECT_EQ(item("profileEditor")->property("profileId").toLongLong(), ayse);
    // Opening an editor in manage mode does not select the profile.
    EXPECT_TRUE(selections().isEmpty());
    screen->click(Qt::Key_Escape);
    ASSERT_TRUE(gone("profileEditor"));
    // Closing the editor with Escape leaves the chooser in manage mode.
    EXPECT_EQ(text("profilesHeading"), "tr:manage_profiles") << "manage mode stays";
    clickOn("manageButton");
    EXPECT_EQ(text("profilesHeading"), "tr:who_watching");
}

// Where a tile's text draws its letters, in the tile's own coordinates (which the focus
// scale leaves as they are): centred in its box, as wide as its content.
QRectF lettersOf(QQuickItem *text, QQuickItem *tile)
{
    // A text wider than its item counts only as wide as the item.
    const qreal width = std::min(text->property("contentWidth").toReal(), text->width());
    const QRectF box((text->width() - width) / 2, 0, width, text->height());
    // The rectangle is mapped into the tile's coordinates, the same ones as the ring rectangle it
    // is compared with.
    return text->mapRectToItem(tile, box);
}

// Formats a rectangle through QDebug for failure messages.
std::string described(const QRectF &rect)
{
    QString text;
    QDebug(&text) << rect;
    return text.toStdString();
}

TEST_F(ProfilesScreen, TheRingOfAFocusedTileLeavesItsTextsClear)
{
    addProfile(QStringLiteral("Kilitli"), {}, QStringLiteral("2580"));
    addProfile(QStringLiteral("Büyükannemin uzun adlı profili"), {{"kids", true}});
    service.setProfileChoices({}, {}, 5);
    openChooser();
    useTranslations();
    constexpr qreal ringWidth = 3; // the gold border is drawn over the tile's edge
    // tile() results are copied into QByteArrays at once, since each call overwrites the same
    // buffer.
    for (const QByteArray &tileName : {QByteArray(tile(0)), QByteArray(tile(1)), QByteArray("addProfileTile")}) {
        const char *name = tileName.constData();
        SCOPED_TRACE(name);
        QQuickItem *focused = item(name);
        focused->forceActiveFocus();
        const QRectF inside =
            QRectF(0, 0, focused->width(), focused->height()).adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth);
        for (const char *text : {"tileName", "tileNote"}) {
            // A tile may have no note, such as an open profile that is not kids; empty texts are
            // skipped.
            if (textIn(name, text).isEmpty())
                continue;
            const QRectF letters = lettersOf(itemIn(name, text), focused);
            EXPECT_TRUE(inside.contains(letters))
                << text << " at " << described(letters) << ", inside the ring " << described(inside);
        }
        const QQuickItem *body = focused->childItems().constFirst(); // the part that grows
        // Waiting for the focus scale to finish growing makes the photograph show the final
        // focused size.
        ASSERT_TRUE(waitUntil([&] { return body->scale() == focused->property("focusScale").toReal(); }));
        photograph(QStringLiteral("profiles-focused-") + QString::fromLatin1(name));
    }
}

TEST_F(ProfilesScreen, OnATelevisionTheFirstTileHasTheFocusAndTheArrowsMove)
{
    addProfile(QStringLiteral("Ayşe"));
    addProfile(QStringLiteral("Can"));
    openChooser({1920, 1080}, true);
    // On a television the first tile takes focus without any click.
    ASSERT_TRUE(screen->waitForFocus(tile(0)));
    screen->click(Qt::Key_Right);
    EXPECT_EQ(screen->focusedName(), tile(1));
    screen->click(Qt::Key_Right);
    EXPECT_EQ(screen->focusedName(), "addProfileTile");
    // Left returns to the second tile, and Select enters that open profile.
    screen->click(Qt::Key_Left);
    screen->click(Qt::Key_Select);
    EXPECT_TRUE(shows("shell"));
}

TEST_F(ProfilesScreen, InEachLanguage)
{
    addProfile(QStringLiteral("Ayşe"));
    addProfile(QStringLiteral("Kilitli"), {}, QStringLiteral("2580"));
    addProfile(QStringLiteral("Çocuk"), {{"kids", true}});
    // Empty choices, so every tile shows the fallback avatar.
    service.setProfileChoices({}, {}, 4);
    openChooser();
    useTranslations();
    for (const QString code : {"tr", "en", "de", "da"}) {
        state->setLang(code);
        EXPECT_EQ(text("profilesHeading"), L::t("who_watching")) << code.toStdString();
        // The second tile is the locked profile.
        EXPECT_EQ(noteOf(tile(1)), L::t("locked"));
        photograph("profiles-" + code);
    }
    clickOn("manageButton");
    photograph("profiles-manage-da");
    clickOn("manageButton");
    clickOn(tile(1));
    ASSERT_TRUE(pinAsked());
    clickOn("pinKey2");
    clickOn("pinKey5");
    // After two digits the second dot turns gold.
    ASSERT_TRUE(
        waitUntil([&] { return item("pinDot1")->property("color").value<QColor>() == QColor(0xFF, 0xC2, 0x1A); }));
    // The third dot is still transparent, since only two digits have been typed.
    EXPECT_EQ(item("pinDot2")->property("color").value<QColor>().alpha(), 0);
    photograph("profiles-pin-da");
}

} // namespace
