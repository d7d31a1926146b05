// An engine switch as the viewer meets it: what they ask for while it runs is done on the new
// engine, and a film's place carries through every switch until an engine shows its picture.
#include "player_controls_fixture.h"
#include "settings/settings.h"

using namespace zelto;
using namespace zelto::testing;

namespace {

// What asks for a stream while the old engine has gone and the new one is not made yet.
enum class DuringTheSwitch { zap, retry, resume };

struct SwitchCase {
    const char *name;
    DuringTheSwitch way;
};

void PrintTo(const SwitchCase &switchCase, std::ostream *out)
{
    *out << switchCase.name;
}

class OpenDuringASwitchTest : public PlayerControlsTest, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(OpenDuringASwitchTest, TheNewEngineOpensWhatWasAskedAndLaterZapsUseIt)
{
    const DuringTheSwitch way = GetParam().way;
    if (way == DuringTheSwitch::retry)
        awaitTask(Settings::setAutoFallback(false));
    FakeEngine *first = open(channelList());
    QString asked = media.url(TestMedia::get().clipName());
    if (way == DuringTheSwitch::zap) {
        // The zap's timer ends while the fallback waits for the old engine to be released.
        screen().click(Qt::Key_Down);
        asked = media.url(TestMedia::get().patternName());
        clock.advance(PlayerScreenState::zapAfterMs - PlayerScreenState::swapPauseMs / 2);
        first->failToStart();
        clock.advance(PlayerScreenState::swapPauseMs / 2);
    } else if (way == DuringTheSwitch::retry) {
        // "Try again" pressed right after a preset pill, while the panel still shows.
        first->failToStart();
        ASSERT_TRUE(waitForFocus("errorRetry"));
        click("errorEngine0");
        click("errorRetry");
    } else {
        first->startPlaying(1'000, 0);
        emit lifecycle.paused();
        player()->session()->pickEngine(0);
        emit lifecycle.resumed();
    }
    EXPECT_EQ(enginesMade(), 1);
    clock.advance(PlayerScreenState::swapPauseMs);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 2 && !fakeEngine()->opened.isEmpty(); }))
        << "no engine after the switch; the player waits on the one it left";
    FakeEngine *second = fakeEngine();
    EXPECT_EQ(second->opened, QStringList{asked});
    EXPECT_TRUE(!engineAt(0) || engineAt(0)->disposed());
    second->startPlaying(1'000, 0);
    EXPECT_FALSE(player()->session()->loading());
    EXPECT_FALSE(player()->session()->error());

    screen().click(Qt::Key_Up);
    clock.advance(PlayerScreenState::zapAfterMs);
    EXPECT_TRUE(waitFor([&] { return second->opened.size() == 2; }));
    EXPECT_EQ(enginesMade(), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, OpenDuringASwitchTest,
                         ::testing::Values(SwitchCase{"aZap", DuringTheSwitch::zap},
                                           SwitchCase{"tryAgain", DuringTheSwitch::retry},
                                           SwitchCase{"aReturnFromTheBackground", DuringTheSwitch::resume}),
                         [](const ::testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.name); });

// A new buffer size at 40:00 whose engine fails before its picture: the fallbacks, "retry" and a
// preset pill each reopen the film at 40:00, and no save takes the place back.
TEST_F(PlayerControlsTest, AFilmsPlaceCarriesThroughEverySwitchUntilAnEngineShowsItsPicture)
{
    const qint64 place = 40 * minute;
    FakeEngine *first = open(movie(TestMedia::get().longName()));
    first->startPlaying(place, 100 * minute);
    clock.advance(PlayerScreenState::saveEveryMs);
    ASSERT_EQ(state->position("movie:42"), place / 1000);

    ASSERT_NO_FATAL_FAILURE(chooseBufferInTheSettings(BufferSize::high));
    const auto nextEngine = [&](int made) {
        clock.advance(PlayerScreenState::swapPauseMs);
        return waitFor([&] { return enginesMade() == made && !fakeEngine()->opened.isEmpty(); });
    };
    ASSERT_TRUE(nextEngine(2));
    EXPECT_EQ(fakeEngine()->openedAt, place) << "the new buffer size";

    fakeEngine()->failToStart();
    ASSERT_TRUE(nextEngine(3));
    FakeEngine *fallback = fakeEngine();
    EXPECT_EQ(fallback->openedAt, place) << "the fallback after the new engine failed";

    fallback->failToStart();
    ASSERT_TRUE(waitFor([&] { return shown("playerError"); }));
    click("errorRetry");
    ASSERT_TRUE(waitFor([&] { return fallback->opened.size() == 2; }));
    EXPECT_EQ(fallback->openedAt, place) << "retry";

    fallback->failToStart(); // retry forgot the failures: the fallback again, and it fails too
    ASSERT_TRUE(nextEngine(4));
    EXPECT_EQ(fakeEngine()->openedAt, place) << "the fallback after retry";
    fakeEngine()->failToStart();
    ASSERT_TRUE(waitFor([&] { return shown("playerError"); }));
    click("errorEngine1");
    ASSERT_TRUE(nextEngine(5));
    FakeEngine *picked = fakeEngine();
    EXPECT_EQ(picked->openedAt, place) << "a preset pill";
    clock.advance(PlayerScreenState::saveEveryMs);
    EXPECT_EQ(state->position("movie:42"), place / 1000);

    picked->startPlaying(place + 5'000, 100 * minute);
    clock.advance(PlayerScreenState::saveEveryMs);
    EXPECT_EQ(state->position("movie:42"), place / 1000 + 5);
}

} // namespace
