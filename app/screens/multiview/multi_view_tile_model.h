#pragma once

#include "screens/multiview/multi_view_tile.h"
#include "sources/item.h"
#include "support/list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace zelto {

// The tiles of the multi-view grid in grid order, one row each, as the grid shows them. The
// base is named in full: QML's type registration finds it only so.
class MultiViewTileModel : public zelto::ListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the multi-view screen")

public:
    enum Role {
        ChannelNameRole = Qt::UserRole + 1, // the channel's display name
        LogoRole,                           // the channel's logo address, "" when none
        SelectedRole,                       // the tile that is heard and framed in gold
        EngineRole,                         // the tile's engine, null while idle
        LoadingRole,
        FailedRole,
        HasFrameRole, // an idle tile with a last frame to show
        FrameRole,    // that frame, a QImage
    };

    MultiViewTileModel(const QList<Item> &channels, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const QList<std::shared_ptr<MultiViewTile>> &tiles() const { return m_tiles; }
    const std::shared_ptr<MultiViewTile> &at(int row) const { return m_tiles.at(row); }
    // The row of tile, -1 when it is no longer in the grid.
    int indexOf(const MultiViewTile *tile) const;

    void append(std::shared_ptr<MultiViewTile> tile);
    std::shared_ptr<MultiViewTile> takeLast();
    void setSelection(int row);
    // The tile changed: its row is shown anew.
    void refresh(const MultiViewTile *tile);

private:
    const QList<Item> &m_channels;
    QList<std::shared_ptr<MultiViewTile>> m_tiles;
    int m_selection = 0;
};

} // namespace zelto
