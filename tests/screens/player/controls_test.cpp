// The controls over the picture and the seek bar, over fake engines: focus between the rows,
// the buttons a movie, an episode and a channel get, the seek bar's keys, pointer and texts;
// and photographs of them in every language and over the playing test pattern.
#include "overlay_fixture.h"
#include "settings/translator.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <map>

using namespace zelto;
using namespace zelto::testing;

namespace {

// One minute in milliseconds, the unit of every engine time here.
constexpr qint64 minute = 60'000;

class ControlsTest : public OverlayTest
{
protected:
    // Reads the item's text property; the item must exist.
    QString textOf(const QString &name) { return screen().item(name)->property("text").toString(); }
    // One click, then true if focus has landed on the named item.
    bool moved(int key, const QString &to)
    {
        screen().click(key);
        return screen().focusedName() == to;
    }
};

TEST_F(ControlsTest, AMoviesFocusColumnIsTopBarSeekBarTransportRow)
{
    FakeEngine *engine = openFake(movie(TestMedia::get().longName()));
    // The movie plays at 1 minute of 10.
    engine->startPlaying(minute, 10 * minute);
    focusControls();
    EXPECT_EQ(screen().focusedName(), "seekBar");
    EXPECT_TRUE(moved(Qt::Key_Up, "controlsTracks"));
    EXPECT_TRUE(moved(Qt::Key_Down, "seekBar"));
    EXPECT_TRUE(moved(Qt::Key_Down, "controlsPlay"));
    EXPECT_TRUE(moved(Qt::Key_Left, "jump-5"));
    EXPECT_TRUE(moved(Qt::Key_Up, "seekBar"));
    EXPECT_TRUE(moved(Qt::Key_Down, "controlsPlay"));
    // An auto-repeated Up does not leave the transport row.
    screen().repeat(Qt::Key_Up); // a held key does not move on
    EXPECT_EQ(screen().focusedName(), "controlsPlay");
    EXPECT_TRUE(moved(Qt::Key_Right, "jump+5"));
    screen().click(Qt::Key_Return);
    // jump+5 seeks 5,000 ms past the position.
    EXPECT_EQ(engine->seeks, QList<qint64>{minute + 5'000});

    // Once hideAfterMs passes, the controls hide, focus returns to the player and the buttons are
    // disabled.
    clock.advance(PlayerScreenState::hideAfterMs);
    EXPECT_FALSE(player()->controls()->visible());
    EXPECT_TRUE(screen().waitForFocus("player"));
    EXPECT_FALSE(screen().item("controlsPlay")->isEnabled()); // no focus or pointer while hidden
}

TEST_F(ControlsTest, AChannelHasNoSeekBarAndItsColumnIsTopBarTransportRow)
{
    FakeEngine *engine = openFake(channelList(1));
    engine->startPlaying(1'000, 0);
    EXPECT_FALSE(shown("seekBar"));
    EXPECT_FALSE(shown("jump-10"));
    EXPECT_TRUE(shown("controlsLiveBadge"));
    EXPECT_EQ(textOf("controlsChannelNumber"), "2");
    EXPECT_TRUE(shown("controlsChannels"));
    EXPECT_TRUE(shown("controlsEngineRight"));
    EXPECT_FALSE(shown("controlsEngineLeft"));
    EXPECT_EQ(textOf("controlsEngineRight"), "ZeltoPlayer");

    // Right, then focusControlsAfterMs, focuses play directly, since a channel has no seek bar.
    screen().click(Qt::Key_Right);
    clock.advance(PlayerScreenState::focusControlsAfterMs);
    EXPECT_EQ(screen().focusedName(), "controlsPlay");
    EXPECT_TRUE(moved(Qt::Key_Up, "controlsTracks"));
    EXPECT_TRUE(moved(Qt::Key_Down, "controlsPlay"));
    EXPECT_TRUE(moved(Qt::Key_Right, "controlsNextChannel"));
    screen().click(Qt::Key_Return);
    EXPECT_EQ(player()->zapping()->channelNumber(), 3);
    // The channels button opens the channel list.
    QMetaObject::invokeMethod(screen().item("controlsChannels"), "clicked");
    EXPECT_TRUE(player()->zapping()->channelListOpen());
}

TEST_F(ControlsTest, AnEpisodeOffersTheNextOneAndShowsTheEngineOnTheLeft)
{
    int nextOpenings = 0;
    FakeEngine *engine = openFake(episode(TestMedia::get().longName(), &nextOpenings));
    // At 3,725,000 of 5,400,000 ms the elapsed time reads 1:02:05 and the remaining 5,400,000 -
    // 3,725,000 = 1,675,000 ms reads -27:55. At 0 the remaining time is the full -1:30:00.
    engine->startPlaying(3'725'000, 90 * minute);
    EXPECT_EQ(textOf("seekElapsed"), "1:02:05");
    EXPECT_EQ(textOf("seekRemaining"), "-27:55");
    EXPECT_TRUE(shown("controlsNextEpisode"));
    EXPECT_TRUE(shown("controlsEngineLeft"));
    EXPECT_FALSE(shown("controlsEngineRight"));
    EXPECT_FALSE(shown("controlsChannels"));
    EXPECT_FALSE(shown("controlsPrevChannel"));
    engine->moveTo(0);
    EXPECT_EQ(textOf("seekRemaining"), "-1:30:00");
    QMetaObject::invokeMethod(screen().item("controlsNextEpisode"), "clicked");
    // Waits until the next episode has been asked to open exactly once.
    EXPECT_TRUE(advanceUntil([&] { return nextOpenings == 1; }));
}

TEST_F(ControlsTest, TheFocusedSeekBarShowsThePendingKeySeekBeforeTheEngineMoves)
{
    FakeEngine *engine = openFake(movie(TestMedia::get().longName()));
    engine->startPlaying(minute, 10 * minute);
    focusControls();
    ASSERT_EQ(screen().focusedName(), "seekBar");
    EXPECT_FALSE(shown("seekBubble"));
    EXPECT_EQ(screen().item("seekBar")->property("thickness").toDouble(), 8);

    // One press and two repeats are three steps of 10 s, so the target is 60,000 + 30,000 ms. The
    // played part is 90,000 / 600,000 = 0.15 of the bar, drawn before any seek is sent.
    screen().press(Qt::Key_Right);
    screen().repeat(Qt::Key_Right);
    screen().repeat(Qt::Key_Right);
    screen().release(Qt::Key_Right);
    EXPECT_EQ(player()->keySeek()->target(), minute + 30'000);
    EXPECT_EQ(textOf("seekElapsed"), "01:30");
    EXPECT_EQ(screen().item("seekElapsed")->property("color").value<QColor>(), QColor("#FFC21A"));
    EXPECT_TRUE(shown("seekBubble"));
    const double barWidth = screen().item("seekBar")->width();
    EXPECT_NEAR(screen().item("seekPlayed")->width(), barWidth * 0.15, 0.5);
    EXPECT_TRUE(engine->seeks.isEmpty());
    // The engine gets one seek, to the target, only after seekAfterMs; the bubble then goes.
    clock.advance(PlayerScreenState::seekAfterMs);
    EXPECT_EQ(engine->seeks, QList<qint64>{minute + 30'000});
    EXPECT_FALSE(shown("seekBubble"));

    // Return on the seek bar pauses the engine; Down still leads to play.
    screen().click(Qt::Key_Return);
    EXPECT_FALSE(engine->playing());
    screen().click(Qt::Key_Down);
    EXPECT_EQ(screen().focusedName(), "controlsPlay");
}

// How often each property signal of some objects was sent, by "object.signal", those sent at
// least once only. A binding is evaluated again only when a signal of what it reads is sent.
class SignalTally
{
public:
    // Spies only on the properties the object's class adds beyond QObject's, keyed "name.signal".
    // Keys already watched are skipped, so each signal is counted once.
    void watch(const QString &name, QObject *object)
    {
        const QMetaObject *meta = object->metaObject();
        for (int index = QObject::staticMetaObject.propertyCount(); index < meta->propertyCount(); ++index) {
            const QMetaMethod signal = meta->property(index).notifySignal();
            const QString key = name + u'.' + QString::fromLatin1(signal.name());
            if (signal.isValid() && !m_spies.count(key))
                m_spies.emplace(key, std::make_unique<QSignalSpy>(object, signal));
        }
    }
    // Leaves out signals never sent, so an expected map lists only what fired.
    std::map<QString, qsizetype> sent() const
    {
        std::map<QString, qsizetype> counts;
        for (const auto &[name, spy] : m_spies) {
            if (spy->count() > 0)
                counts.emplace(name, spy->count());
        }
        return counts;
    }

private:
    // An ordered map, so comparing results does not depend on the order objects were watched.
    std::map<QString, std::unique_ptr<QSignalSpy>> m_spies;
};

// A held seek key tells what shows the seek once a step and nothing else of the player: no
// other binding of the player is evaluated again, with the bar focused or the controls hidden.
TEST_F(ControlsTest, AHeldSeekKeyTellsOnlyWhatShowsTheSeekOnceAStep)
{
    FakeEngine *engine = openFake(movie(TestMedia::get().longName()));
    engine->startPlaying(minute, 10 * minute);
    // The first round runs with the bar focused, the second after the controls have hidden.
    for (const bool barFocused : {true, false}) {
        if (barFocused) {
            focusControls();
            ASSERT_EQ(screen().focusedName(), "seekBar");
        } else {
            clock.advance(PlayerScreenState::hideAfterMs);
            ASSERT_EQ(screen().focusedName(), "player");
        }
        SignalTally tally;
        PlayerScreenState *state = player();
        tally.watch("player", state);
        // Each part is tallied under its class name, such as "zelto::KeySeek".
        for (QObject *part :
             std::initializer_list<QObject *>{state->session(), state->controls(), state->keySeek(), state->zapping(),
                                              state->credits(), state->dialogs(), state->progress(), state->keys()})
            tally.watch(part->metaObject()->className(), part);
        tally.watch("seekBar", screen().find("seekBarState"));
        // One press and eleven repeats make twelve steps. Each step sends KeySeek.changed,
        // placeChanged and previewChanged once; seekingChanged fires once at the start.
        const int steps = 12;
        screen().press(Qt::Key_Right);
        for (int step = 1; step < steps; ++step)
            screen().repeat(Qt::Key_Right);
        std::map<QString, qsizetype> expected{{"zelto::KeySeek.changed", steps},
                                              {"seekBar.placeChanged", steps},
                                              {"seekBar.previewChanged", steps},
                                              {"seekBar.seekingChanged", 1}};
        // With the controls hidden, the first step brings them up, which sends one visibleChanged.
        if (!barFocused)
            expected.emplace("zelto::PlayerControlsState.visibleChanged", 1); // they come up once
        EXPECT_EQ(tally.sent(), expected) << (barFocused ? "the bar focused" : "the controls hidden");
        // Releasing the key and letting the seek go out ends the round, so the second round starts
        // without a pending seek.
        screen().release(Qt::Key_Right);
        clock.advance(PlayerScreenState::seekAfterMs);
    }
}

TEST_F(ControlsTest, PointingAtTheBarShowsTheTimeThereAndLiftingThePointerSeeks)
{
    FakeEngine *engine = openFake(movie(TestMedia::get().longName()));
    engine->startPlaying(minute, 10 * minute);

    // At 0.25 of 10 minutes the bubble reads 02:30. Points past either end are held at 0 and at
    // the duration. The seek goes out only when the pointer is lifted.
    mouseDown(pointIn("seekBar", 0.25));
    EXPECT_TRUE(shown("seekBubble"));
    EXPECT_EQ(textOf("seekElapsed"), "02:30");
    mouseMove(pointIn("seekBar", 0.5));
    mouseMove(pointIn("seekBar", -0.2)); // past the left end
    EXPECT_EQ(textOf("seekElapsed"), "00:00");
    EXPECT_TRUE(engine->seeks.isEmpty());
    mouseUp(pointIn("seekBar", -0.2));
    EXPECT_EQ(engine->seeks, QList<qint64>{0});
    EXPECT_FALSE(shown("seekBubble"));

    mouseDown(pointIn("seekBar", 0.6));
    mouseMove(pointIn("seekBar", 1.3)); // past the right end
    mouseUp(pointIn("seekBar", 1.3));
    EXPECT_EQ(engine->seeks.last(), 10 * minute);

    const QPoint half = pointIn("seekBar", 0.5);
    mouseDown(half);
    // Cancelling during the press hides the bubble, and lifting the pointer then sends no seek, so
    // only two seeks remain.
    QMetaObject::invokeMethod(screen().find("seekBarState"), "cancel"); // the pointer was taken away
    EXPECT_FALSE(shown("seekBubble"));
    mouseUp(half);
    EXPECT_EQ(engine->seeks.size(), 2);
}

TEST_F(ControlsTest, WithoutADurationTheBarIsEmptyAndSeeksNowhere)
{
    FakeEngine *engine = openFake(movie(TestMedia::get().longName()));
    // A duration of 0 leaves the remaining time as --:--, both bars empty and a click without a
    // seek.
    engine->startPlaying(5'000, 0);
    EXPECT_EQ(textOf("seekRemaining"), "--:--");
    EXPECT_EQ(screen().item("seekPlayed")->width(), 0);
    EXPECT_EQ(screen().item("seekBuffered")->width(), 0);
    QTest::mouseClick(&screen().window(), Qt::LeftButton, Qt::NoModifier, pointIn("seekBar", 0.5));
    EXPECT_TRUE(engine->seeks.isEmpty());
}

class ControlsLanguagesTest : public ControlsTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(ControlsLanguagesTest, PhotographedOverAChannelAndAnEpisode)
{
    const QString language = QString::fromLatin1(GetParam());
    // Installs the translator and sets the case's language before anything is opened, so both
    // shots carry that language's texts.
    I18nTranslator::install(&screen().engine());
    L::setLang(language);
    FakeEngine *engine = openFake(channelList());
    engine->startPlaying(1'000, 0);
    screen().click(Qt::Key_Right);
    clock.advance(PlayerScreenState::focusControlsAfterMs);
    // The pointer goes over play first, then onto tracks, so tracks gets the hover and shows its
    // tooltip.
    mouseMove(pointIn("controlsPlay", 0.5));
    mouseMove(pointIn("controlsTracks", 0.5));
    ASSERT_TRUE(waitFor([&] { return shown("controlsTracksTooltip"); }));
    saveScreenshot("controls_channel_" + language);
    // Leaves the channel and waits for its attempt to finish before the episode is opened.
    player()->leave();
    ASSERT_TRUE(advanceUntil([&] { return attempt->finished(); }));

    int nextOpenings = 0;
    FakeEngine *film = openFake(episode(TestMedia::get().longName(), &nextOpenings), true);
    film->startPlaying(3'725'000, 90 * minute);
    focusControls();
    screen().click(Qt::Key_Right);
    saveScreenshot("controls_episode_" + language);
}

// Each test's name ends with its language code.
INSTANTIATE_TEST_SUITE_P(Languages, ControlsLanguagesTest, ::testing::Values("tr", "en", "de", "da"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

class ControlsOverVideoTest : public OverlayTest
{
protected:
    ControlsOverVideoTest() : OverlayTest(false) {}
};

// Opens the movie with open() rather than a fake, and waits until the engine reports it has
// started, is playing and has a duration.
TEST_F(ControlsOverVideoTest, PhotographedOverThePlayingTestPattern)
{
    open(movie(TestMedia::get().longName()));
    ASSERT_TRUE(waitFor([&] {
        const Engine *engine = player()->engine();
        return engine->started() && engine->playing() && engine->duration() > 0;
    }));
    focusControls();
    ASSERT_EQ(screen().focusedName(), "seekBar");
    screen().click(Qt::Key_Right);
    ASSERT_TRUE(waitFor([&] { return shown("seekBubble"); }));
    // Waits until the thumb has grown to 22 before the shot.
    ASSERT_TRUE(waitFor([&] { return screen().item("seekThumb")->width() == 22; })); // grown
    saveScreenshot("controls_over_video");
}

} // namespace
