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
    m_holderWatch = {connect(m_holder, &QQuickItem::visibleChanged, this, &TvKeysKeeper::checkSoon),
                     connect(m_holder, &QQuickItem::enabledChanged, this, &TvKeysKeeper::checkSoon)};
    checkSoon();
}

// Once what hid or disabled the holder has settled: a state that hides one control often shows
// another in the same turn.
void TvKeysKeeper::checkSoon()
{
    if (std::exchange(m_checkDue, true))
        return;
    QMetaObject::invokeMethod(this, &TvKeysKeeper::check, Qt::QueuedConnection);
}

void TvKeysKeeper::check()
{
    m_checkDue = false;
    QQuickItem *holder = m_window ? m_window->activeFocusItem() : nullptr;
    if (!holder || holder != m_holder)
        return;
    if (!canHold(holder))
        return handOn(holder);
    // The keys fell from a control that went to the scope around it: the screen's rule, if it
    // has one, says where they belong.
    QQuickItem *went = m_before;
    if (went && !canHold(went) && holder->isAncestorOf(went)) {
        m_before = nullptr;
        if (QQuickItem *target = TvHandOn::targetFor(went); target && target != holder)
            target->forceActiveFocus(Qt::OtherFocusReason);
    }
}

void TvKeysKeeper::handOn(QQuickItem *from)
{
    if (QQuickItem *target = TvHandOn::targetFor(from))
        return target->forceActiveFocus(Qt::OtherFocusReason);
    TvFocus::moveToNearest(from);
}

} // namespace zelto
