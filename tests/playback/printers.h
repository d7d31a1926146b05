#pragma once

#include "engine.h"

#include <QString>
#include <ostream>

// Readable failure messages for Qt texts and tracks.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace zelto {
inline void PrintTo(const EngineTrack &track, std::ostream *out)
{
    *out << '{' << track.id.toStdString() << ", \"" << track.label.toStdString() << "\", "
         << (track.selected ? "selected" : "not selected") << '}';
}
} // namespace zelto
