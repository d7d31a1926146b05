#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <optional>

namespace zelto {

// A playback position in seconds as the play button shows it: "M:SS" below an hour, else
// "H:MM:SS".
QString clockText(qint64 seconds);

// An episode's title without a leading show name and season and episode marker ("Show S01E05 -
// Name" reads "Name").
QString episodeTitle(const QString &title);

// The video site's watch page of a trailer: https on the configured host (ZELTO_TRAILER_HOST,
// else the public site), only for an id of 11 letters, digits, "_" or "-".
std::optional<QUrl> trailerAddress(const QString &trailerId);

} // namespace zelto
