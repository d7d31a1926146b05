#pragma once

#include "ui/widgets/row_list_model.h"

#include <QColor>
#include <QString>

namespace zelto {

// One colour the service offers for a profile: its text and the colour it draws.
struct ColorChoiceRow {
    QString text;
    QColor fill;
    bool chosen = false;

    bool operator==(const ColorChoiceRow &) const = default;
};

// The colour dots of the profile editor, in the service's order.
class ColorChoiceModel : public RowListModel<ColorChoiceRow>
{
    Q_OBJECT

public:
    enum Role { TextRole = Qt::UserRole + 1, FillRole, ChosenRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace zelto
