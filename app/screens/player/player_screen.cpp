/*
 * Gives the series id, the item's id, only while an episode plays.
 */
#include "screens/player/player_screen.h"

namespace zelto {

std::optional<QString> PlayerScreen::seriesId() const
{
    if (!episodeId || !item)
        return std::nullopt;
    return QString::number(item->id);
}

} // namespace zelto
