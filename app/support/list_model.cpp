/*
 * Stores the role names QML delegates bind to and wraps each full row replacement in a model
 * reset, emitting countChanged only when the row count differs.
 */
#include "support/list_model.h"

namespace zelto {

ListModel::ListModel(QHash<int, QByteArray> roleNames, QObject *parent)
    : QAbstractListModel(parent), m_roleNames(std::move(roleNames))
{}

void ListModel::resetRows(const std::function<void()> &replace)
{
    const int before = count();
    beginResetModel();
    replace();
    endResetModel();
    if (count() != before)
        emit countChanged();
}

} // namespace zelto
