// The player's key table: which keys act in which state, which are left to the focused
// control or the platform, and what auto-repeat does.
#include "screens/player/keys/player_keys.h"

#include <Qt>
#include <gtest/gtest.h>

using namespace zelto;
using PlayerKeys::Action;

namespace {

// One row of the key table: the three inputs handed to PlayerKeys::decide (key code, whether the
// press is an auto-repeat, player state) beside the action and handled flag the row expects, with
// name labelling the generated test.
struct KeyCase {
    const char *name;
    int key;
    bool repeat;
    PlayerKeys::State state;
    Action action;
    bool handled;
};

// Lets gtest print a failing parameter as its name alone instead of as the struct's raw bytes.
std::ostream &operator<<(std::ostream &out, const KeyCase &entry)
{
    return out << entry.name;
}

// A movie with its controls up and the root focused; channels are live with a list.
constexpr PlayerKeys::State movie{false, false, false, false, true, false};
// Each state below differs from movie in few flags, so a row isolates one of them: movieHidden
// clears only the fifth, which turns OK from toggleThenPokeWithFocus into pokeWithFocus, and
// episode sets the third, which turns MediaNext from unhandled into goNext.
constexpr PlayerKeys::State movieHidden{false, false, false, false, false, false};
constexpr PlayerKeys::State episode{false, false, true, false, true, false};
// channel and searchChannel differ only in the second flag: with it Left opens the list, without
// it Left just shows the controls. listOpen also sets the fourth flag and clears the fifth.
constexpr PlayerKeys::State channel{true, true, false, false, true, false};
constexpr PlayerKeys::State searchChannel{true, false, false, false, true, false};
constexpr PlayerKeys::State listOpen{true, true, false, true, false, false};
// controlFocused differs from movie only in the sixth flag; with it Left comes back unhandled yet
// still pokes, so the focused control gets the key while the controls stay up.
constexpr PlayerKeys::State controlFocused{false, false, false, false, true, true};
// The credits pill has the focus while the controls are hidden.
constexpr PlayerKeys::State pillFocused{false, false, true, false, false, true};

// Empty fixture: each instantiated row reaches the test body through GetParam.
class PlayerKeyTable : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(PlayerKeyTable, DecidesWhatAKeyDoes)
{
    const KeyCase &entry = GetParam();
    // decide is called straight from the table with no screen, engine or focus, so each row tests
    // the decision on its own.
    const PlayerKeys::Decision decision = PlayerKeys::decide(entry.key, entry.repeat, entry.state);
    // Both halves are checked because they vary apart: a held play/pause gives none yet handled,
    // swallowing the repeat, while a focused control's Left gives poke yet unhandled.
    EXPECT_EQ(decision.action, entry.action);
    EXPECT_EQ(decision.handled, entry.handled);
}

// The lambda names each generated test after its row, so every name must be unique and made only
// of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Keys, PlayerKeyTable,
    ::testing::Values(
        KeyCase{"VolumeIsLeftToThePlatform", Qt::Key_VolumeUp, false, movie, Action::none, false},
        KeyCase{"MuteIsLeftToThePlatformWhileAListIsOpen", Qt::Key_VolumeMute, false, listOpen, Action::none, false},
        KeyCase{"PlayPauseToggles", Qt::Key_MediaTogglePlayPause, false, movie, Action::toggle, true},
        KeyCase{"HeldPlayPauseTogglesOnce", Qt::Key_MediaTogglePlayPause, true, movie, Action::none, true},
        KeyCase{"PlayPlays", Qt::Key_MediaPlay, false, movie, Action::play, true},
        KeyCase{"HeldPauseOnlyShowsTheControls", Qt::Key_MediaPause, true, movie, Action::poke, true},
        KeyCase{"RewindNudgesBack", Qt::Key_AudioRewind, false, movie, Action::nudgeBack, true},
        KeyCase{"HeldFastForwardKeepsNudging", Qt::Key_AudioForward, true, movie, Action::nudgeForward, true},
        KeyCase{"ChannelUpZapsEvenWithAListOpen", Qt::Key_ChannelUp, false, listOpen, Action::zapNext, true},
        KeyCase{"PageDownZapsBack", Qt::Key_PageDown, false, channel, Action::zapPrevious, true},
        KeyCase{"NextTrackPlaysTheNextEpisode", Qt::Key_MediaNext, false, episode, Action::goNext, true},
        KeyCase{"NextTrackWithoutANextEpisodeFallsThrough", Qt::Key_MediaNext, false, movie, Action::none, false},
        KeyCase{"FTogglesFullScreen", Qt::Key_F, false, controlFocused, Action::fullScreen, true},
        KeyCase{"InfoOpensTheTracks", Qt::Key_Info, false, movie, Action::tracks, true},
        KeyCase{"MenuOpensTheTracksWhileAListIsOpen", Qt::Key_Menu, false, listOpen, Action::tracks, true},
        KeyCase{"ArrowsAreTheListsWhileOneIsOpen", Qt::Key_Up, false, listOpen, Action::none, false},
        KeyCase{"AFocusedControlKeepsItsKeysAndTheControlsStay", Qt::Key_Left, false, controlFocused, Action::poke,
                false},
        KeyCase{"SelectIsTheFocusedPills", Qt::Key_Select, false, pillFocused, Action::none, false},
        KeyCase{"EnterIsTheFocusedPills", Qt::Key_Enter, false, pillFocused, Action::none, false},
        KeyCase{"ReturnIsTheFocusedPills", Qt::Key_Return, false, pillFocused, Action::none, false},
        KeyCase{"LeftBesideAFocusedPillStillNudges", Qt::Key_Left, false, pillFocused, Action::nudgeBack, true},
        KeyCase{"OkOnAMovieWithControlsToggles", Qt::Key_Return, false, movie, Action::toggleThenPokeWithFocus, true},
        KeyCase{"OkWithHiddenControlsOnlyShowsThem", Qt::Key_Select, false, movieHidden, Action::pokeWithFocus, true},
        KeyCase{"OkOnAChannelShowsTheControls", Qt::Key_Enter, false, channel, Action::pokeWithFocus, true},
        KeyCase{"HeldOkDoesNothingMore", Qt::Key_Space, true, movie, Action::none, true},
        KeyCase{"LeftOnAMovieNudgesBack", Qt::Key_Left, false, movieHidden, Action::nudgeBack, true},
        KeyCase{"HeldRightOnAMovieKeepsNudging", Qt::Key_Right, true, movieHidden, Action::nudgeForward, true},
        KeyCase{"LeftOnAChannelOpensTheList", Qt::Key_Left, false, channel, Action::openList, true},
        KeyCase{"RightOnAChannelShowsTheControls", Qt::Key_Right, false, channel, Action::pokeWithFocus, true},
        KeyCase{"LeftOnAChannelWithoutAListShowsTheControls", Qt::Key_Left, false, searchChannel, Action::pokeWithFocus,
                true},
        KeyCase{"UpZapsToTheNextChannel", Qt::Key_Up, false, channel, Action::zapNext, true},
        KeyCase{"DownZapsToThePreviousChannel", Qt::Key_Down, false, channel, Action::zapPrevious, true},
        KeyCase{"HeldUpZapsOnce", Qt::Key_Up, true, channel, Action::none, true},
        KeyCase{"DownOnAMovieShowsTheControls", Qt::Key_Down, false, movieHidden, Action::pokeWithFocus, true},
        KeyCase{"BackIsLeftToTheNavigator", Qt::Key_Escape, false, movie, Action::none, false},
        KeyCase{"OtherKeysAreLeftAlone", Qt::Key_A, false, movie, Action::none, false}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

} // namespace
