#pragma once

#include "playback/engine.h"

#include <QVariant>

namespace zelto {

// The label of a real track: the title, followed by the language in upper case unless the title
// already names it as a word; the language alone; or "#" and the id.
QString engineTrackLabel(const QString &title, const QString &language, const QString &id);

// The audio and subtitle lists of libmpv's "track-list" with its "aid" and "sid" (false for
// none, "auto", or a track id); subtitles start with the "off" entry.
EngineTracks engineTracksOf(const QVariantList &trackList, const QVariant &audioId, const QVariant &subId);

} // namespace zelto
