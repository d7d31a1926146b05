/*
 * Maps a key press to a player action in one function, decide, given a snapshot of the screen
 * state. Media, volume, channel and shortcut keys are checked first and act whatever is shown.
 * After them an overlay gets every other key, focused controls get theirs with only a poke, a
 * focused pill gets OK, and what remains goes through the root's table. A Decision with handled
 * false lets the key travel on to whatever else would receive it.
 */
#include "screens/player/keys/player_keys.h"

#include <Qt>
#include <algorithm>
#include <initializer_list>
#include <optional>

namespace zelto::PlayerKeys {

namespace {

bool isOneOf(int key, std::initializer_list<int> keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

Decision handled(Action action = Action::none)
{
    return {action, true};
}

// Keys that act whatever has the focus and whatever is shown.
std::optional<Decision> mediaKey(int key, bool repeat, const State &state)
{
    // Volume keys are reported unhandled so they pass on, and they are checked before the overlay
    // test so no overlay takes them.
    if (isOneOf(key, {Qt::Key_VolumeUp, Qt::Key_VolumeDown, Qt::Key_VolumeMute}))
        return Decision{};
    if (key == Qt::Key_MediaTogglePlayPause)
        return handled(repeat ? Action::none : Action::toggle);
    if (key == Qt::Key_MediaPlay || key == Qt::Key_MediaPause) {
        // A held play or pause key only keeps the controls shown.
        if (repeat)
            return handled(Action::poke);
        return handled(key == Qt::Key_MediaPlay ? Action::play : Action::pause);
    }
    // Rewind and forward keep nudging on repeat, so holding them seeks further.
    if (key == Qt::Key_AudioRewind)
        return handled(Action::nudgeBack);
    if (key == Qt::Key_AudioForward)
        return handled(Action::nudgeForward);
    if (isOneOf(key, {Qt::Key_ChannelUp, Qt::Key_PageUp}))
        return handled(repeat ? Action::none : Action::zapNext);
    if (isOneOf(key, {Qt::Key_ChannelDown, Qt::Key_PageDown}))
        return handled(repeat ? Action::none : Action::zapPrevious);
    // Without a next episode this key falls through to the root table and ends unhandled.
    if (key == Qt::Key_MediaNext && state.hasNext)
        return handled(repeat ? Action::none : Action::goNext);
    if (key == Qt::Key_F)
        return handled(repeat ? Action::none : Action::fullScreen);
    if (key == Qt::Key_Info || key == Qt::Key_Menu)
        return handled(repeat ? Action::none : Action::tracks);
    return std::nullopt;
}

// Keys for the root while nothing else is in the way.
Decision rootKey(int key, bool repeat, const State &state)
{
    if (isOneOf(key, {Qt::Key_Select, Qt::Key_Enter, Qt::Key_Return, Qt::Key_Space})) {
        if (repeat)
            return handled();
        // OK on a movie with the controls already up plays or pauses; on live, or with the
        // controls hidden, it only brings them up with focus.
        const bool toggles = !state.live && state.controlsVisible;
        return handled(toggles ? Action::toggleThenPokeWithFocus : Action::pokeWithFocus);
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // On a movie left and right seek, repeats included; on live a held key does nothing more.
        if (!state.live)
            return handled(key == Qt::Key_Left ? Action::nudgeBack : Action::nudgeForward);
        if (repeat)
            return handled();
        // Left on live with a channel list opens it; right, or left without a list, shows the
        // controls.
        return handled(key == Qt::Key_Left && state.hasList ? Action::openList : Action::pokeWithFocus);
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (repeat)
            return handled();
        if (!state.hasList)
            return handled(Action::pokeWithFocus);
        // Up zaps to the next channel and down to the previous one.
        return handled(key == Qt::Key_Up ? Action::zapNext : Action::zapPrevious);
    }
    // Any other key is left unhandled.
    return {};
}

} // namespace

Decision decide(int key, bool repeat, const State &state)
{
    if (const std::optional<Decision> media = mediaKey(key, repeat, state))
        return *media;
    // Under an overlay every non-media key stays unhandled so the overlay receives it.
    if (state.overlayUp)
        return {};
    // With the controls up and one of them focused, the key still goes on to that control; the
    // poke only keeps the controls visible.
    if (state.controlsVisible && state.controlFocused)
        return {Action::poke, false};
    // The focused pill is pressed by the focus kit, as every control is.
    if (state.controlFocused && isOneOf(key, {Qt::Key_Select, Qt::Key_Enter, Qt::Key_Return}))
        return {};
    return rootKey(key, repeat, state);
}

} // namespace zelto::PlayerKeys
