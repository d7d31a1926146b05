#pragma once

#include "playback/mpv/mpv_player.h"
#include "settings/settings.h"

namespace zelto {

// The cache figures of a preset: its own for zeltoCinema and zeltoZero, the buffer setting's
// for the others.
MpvBuffer engineCache(EngineKind kind);

// The options a player of the engine starts with.
MpvPlayer::Options engineStartOptions(MpvBuffer cache, bool hardwareDecoding);

// The preset's options, in the order they are set once the player runs.
MpvPlayer::Options enginePresetOptions(EngineKind kind, MpvBuffer cache);

} // namespace zelto
