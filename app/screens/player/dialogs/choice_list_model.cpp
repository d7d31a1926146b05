/*
 * Holds option buttons for QML. setChoices compares labels to choose between replacing every row
 * and updating only the changed marks.
 */
#include "screens/player/dialogs/choice_list_model.h"

namespace zelto {

ChoiceListModel::ChoiceListModel(QObject *parent) : ListModel({{LabelRole, "label"}, {SelectedRole, "chosen"}}, parent)
{}

int ChoiceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_choices.size());
}

QVariant ChoiceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_choices.size())
        return {};
    const Choice &choice = m_choices.at(index.row());
    if (role == LabelRole)
        return choice.label;
    if (role == SelectedRole)
        return choice.selected;
    return {};
}

void ChoiceListModel::setChoices(const QList<Choice> &choices)
{
    // Only labels, in order, decide whether the rows are the same; e.g. the same two labels with
    // the mark moved keep the rows.
    const bool sameRows = choices.size() == m_choices.size() &&
                          std::equal(choices.cbegin(), choices.cend(), m_choices.cbegin(),
                                     [](const Choice &a, const Choice &b) { return a.label == b.label; });
    if (!sameRows) {
        // Any difference in count or labels replaces every row at once.
        resetRows([&] { m_choices = choices; });
        return;
    }
    for (int row = 0; row < choices.size(); ++row) {
        // Unchanged rows signal nothing, so moving the mark from row 1 to row 0 signals just those
        // two rows.
        if (choices.at(row) == m_choices.at(row))
            continue;
        m_choices[row] = choices.at(row);
        // Labels are equal here, so only the mark can have changed.
        emit dataChanged(index(row), index(row), {SelectedRole});
    }
}

} // namespace zelto
