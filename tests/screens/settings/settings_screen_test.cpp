/*
 * Tests the settings screen over preferences kept in an INI file in a temporary folder. The
 * fixture loads the settings from that file before any screen opens. It tears down in the app's
 * order: the screen first, then the settings are unloaded and the store is dropped, so a second
 * load from the same file shows what was written. Controls are pressed by mouse or keys, and each
 * press waits for the settings' change counter to move by one before anything shown is checked.
 */
#include "../screen_test.h"
#include "settings/ini_preference_store.h"
#include "settings/settings.h"
#include "settings/translations.h"

#include <QTemporaryDir>
#include <array>

using namespace zelto;
using namespace zelto::testing;

namespace {

// The last choice of each of the player's options, none of which is a default.
constexpr std::array lastPlayerChoices{"setting_engine_3",    "setting_buffer_3",   "setting_decoder_1",
                                       "setting_seek_step_3", "setting_sub_size_3", "setting_engine_fallback_1",
                                       "setting_auto_next_1"};

class SettingsScreen : public ScreenTest
{
protected:
    SettingsScreen() { useStoreOnDisk(); }
    // The screen is reset before the store is dropped, so nothing on screen still reads settings
    // that have been unloaded.
    ~SettingsScreen() override
    {
        screen.reset();
        dropStore();
    }

