#pragma once

#include "screens/player/player_screen_state.h"
#include "sources/item.h"

#include "support/list_model.h"

#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// The player's channel list as the side list shows it, one row per channel with its number,
// display name, logo and whether it plays. Names are made as rows are shown, so a list of
// 100,000 channels opens at once. A press tunes through the player.
class SideChannelListModel : public zelto::ListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelto::PlayerScreenState *player READ player WRITE setPlayer NOTIFY playerChanged)
    // The playing channel's row, -1 when it is not in the list.
    Q_PROPERTY(int current READ current NOTIFY currentChanged)
    // The row that takes the focus when the list opens and the first row shown above it.
    Q_PROPERTY(int focusRow READ focusRow NOTIFY currentChanged)
    Q_PROPERTY(int firstShownRow READ firstShownRow NOTIFY currentChanged)

public:
    enum Role { NumberRole = Qt::UserRole + 1, NameRole, LogoRole, PlayingRole };

    // Rows shown above the playing one when the list opens.
    static constexpr int rowsAbove = 3;

    explicit SideChannelListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    PlayerScreenState *player() const { return m_player; }
    void setPlayer(PlayerScreenState *player);
    int current() const { return m_current; }
    int focusRow() const { return std::max(m_current, 0); }
    int firstShownRow() const { return std::max(m_current - rowsAbove, 0); }

    Q_INVOKABLE void pick(int row);

signals:
    void playerChanged();
    void currentChanged();

private:
    void follow();

    QPointer<PlayerScreenState> m_player;
    QList<Item> m_channels;
    int m_current = -1;
};

} // namespace zelto
