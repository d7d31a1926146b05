#include "ui/tv/tv_scope.h"

#include "ui/tv/tv_keys_keeper.h"

#include <QQuickWindow>
#include <QtQuick/private/qquickitem_p.h>

namespace zelto {

TvScope::TvScope(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
}

void TvScope::setPage(bool page)
{
    if (page == m_page)
        return;
    m_page = page;
    // Tab and Shift+Tab go round the controls of a layer over the app and never reach what it
    // covers, as in a popup of Qt Quick Controls.
    QQuickItemPrivate::get(this)->isTabFence = page;
    emit pageChanged();
    tellKeeper();
}

void TvScope::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        tellKeeper();
}

void TvScope::tellKeeper()
{
    if (m_page && window())
        TvKeysKeeper::of(window())->reconsider();
}

} // namespace zelto
