#include "ui/tv/tv_keys_keeper.h"

#include "ui/tv/tv_focus.h"
#include "ui/tv/tv_hand_on.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace zelto {
namespace {

bool canHold(const QQuickItem *item)
{
    return item->isVisible() && item->isEnabled();
}

} // namespace

TvKeysKeeper::TvKeysKeeper(QObject *parent) : QObject(parent) {}

void TvKeysKeeper::watch(QQuickWindow *window)
{
    if (window == m_window)
        return;
    disconnect(m_windowWatch);
    m_window = window;
    if (window)
        m_windowWatch = connect(window, &QQuickWindow::activeFocusItemChanged, this, &TvKeysKeeper::onFocusChanged);
}

void TvKeysKeeper::onFocusChanged()
{
    for (const auto &connection : std::as_const(m_holderWatch))
        disconnect(connection);
    m_holderWatch.clear();
    m_before = m_holder;
    m_holder = m_window ? m_window->activeFocusItem() : nullptr;
    if (!m_holder)
        return;
    m_holderWatch = {connect(m_holder, &QQuickItem::visibleChanged, this, &TvKeysKeeper::check),
                     connect(m_holder, &QQuickItem::enabledChanged, this, &TvKeysKeeper::check)};
    check();
}

void TvKeysKeeper::check()
{
    QQuickItem *holder = m_holder;
    if (!holder)
        return;
    // Hiding moves no keys, so the rule takes them back before the next key can reach the hidden
    // item. Disabling moves them to the scope around it in the middle of Qt Quick's own walk
    // through the items, before the item they fell from is disabled itself; that walk must end
    // before they are moved again.
    if (holder->isEnabled() && !holder->isVisible()) {
        if (QQuickItem *target = TvHandOn::targetFor(holder))
            return target->forceActiveFocus(Qt::OtherFocusReason);
    }
    if (!canHold(holder) || (m_before && holder->isAncestorOf(m_before)))
        handOnLater();
}

// The keys fell from a control that went to the scope around it.
bool TvKeysKeeper::fellFromUnusable() const
{
    return m_before && m_holder && !canHold(m_before) && m_holder->isAncestorOf(m_before);
}

// Once what hid or disabled the holder has settled: a change that hides one control often shows
// another. The screen's rule, if it has one, says where the keys belong; else the nearest control
// in view takes them from one that cannot hold them.
void TvKeysKeeper::handOnLater()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            QQuickItem *holder = m_window ? m_window->activeFocusItem() : nullptr;
            if (!holder || holder != m_holder)
                return;
            const bool usable = canHold(holder);
            const QQuickItem *from = usable ? (fellFromUnusable() ? m_before.data() : nullptr) : holder;
            if (!from)
                return;
            if (QQuickItem *target = TvHandOn::targetFor(from); target && target != holder)
                return target->forceActiveFocus(Qt::OtherFocusReason);
            if (!usable)
                TvFocus::moveToNearest(holder);
        },
        Qt::QueuedConnection);
}

} // namespace zelto
