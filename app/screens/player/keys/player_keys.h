#pragma once

namespace zelto {

// What the player does with a key that reached its root: the key table of the player screen.
// Only presses and auto-repeated presses reach it; releases are never handled.
namespace PlayerKeys {

enum class Action {
    none,
    toggle,                  // play or pause, then show the controls
    play,                    // then show the controls
    pause,                   // then show the controls
    poke,                    // show the controls
    pokeWithFocus,           // show the controls and focus their first control
    toggleThenPokeWithFocus, // OK on a movie with the controls up
    nudgeBack,               // the coalesced key seek by the seek step
    nudgeForward,
    zapNext, // the next channel of the list
    zapPrevious,
    openList, // the channel list
    goNext,   // the next episode
    fullScreen,
    tracks,
};

// The screen's state as the table reads it.
struct State {
    bool live = false;
    bool hasList = false;
    bool hasNext = false;
    // A side list is open, the next-episode countdown runs or the error panel shows.
    bool overlayUp = false;
    bool controlsVisible = false;
    // A control of the player, not its root, has the focus: while the controls are hidden, a
    // pill over the picture (the credits pill).
    bool controlFocused = false;
};

struct Decision {
    Action action = Action::none;
    bool handled = false;
};

// repeat: the press is an auto-repeat of a held key.
Decision decide(int key, bool repeat, const State &state);

} // namespace PlayerKeys

} // namespace zelto
