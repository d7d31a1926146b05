// The track menu and the player settings dialog: audio, subtitle and speed choices on media
// with several tracks, where the focus starts, the marks after a choice, and every option of
// the settings writing its setting; photographed in every language.
#include "overlay_fixture.h"
#include "screens/player/dialogs/track_menu_state.h"
#include "settings/settings.h"
#include "settings/translator.h"
#include "ui/navigator/navigator.h"

#include <QTest>

using namespace zelto;
using namespace zelto::testing;

namespace {

// Durations for playback below are in milliseconds.
constexpr qint64 minute = 60'000;

class TrackMenuTest : public OverlayTest
{
protected:
    // fakeEngines false makes the overlay play real media, as the over-video tests need for files
    // with actual tracks.
    explicit TrackMenuTest(bool fakeEngines = true) : OverlayTest(fakeEngines) {}

    bool selected(const QString &name) { return screen().item(name)->property("selected").toBool(); }
    QString label(const QString &name) { return screen().item(name)->property("text").toString(); }
    // The names of the marked choices among prefix0, prefix1 ...
    QStringList marked(const QString &prefix, int count)
    {
        QStringList names;
        for (int index = 0; index < count; ++index) {
            if (selected(prefix + QString::number(index)))
                names.append(prefix + QString::number(index));
        }
        return names;
    }
    void openMenu()
    {
        click("controlsTracks");
        ASSERT_TRUE(waitFor([this] { return shown("trackMenu"); }));
    }
    void openSettings()
    {
        click("controlsSettings");
        ASSERT_TRUE(waitFor([this] { return shown("playerSettings"); }));
    }
    // The dialog has faded in.
    bool dialogIn()
    {
        return waitFor([this] {
            const QQuickItem *dialog = screen().item("dialog");
            return dialog && dialog->parentItem()->opacity() == 1.0;
        });
    }
    // A track choice reloads the tracks after a quarter second.
    void reloaded() { clock.advance(TrackMenuState::reloadAfterMs); }
};

class TrackMenuOverVideoTest : public TrackMenuTest
{
protected:
    TrackMenuOverVideoTest() : TrackMenuTest(false) {}
};

TEST(SpeedLabels, ShowNormalForOneAndAtLeastOneDecimalOtherwise)
{
    L::setLang("en");
    QStringList labels;
    for (const double speed : TrackMenuState::speeds())
        labels.append(TrackMenuState::speedLabel(speed));
    // Five speeds: 1 shows as "Normal" and every other keeps at least one decimal, as 2 shown as
    // "2.0x".
    EXPECT_EQ(labels, (QStringList{"0.75x", "Normal", "1.25x", "1.5x", "2.0x"}));
}

TEST_F(TrackMenuOverVideoTest, ChoosesAudioTrackAndSpeedOnMediaWithFourAudioTracks)
{
    open(movie(TestMedia::get().audioTracksName()));
    ASSERT_TRUE(waitFor([&] { return player()->engine()->started(); }));
    openMenu();
    EXPECT_TRUE(waitForFocus("audio0"));
    // A track with a title shows it with its language; one with neither falls back to its number,
    // so the fourth audio track is "#4".
    EXPECT_EQ(label("audio0"), "English · ENG");
    EXPECT_EQ(label("audio3"), "#4");
    EXPECT_EQ(label("subtitle0"), "Off");
    EXPECT_EQ(marked("speed", 5), QStringList{"speed1"});

    click("audio2");
    // Choosing a track marks it only after the tracks reload, so the clock is advanced until the
    // mark appears.
    ASSERT_TRUE(advanceUntil([&] { return selected("audio2"); }, 50));
    EXPECT_EQ(marked("audio", 4), QStringList{"audio2"});
    EXPECT_EQ(screen().focusedName(), "audio0"); // the reload leaves the focus where it was

    click("speed3");
    ASSERT_TRUE(waitFor([&] { return selected("speed3"); }));
    // Speed index 3 is 1.5 and is applied to the engine's rate.
    EXPECT_DOUBLE_EQ(player()->engine()->rate(), 1.5);
    EXPECT_EQ(marked("speed", 5), QStringList{"speed3"});
    saveScreenshot("track_menu_over_video");
    Navigator::of(home())->pop();
    EXPECT_TRUE(waitFor([&] { return !player()->dialogs()->isOpen(); }));
}

TEST_F(TrackMenuOverVideoTest, TurnsTheSubtitleOfAFileOnAndOff)
{
    open(movie(TestMedia::get().subtitledName()));
    ASSERT_TRUE(waitFor([&] { return player()->engine()->started(); }));
    openMenu();
    EXPECT_EQ(label("subtitle1"), "ENG");
    click("subtitle1");
    ASSERT_TRUE(advanceUntil([&] { return selected("subtitle1"); }, 50));
    EXPECT_FALSE(selected("subtitle0"));
    click("subtitle0");
    ASSERT_TRUE(advanceUntil([&] { return selected("subtitle0"); }, 50));
}

TEST_F(TrackMenuTest, WithoutAudioTheFocusStartsOnTheSelectedSubtitleAndAChannelHasNoSpeeds)
{
    FakeEngine *engine = openFake(channelList());
    engine->startPlaying(1'000, 0);
    engine->trackLists.audio.clear();
    // No audio tracks, and a subtitle list whose "off" entry is the selected one, so the focus
    // starts there.
    engine->trackLists.subtitles = {{"off", "", true}, {"7", "<i>DEU</i>", false}};
    openMenu();
    EXPECT_TRUE(shown("trackMenuNoAudio"));
    EXPECT_TRUE(waitForFocus("subtitle0"));
    // The stream names its tracks: their names show as they are, tags and all.
    EXPECT_EQ(label("subtitle1"), "<i>DEU</i>");
    const auto *name = screen().item("subtitle1")->property("contentItem").value<QQuickItem *>();
    // Text format 0 is plain text in QML, so markup in a track name is not rendered.
    EXPECT_EQ(name->property("textFormat").toInt(), 0);
    // A channel plays live with no duration, so no speed choices are offered.
    EXPECT_FALSE(shown("trackMenuSpeed"));
    EXPECT_EQ(screen().item("trackMenuEngine")->property("text").toString(), "ZeltoPlayer");

    click("subtitle1");
    // Closing the menu before the reload returns must not reopen it when the reload arrives.
    Navigator::of(home())->pop(); // closed before the reload came back
    ASSERT_TRUE(waitFor([&] { return !player()->dialogs()->isOpen(); }));
    reloaded();
    EXPECT_FALSE(shown("trackMenu"));
}

TEST_F(TrackMenuTest, AnUnknownTrackLeavesTheMarkOnWhatTheEnginePlays)
{
    FakeEngine *engine = openFake(movie(TestMedia::get().longName()));
    engine->startPlaying(minute, 10 * minute);
    engine->trackLists.audio = {{"1", "English", true}, {"2", "Türkçe", false}};
    openMenu();
    // The id is changed after the menu was built, so the menu still offers the old id, which the
    // engine no longer knows.
    engine->trackLists.audio[1].id = "gone"; // the engine does not know the shown id any more
    click("audio1");
    reloaded();
    // After the reload the mark stays on the track the engine reports as playing.
    ASSERT_TRUE(waitFor([&] { return screen().item("audio1") && !selected("audio1"); }));
    EXPECT_TRUE(selected("audio0"));
    EXPECT_TRUE(shown("trackMenu")); // open after every choice
}

TEST_F(TrackMenuTest, EveryOptionOfTheSettingsWritesItsSettingAndTheMarksFollow)
{
    FakeEngine *engine = openFake(movie(TestMedia::get().longName()));
    engine->startPlaying(minute, 10 * minute);
    openSettings();
    // The dialog names no control to go first: the keys are on its first one, not on its content.
    EXPECT_TRUE(screen().waitForFocus("playerSettingsClose")) << screen().focusedName().toStdString();
    // Clicks an option and waits for its mark, naming the option if the mark never comes.
    const auto choose = [&](const QString &name) {
        click(name);
        EXPECT_TRUE(waitFor([&] { return selected(name); })) << name.toStdString();
    };
    choose("setting_engine_2");
    EXPECT_EQ(Settings::engine(), EngineKind::zeltoCinema);
    choose("setting_buffer_3");
    EXPECT_EQ(Settings::buffer(), BufferSize::max);
    EXPECT_EQ(label("setting_buffer_3"), "Max");
    choose("setting_decoder_1");
    EXPECT_FALSE(Settings::hwdec());
    EXPECT_FALSE(selected("setting_decoder_0"));
    choose("setting_seek_step_3");
    EXPECT_EQ(Settings::seekStep(), 30);
    EXPECT_EQ(label("setting_seek_step_3"), "30 s");
    choose("setting_sub_size_3");
    EXPECT_DOUBLE_EQ(Settings::subScale(), 1.5);
    // The subtitle scale reaches the video item at once, while the dialog is still open.
    EXPECT_DOUBLE_EQ(screen().item("video")->property("subtitleScale").toDouble(), 1.5); // behind the dialog
    choose("setting_engine_fallback_1");
    EXPECT_FALSE(Settings::autoFallback());
    choose("setting_auto_next_1");
    EXPECT_FALSE(Settings::autoNext());

    // A scale written outside the dialog that is close to option 2 marks it; 1.3 matches no
    // option, so none is marked.
    awaitTask(Settings::setSubScale(1.255)); // written elsewhere
    EXPECT_EQ(marked("setting_sub_size_", 4), QStringList{"setting_sub_size_2"});
    awaitTask(Settings::setSubScale(1.3));
    EXPECT_TRUE(marked("setting_sub_size_", 4).isEmpty());

    Navigator::of(home())->pop();
    // Closing the dialog makes a second engine because engine, buffer and decoder changed; it is
    // of the chosen kind.
    ASSERT_TRUE(advanceUntil([&] { return enginesMade() == 2; }, 50)); // a new preset, buffer and decoder
    EXPECT_EQ(engineAt(1)->kind(), EngineKind::zeltoCinema);
}

class TrackMenuOnTvTest : public TrackMenuTest
{
protected:
    // The television mode is set for the fixture; the test below also raises the settings'
    // television flag and lowers it at the end.
    TrackMenuOnTvTest() { setTv(true); }
};

TEST_F(TrackMenuOnTvTest, OnATelevisionNoEngineIsMarkedUntilOneIsChosen)
{
    Settings::setTvFlag(true);
    FakeEngine *engine = openFake(movie(TestMedia::get().longName()));
    engine->startPlaying(minute, 10 * minute);
    player()->settings();
    ASSERT_TRUE(waitFor([&] { return shown("playerSettings"); }));
    // On a television no engine is marked until one is chosen, while the buffer shows its current
    // choice.
    EXPECT_TRUE(marked("setting_engine_", 4).isEmpty());
    EXPECT_EQ(marked("setting_buffer_", 4), QStringList{"setting_buffer_2"});
    click("setting_engine_0");
    EXPECT_TRUE(waitFor([&] { return selected("setting_engine_0"); }));
    EXPECT_EQ(Settings::engine(), EngineKind::zelto);
    Settings::setTvFlag(false);
}

class TrackMenuLanguagesTest : public TrackMenuTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(TrackMenuLanguagesTest, PhotographedWithTheSettingsDialog)
{
    const QString language = QString::fromLatin1(GetParam());
    I18nTranslator::install(&screen().engine());
    L::setLang(language);
    FakeEngine *engine = openFake(movie(TestMedia::get().longName()));
    engine->startPlaying(minute, 10 * minute);
    // Named tracks, the second subtitle selected, give the screenshots text in every row.
    engine->trackLists.audio = {{"1", "English · ENG", true}, {"2", "TUR", false}};
    engine->trackLists.subtitles = {{"off", "", false}, {"3", "DEU", true}};
    openMenu();
    ASSERT_TRUE(waitForFocus("audio0") && dialogIn());
    saveScreenshot("track_menu_" + language);
    Navigator::of(home())->pop();
    ASSERT_TRUE(waitFor([&] { return !player()->dialogs()->isOpen(); }));
    openSettings();
    ASSERT_TRUE(dialogIn());
    saveScreenshot("player_settings_" + language);
    Navigator::of(home())->pop();
    ASSERT_TRUE(waitFor([&] { return !player()->dialogs()->isOpen(); }));
    // A 640-wide window photographs how the menu lays out on a narrow screen.
    screen().resize(QSize(640, 720));
    openMenu();
    ASSERT_TRUE(dialogIn());
    saveScreenshot("track_menu_narrow_" + language);
}

// Each language becomes its own test named by its code.
INSTANTIATE_TEST_SUITE_P(Languages, TrackMenuLanguagesTest, ::testing::Values("tr", "en", "de", "da"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
