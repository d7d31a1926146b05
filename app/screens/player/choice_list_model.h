#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// A row of option buttons: each with its label and whether it is the chosen one ("chosen"). Setting
// choices with the same labels keeps the rows (and the focus on them) and only moves the marks.
class ChoiceListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the views that offer the choices")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { LabelRole = Qt::UserRole + 1, SelectedRole };

    struct Choice {
        QString label;
        bool selected = false;
        bool operator==(const Choice &) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_choices.size()); }
    void setChoices(const QList<Choice> &choices);

signals:
    void countChanged();

private:
    QList<Choice> m_choices;
};

} // namespace zelto
