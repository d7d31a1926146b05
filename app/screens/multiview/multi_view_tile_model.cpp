/*
 * Serves the multi-view tiles to QML as a flat list model, one shared tile per row. data reads
 * each tile's channel from the channels list given at construction; the model keeps that list by
 * reference, so it must outlive the model. Tiles are only appended and taken from the end. Code
 * that changes a tile in place calls refresh so its row is read again.
 */
#include "screens/multiview/multi_view_tile_model.h"

#include "sources/catalog_names.h"

namespace zelto {

MultiViewTileModel::MultiViewTileModel(const QList<Item> &channels, QObject *parent)
    : ListModel({{ChannelNameRole, "channelName"},
                 {LogoRole, "logo"},
                 {SelectedRole, "selected"},
                 {EngineRole, "engine"},
                 {LoadingRole, "loading"},
                 {FailedRole, "failed"},
                 {HasFrameRole, "hasFrame"},
                 {FrameRole, "frame"}},
                parent),
      m_channels(channels)
{}

int MultiViewTileModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the root has rows.
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant MultiViewTileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const MultiViewTile &tile = *m_tiles.at(index.row());
    const Item &channel = m_channels.at(tile.channel);
    switch (role) {
    case ChannelNameRole:
        return CatalogNames::chName(channel.name);
    case LogoRole:
        return channel.icon;
    case SelectedRole:
        // The selection is a row number, not a tile, so it stays on the same row as tiles are
        // added or taken at the end.
        return index.row() == m_selection;
    case EngineRole:
        return QVariant::fromValue(tile.engine.get());
    case LoadingRole:
        return tile.loading;
    case FailedRole:
        return tile.failed;
    case HasFrameRole:
        // True only for an idle tile, so a playing tile that still holds an old frame shows its
        // engine instead.
        return !tile.engine && !tile.lastFrame.isNull();
    case FrameRole:
        return tile.lastFrame;
    default:
        return {};
    }
}

int MultiViewTileModel::indexOf(const MultiViewTile *tile) const
{
    // Compares tile addresses, so a tile already taken out with takeLast gives -1 and refresh then
    // does nothing.
    for (int row = 0; row < count(); ++row) {
        if (m_tiles.at(row).get() == tile)
            return row;
    }
    return -1;
}

void MultiViewTileModel::append(std::shared_ptr<MultiViewTile> tile)
{
    beginInsertRows({}, count(), count());
    m_tiles.append(std::move(tile));
    endInsertRows();
    emit countChanged();
}

std::shared_ptr<MultiViewTile> MultiViewTileModel::takeLast()
{
    // Needs at least one tile; the row removed is the last one.
    beginRemoveRows({}, count() - 1, count() - 1);
    std::shared_ptr<MultiViewTile> tile = m_tiles.takeLast();
    endRemoveRows();
    emit countChanged();
    return tile;
}

void MultiViewTileModel::setSelection(int row)
{
    // Both the old and the new row are told, so the gold frame leaves one tile and reaches the
    // other, e.g. going from 2 to 0 signals rows 2 and 0. A row outside the grid, such as -1, is
    // skipped.
    const int before = std::exchange(m_selection, row);
    for (const int changed : {before, row}) {
        if (changed >= 0 && changed < count())
            emit dataChanged(index(changed), index(changed), {SelectedRole});
    }
}

void MultiViewTileModel::refresh(const MultiViewTile *tile)
{
    const int row = indexOf(tile);
    // With no role list, every role of the row is read again, so engine, loading, failed and frame
    // change together.
    if (row >= 0)
        emit dataChanged(index(row), index(row));
}

} // namespace zelto
