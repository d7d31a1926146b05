#pragma once

#include "sources/item.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace zelto {

// What a screen asks the player to play: a live channel (with or without a channel list to zap
// through), a movie or an episode. Positions are in milliseconds.
struct PlayerScreen {
    QString title;
    // As the content source stores it, before resolving (a "mag://" address on a MAG line).
    QString url;
    bool live = false;
    // "movie:" + movie id or "ep:" + episode id; none for live.
    std::optional<QString> posKey;
    std::optional<QString> episodeId;
    std::optional<QString> nextLabel;
    // The movie, or the series of the episode.
    std::optional<Item> item;
    // Where the first open starts.
    std::optional<qint64> start;
    // Plays the next episode, through the player gate again.
    std::function<void()> onNext;
    std::optional<QList<Item>> channels;
    int index = 0;
    // The stream address of a channel of the list.
    std::function<QString(const Item &)> urlOf;

    // A live channel with a list to zap through.
    bool hasList() const { return live && channels && urlOf; }
    // The id of the series when an episode plays.
    std::optional<QString> seriesId() const;
};

} // namespace zelto
