#include "ui/tv/tv_scope.h"

#include "ui/tv/tv_keys_keeper.h"

#include <QQuickWindow>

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
