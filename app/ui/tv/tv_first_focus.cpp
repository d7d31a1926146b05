/*
 * Offers an item that declares itself its page's first focus to its window's TvKeysKeeper. watch
 * re-arms on each change of window or of the flag, offering once straight away. It then offers
 * again through tellKeeper whenever the item's visibility or enabled state changes.
 */
#include "ui/tv/tv_first_focus.h"

#include "ui/tv/tv_keys_keeper.h"

#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace zelto {

// The parent is the item the object is attached to; a parent that is not an item leaves m_item
// null and makes watch do nothing.
TvFirstFocus::TvFirstFocus(QObject *parent) : QObject(parent), m_item(qobject_cast<QQuickItem *>(parent))
{
    if (m_item)
        connect(m_item, &QQuickItem::windowChanged, this, &TvFirstFocus::watch);
}

TvFirstFocus *TvFirstFocus::qmlAttachedProperties(QObject *object)
{
    return new TvFirstFocus(object);
}

bool TvFirstFocus::declares(const QQuickItem *item)
{
    const auto *declared = qobject_cast<TvFirstFocus *>(qmlAttachedPropertiesObject<TvFirstFocus>(item, false));
    return declared && declared->first();
}

void TvFirstFocus::setFirst(bool first)
{
    if (first == m_first)
        return;
    m_first = first;
    emit firstChanged();
    watch();
}

void TvFirstFocus::watch()
{
    // Old connections go first, so clearing the flag stops further offers.
    for (const auto &connection : std::as_const(m_watches))
        disconnect(connection);
    m_watches.clear();
    if (!m_item || !m_first || !m_item->window())
        return;
    TvKeysKeeper::of(m_item->window())->offer(m_item);
    m_watches = {connect(m_item, &QQuickItem::visibleChanged, this, &TvFirstFocus::tellKeeper),
                 connect(m_item, &QQuickItem::enabledChanged, this, &TvFirstFocus::tellKeeper)};
}

void TvFirstFocus::tellKeeper()
{
    // A hide or a disable triggers this call but offers nothing.
    if (m_item && m_item->window() && m_item->isVisible() && m_item->isEnabled())
        TvKeysKeeper::of(m_item->window())->offer(m_item);
}

} // namespace zelto
