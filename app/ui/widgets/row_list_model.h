#pragma once

#include <QAbstractListModel>
#include <QList>
#include <utility>

namespace zelto {

// A list model over rows of one plain struct. Replacing the rows tells the views only what
// changed, so that their delegates, and the focus inside them, outlive a change of the state
// that left the list as it was.
template <typename Row> class RowListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }

    void setRows(QList<Row> rows)
    {
        if (rows == m_rows)
            return;
        if (rows.size() != m_rows.size()) {
            beginResetModel();
            m_rows = std::move(rows);
            endResetModel();
            return;
        }
        m_rows = std::move(rows);
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    }

protected:
    // The row of index, or nullptr for an index outside the list.
    const Row *rowAt(const QModelIndex &index) const
    {
        return index.isValid() && index.row() < m_rows.size() ? &m_rows[index.row()] : nullptr;
    }

private:
    QList<Row> m_rows;
};

} // namespace zelto
