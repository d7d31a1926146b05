#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <functional>

namespace zelto {

// The base of the app's list models for QML: a row reaches its delegate as roles, which the
// delegate declares as required properties of the same names, and the number of rows as count.
class ListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    int count() const { return rowCount(); }
    QHash<int, QByteArray> roleNames() const override { return m_roleNames; }

signals:
    void countChanged();

protected:
    ListModel(QHash<int, QByteArray> roleNames, QObject *parent);

    // Runs replace, which swaps every row, between the signals that make views start afresh.
    void resetRows(const std::function<void()> &replace);

private:
    QHash<int, QByteArray> m_roleNames;
};

} // namespace zelto
