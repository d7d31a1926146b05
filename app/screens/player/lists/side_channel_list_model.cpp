/*
 * Mirrors the player's zapping channel list and playing index as rows. setPlayer rewires the
 * connections and calls follow, which replaces all rows only when the list itself changed and
 * otherwise moves the playing mark between two rows. data builds each row's number, display name
 * and playing flag only when asked, and pick hands a row back to the player to tune.
 */
#include "screens/player/lists/side_channel_list_model.h"

#include "sources/catalog_names.h"

namespace zelto {

SideChannelListModel::SideChannelListModel(QObject *parent)
    : ListModel({{NumberRole, "number"}, {NameRole, "name"}, {LogoRole, "logo"}, {PlayingRole, "playing"}}, parent)
{}

int SideChannelListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_channels.size());
}

QVariant SideChannelListModel::data(const QModelIndex &index, int role) const
{
    // Guards an index that outlived a shrink of the rows.
    if (!index.isValid() || index.row() >= m_channels.size())
        return {};
    const Item &channel = m_channels.at(index.row());
    switch (role) {
    case NumberRole:
        // Numbers are 1-based, so row 0 shows 1.
        return index.row() + 1;
    case NameRole:
        return CatalogNames::chName(channel.name);
    case LogoRole:
        return channel.icon;
    case PlayingRole:
        return index.row() == m_current;
    default:
        return {};
    }
}

void SideChannelListModel::setPlayer(PlayerScreenState *player)
{
    if (player == m_player)
        return;
    // Drops every connection from the old zapping, so follow no longer runs for a player that is
    // not followed.
    if (m_player)
        disconnect(m_player->zapping(), nullptr, this, nullptr);
    m_player = player;
    if (player) {
        connect(player->zapping(), &PlayerZapping::channelsChanged, this, &SideChannelListModel::follow);
        connect(player->zapping(), &PlayerZapping::channelChanged, this, &SideChannelListModel::follow);
    }
    // Runs with a null player too, which empties the rows and sets the mark to -1.
    follow();
    emit playerChanged();
}

// Only a new list resets the rows; a new playing channel moves the mark.
void SideChannelListModel::follow()
{
    const QList<Item> channels = m_player ? m_player->zapping()->channels() : QList<Item>{};
    const int current = m_player ? m_player->zapping()->channelIndex() : -1;
    // A copy of the same QList shares its data, so a new playing channel keeps the pointer and
    // skips the reset, while a replaced list resets.
    if (channels.constData() != m_channels.constData() || channels.size() != m_channels.size()) {
        resetRows([&] {
            m_channels = channels;
            m_current = current;
        });
        emit currentChanged();
        return;
    }
    if (current == m_current)
        return;
    // Playing moves from row 4 to 5: rows 4 and 5 get a PlayingRole change; a -1 on either side
    // fails the range check and is skipped.
    const int before = std::exchange(m_current, current);
    for (const int row : {before, current}) {
        if (row >= 0 && row < m_channels.size())
            emit dataChanged(index(row), index(row), {PlayingRole});
    }
    emit currentChanged();
}

void SideChannelListModel::pick(int row)
{
    // m_player turns null once its player is destroyed, and the pick then does nothing.
    if (m_player)
        m_player->pickChannel(row);
}

} // namespace zelto
