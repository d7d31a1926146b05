/*
 * Base list model that numbers its role names from Qt::UserRole and wraps every replacement of the
 * rows in a model reset.
 */
#include "ui/models/list_model.h"

namespace zelto {

ListModel::ListModel(const QList<QByteArray> &roles, QObject *parent) : QAbstractListModel(parent)
{
    // For example, roles {"name", "logo"} become UserRole and UserRole + 1.
    for (qsizetype i = 0; i < roles.size(); ++i)
        m_roleNames.insert(Qt::UserRole + int(i), roles[i]);
}

void ListModel::resetRows(const std::function<void()> &replace)
{
    const int before = count();
    beginResetModel();
    replace();
    endResetModel();
    // countChanged is emitted only when the row count differs after the reset.
    if (count() != before)
        emit countChanged();
}

} // namespace zelto
