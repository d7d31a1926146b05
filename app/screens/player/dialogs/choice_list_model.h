#pragma once

#include "support/list_model.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// A row of option buttons: each with its label and whether it is the chosen one ("chosen"). Setting
// choices with the same labels keeps the rows (and the focus on them) and only moves the marks.
class ChoiceListModel : public zelto::ListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the views that offer the choices")

public:
    enum Role { LabelRole = Qt::UserRole + 1, SelectedRole };

    struct Choice {
        QString label;
        bool selected = false;
        bool operator==(const Choice &) const = default;
    };

    explicit ChoiceListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void setChoices(const QList<Choice> &choices);

private:
    QList<Choice> m_choices;
};

} // namespace zelto
