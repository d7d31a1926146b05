#pragma once

#include <QString>

namespace zelto {

struct Category {
    QString id; // a playlist's group title for playlists
    QString title;

    bool operator==(const Category &) const = default;
};

} // namespace zelto
