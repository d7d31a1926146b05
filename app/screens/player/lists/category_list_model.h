#pragma once

#include "screens/player/player_screen_state.h"
#include "sources/category.h"

#include "support/list_model.h"

#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

namespace zelto {

// The category side list: "all channels" first, then the visible live categories, loaded
// once when the list opens. A choice fills the player's channel list with that category;
// while it loads every row is disabled.
class CategoryListModel : public zelto::ListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelto::PlayerScreenState *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The first marked row, which takes the focus; the first row when none is marked.
    Q_PROPERTY(int focusRow READ focusRow NOTIFY loadingChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, MarkedRole, AllRole };

    explicit CategoryListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    PlayerScreenState *player() const { return m_player; }
    void setPlayer(PlayerScreenState *player);
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    int focusRow() const;

    Q_INVOKABLE void choose(int row);

signals:
    void playerChanged();
    void loadingChanged();
    void busyChanged();

private:
    QCoro::Task<void> load();
    QCoro::Task<void> go(std::optional<Category> category);
    bool marked(int row) const;
    void setBusy(bool busy);

    QPointer<PlayerScreenState> m_player;
    QList<Category> m_categories;
    bool m_loading = false;
    bool m_busy = false;
};

} // namespace zelto
