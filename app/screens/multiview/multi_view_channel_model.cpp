/*
 * Gives each multi-view channel a display name under the role "channelName" and no other data. The
 * list is held by reference, so it must outlive the model.
 */
#include "screens/multiview/multi_view_channel_model.h"

#include "sources/catalog_names.h"

namespace zelto {

MultiViewChannelModel::MultiViewChannelModel(const QList<Item> &channels, QObject *parent)
    : ListModel({{ChannelNameRole, "channelName"}}, parent), m_channels(channels)
{}

int MultiViewChannelModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_channels.size());
}

QVariant MultiViewChannelModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_channels.size() || role != ChannelNameRole)
        return {};
    // Names are made on each request, never cached.
    return CatalogNames::chName(m_channels.at(index.row()).name);
}

} // namespace zelto
