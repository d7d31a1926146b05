/*
 * Lets GoogleTest print an EngineTrack in failure messages as its id, its quoted label and whether
 * it is selected.
 */
#pragma once

#include "common/printers.h"
#include "playback/engine.h"

#include <ostream>

// Readable failure messages for tracks.
namespace zelto {
inline void PrintTo(const EngineTrack &track, std::ostream *out)
{
    *out << '{' << track.id.toStdString() << ", \"" << track.label.toStdString() << "\", "
         << (track.selected ? "selected" : "not selected") << '}';
}
} // namespace zelto
