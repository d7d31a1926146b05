#pragma once

#include "sources/item.h"
#include "support/list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// Every channel of the multi-view screen by its display name, for the dialog that puts a
// channel on a tile. Names are made only for the rows the view asks for. The base is named in
// full: QML's type registration finds it only so.
class MultiViewChannelModel : public zelto::ListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the multi-view screen")

public:
    enum Role { ChannelNameRole = Qt::UserRole + 1 };

    MultiViewChannelModel(const QList<Item> &channels, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const QList<Item> &m_channels;
};

} // namespace zelto
