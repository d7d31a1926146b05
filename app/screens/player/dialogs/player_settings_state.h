#pragma once

#include "screens/player/dialogs/choice_list_model.h"

#include "support/list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace zelto {

// The player's options as groups of choices: engine, buffer, decoder, seek step, subtitle
// size, engine fallback and automatic next episode. A choice writes its setting at once; the
// marks follow every write of the settings store, wherever it was made.
class PlayerSettingsState : public zelto::ListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    // key: the group's title key, which names the group's controls.
    enum Role { KeyRole = Qt::UserRole + 1, TitleRole, HintRole, ChoicesRole };

    explicit PlayerSettingsState(QObject *parent = nullptr);
    ~PlayerSettingsState() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Writes the setting of the choice at index of group.
    Q_INVOKABLE void choose(int group, int index);

private:
    struct Group;

    void showMarks();
    void relabel();

    QList<std::shared_ptr<Group>> m_groups;
};

} // namespace zelto