    // The settings over the INI file of this test, as the app loads them at start.
    void useStoreOnDisk()
    {
        // The file lies in this test's temporary folder, so every test starts without stored
        // preferences.
        store = std::make_shared<IniPreferenceStore>(folder.filePath(QStringLiteral("prefs.ini")));
        PreferenceStore::setShared(store);
        // awaitTask blocks until loading is done, so the settings are ready before a screen reads
        // them.
        awaitTask(Settings::load());
    }
    // As when the app ends: the store writes what it holds and goes.
    void dropStore()
    {
        Settings::unload();
        PreferenceStore::setShared(nullptr);
        store.reset();
    }
    void openSettings(QSize size = {1280, 720}, bool tv = false)
    {
        start();
        showApp(size, tv);
        // The task returned by open is kept in page for the fixture's lifetime instead of being
        // discarded.
        page.emplace(navigator().open(
            QVariant(QUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/settings/SettingsScreen.qml"))), {}));
        ASSERT_TRUE(shows("settingsScreen"));
    }
    bool switchOn(const char *name) const { return item(name)->property("checked").toBool(); }
    bool chipChosen(const char *name) const { return item(name)->property("checked").toBool(); }
    // The four switches and which device chip is chosen, as shown.
    QList<bool> shown() const
    {
        // Order: the four switches, then the auto, tv and phone chips; the expected lists in the
        // tests follow it.
        return {switchOn("previewsSwitch"),   switchOn("previewSoundSwitch"), switchOn("channelsRowSwitch"),
                switchOn("introSwitch"),      chipChosen("deviceChipAuto"),   chipChosen("deviceChipTv"),
                chipChosen("deviceChipPhone")};
    }
    // Whether the last choice of each of the player's options is the one shown as chosen.
    QList<bool> playerChoices() const
    {
        QList<bool> chosen;
        for (const char *name : lastPlayerChoices)
            chosen.append(item(name)->property("selected").toBool());
        return chosen;
    }
    // Presses a control and waits until what it shows follows the store.
    void press(const char *name)
    {
        // Waiting for exactly one more change confirms that each press stored one change, even the
        // press of a chip that is already chosen.
        const int before = Settings::changed();
        clickOn(name);
        ASSERT_TRUE(waitUntil([&] { return Settings::changed() == before + 1; })) << name;
    }

    QTemporaryDir folder;
    std::shared_ptr<IniPreferenceStore> store;
    std::optional<RunningTask<QVariant>> page;
};

TEST_F(SettingsScreen, AFreshInstallationShowsTheDefaults)
{
    openSettings();
    // Defaults: previews, the channels row and the intro are on, preview sound is off, and the
    // automatic chip is chosen.
    EXPECT_EQ(shown(), (QList<bool>{true, false, true, true, true, false, false}));
    EXPECT_EQ(text("settingsTitle"), "tr:settings");
    EXPECT_TRUE(isShown("playerSettingsBody"));
    EXPECT_EQ(playerChoices(), QList<bool>(lastPlayerChoices.size(), false));
}

TEST_F(SettingsScreen, EveryControlIsStoredAtOnceAndShownAgainAfterAReload)
{
    openSettings();
    // The previews and channels rows are pressed on the row, the others on the switch, so both
    // kinds of target are shown to flip a switch.
    press("previewsRow");
    press("previewSoundSwitch");
    press("channelsRowRow");
    press("introSwitch");
    press("deviceChipTv");
    for (const char *choice : lastPlayerChoices)
        press(choice);
    // Previews off, preview sound on, channels row off, intro off, and the tv chip chosen instead
    // of the automatic one.
    const QList<bool> changed{false, true, false, false, false, true, false};
    EXPECT_EQ(shown(), changed);
    EXPECT_EQ(playerChoices(), QList<bool>(lastPlayerChoices.size(), true));
    EXPECT_EQ(Settings::engine(), EngineKind::zeltoZero);
    EXPECT_EQ(Settings::buffer(), BufferSize::max);
    EXPECT_FALSE(Settings::hwdec());
    EXPECT_EQ(Settings::seekStep(), 30);
    EXPECT_DOUBLE_EQ(Settings::subScale(), 1.5);
    EXPECT_FALSE(Settings::autoFallback());
    EXPECT_FALSE(Settings::autoNext());
    EXPECT_FALSE(Settings::previews());
    EXPECT_TRUE(Settings::previewSound());
    EXPECT_FALSE(Settings::channelsRow());
    EXPECT_FALSE(Settings::intro());
    EXPECT_EQ(Settings::deviceKind(), "tv");

    navigator().pop();
    ASSERT_TRUE(gone("settingsScreen"));
    // Screen gone, store dropped and the settings loaded again from the same INI file, as at a
    // restart.
    screen.reset();
    dropStore();
    useStoreOnDisk();
    openSettings();
    EXPECT_EQ(shown(), changed) << "read back from the file";
    EXPECT_EQ(playerChoices(), QList<bool>(lastPlayerChoices.size(), true));

    press("deviceChipTv");
    EXPECT_EQ(Settings::deviceKind(), "tv") << "pressing the chosen chip stores it again";
    press("deviceChipPhone");
    press("previewsSwitch");
    // Previews are on again, and the phone chip has replaced the tv chip.
    EXPECT_EQ(shown(), (QList<bool>{true, true, false, false, false, false, true}));
}

TEST_F(SettingsScreen, TheAutomaticChipNamesTheKindTheAppRunsAsUntilItIsReopened)
{
    openSettings();
    useTranslations();
    // A 1280 by 720 desktop window runs as a phone and a 1920 by 1080 television as a tv; choosing
    // phone later leaves the automatic label naming tv until the screen is reopened.
    EXPECT_EQ(text("deviceChipAuto"), L::t("device_auto") + " · " + L::t("device_phone"));
    screen.reset();
    openSettings({1920, 1080}, true);
    useTranslations();
    EXPECT_EQ(text("deviceChipAuto"), L::t("device_auto") + " · " + L::t("device_tv"));
    press("deviceChipPhone");
    EXPECT_EQ(text("deviceChipAuto"), L::t("device_auto") + " · " + L::t("device_tv"));
}

TEST_F(SettingsScreen, OnATelevisionTheArrowsReachTheRowsAndOkFlipsThem)
{
    openSettings({1920, 1080}, true);
    ASSERT_TRUE(screen->waitForFocus("previewsRow"));
    // On a television the focus starts on the previews row; Select on the sound row flips its
    // switch, and three more presses of Down reach the engine choices.
    screen->click(Qt::Key_Down);
    EXPECT_EQ(screen->focusedName(), "previewSoundRow");
    const int before = Settings::changed();
    screen->click(Qt::Key_Select);
    ASSERT_TRUE(waitUntil([&] { return Settings::changed() == before + 1; }));
    EXPECT_TRUE(switchOn("previewSoundSwitch"));
    screen->click(Qt::Key_Down);
    screen->click(Qt::Key_Down);
    screen->click(Qt::Key_Down);
    EXPECT_EQ(screen->focusedName().left(15), "setting_engine_") << "on into the player's options";
}

TEST_F(SettingsScreen, InEachLanguage)
{
    openSettings();
    useTranslations();
    // The language is set on the state for each picture, and the title must follow it.
    for (const QString code : {"tr", "en", "de", "da"}) {
        state->setLang(code);
        EXPECT_EQ(text("settingsTitle"), L::t("settings")) << code.toStdString();
        photograph("settings-" + code);
    }
    // The last picture shows the end of the scroller, still in Danish, the last language set.
    scrollToEnd("settingsScroller");
    photograph("settings-end-da");
}

} // namespace
