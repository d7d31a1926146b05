/*
 * Keeps the shell's tab and moves remote-control focus between the rail and the content. The state
 * port feeds contentKey and one-shot tab requests; the window's focus changes are tracked so
 * toContent can return to the last content control, else to the on-screen one nearest the rail.
 * back climbs from content to rail, then to tab 0, then needs a second press within two seconds to
 * leave.
 */
#include "screens/shell/shell_controller.h"

#include "support/clock.h"
#include "ui/tv/next_frame.h"
#include "ui/tv/tv.h"
#include "ui/tv/tv_focus.h"

#include <QLineF>
#include <QQuickWindow>
#include <algorithm>
#include <limits>

namespace zelto {
namespace {

// Linear scan by distance between centres; a tie keeps the earlier candidate, and an empty pool
// gives null.
QQuickItem *nearestTo(const QPointF &point, const QList<QQuickItem *> &pool)
{
    QQuickItem *nearest = nullptr;
    qreal nearestDistance = std::numeric_limits<qreal>::max();
    for (QQuickItem *candidate : pool) {
        if (const qreal distance = QLineF(point, TvFocus::sceneRect(candidate).center()).length();
            distance < nearestDistance) {
            nearestDistance = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

} // namespace

ShellController::ShellController(QObject *parent) : QObject(parent) {}

void ShellController::setAppState(ShellStatePort *state)
{
    if (m_state == state)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state) {
        connect(m_state, &ShellStatePort::changed, this, &ShellController::onStateChanged);
        connect(m_state, &ShellStatePort::tabRequested, this, &ShellController::onReq);
    }
    // Run on every rebinding, including to null, so hasCatalog, contentKey and any pending request
    // follow the new port at once.
    onStateChanged();
    onReq();
}

void ShellController::setRail(QQuickItem *rail)
{
    if (m_rail == rail)
        return;
    m_rail = rail;
    emit railChanged();
}

void ShellController::setContent(QQuickItem *content)
{
    if (m_content == content)
        return;
    if (m_content)
        disconnect(m_content, &QQuickItem::windowChanged, this, nullptr);
    m_content = content;
    if (m_content)
        connect(m_content, &QQuickItem::windowChanged, this, &ShellController::watchWindow);
    // Rewires focus tracking to the new item's window, or cuts it when there is none.
    watchWindow();
    emit contentItemChanged();
}

void ShellController::setTab(int tab)
{
    // Out-of-range tabs are clamped: 7 becomes 4, -1 becomes 0.
    tab = std::clamp(tab, 0, tabCount - 1);
    if (m_tab == tab)
        return;
    m_tab = tab;
    emit tabChanged();
}

bool ShellController::hasCatalog() const
{
    return m_hasCatalog;
}

QString ShellController::contentKey() const
{
    return m_contentKey;
}

bool ShellController::railKey(int key)
{
    return key == Qt::Key_Right && toContent();
}

bool ShellController::edge(int key)
{
    if (key != Qt::Key_Left || !m_content || !m_content->window())
        return false;
    QQuickItem *focused = m_content->window()->activeFocusItem();
    // A control that handles left itself keeps the key; otherwise focus moves left within the
    // content and falls to the rail only at its left edge.
    if (!TvFocus::isCandidate(focused) || TvFocus::keepsKey(focused, TvDirection::left))
        return false;
    if (TvFocus::moveFrom(focused, TvDirection::left))
        return true;
    QQuickItem *railItem = railItemOfTab();
    if (!railItem)
        return false;
    TvFocus::focus(railItem);
    return true;
}

bool ShellController::toContent()
{
    if (!m_content || !m_content->window())
        return false;
    const QList<QQuickItem *> candidates = TvFocus::candidates(m_content);
    // A remembered control counts only while it is still a candidate; a destroyed one reads as
    // null.
    if (m_lastContentFocus && candidates.contains(m_lastContentFocus)) {
        TvFocus::focus(m_lastContentFocus);
        return true;
    }
    if (candidates.isEmpty())
        return false;
    const qreal screenHeight = m_content->window()->height();
    QList<QQuickItem *> visible;
    for (QQuickItem *candidate : candidates) {
        const QRectF rect = TvFocus::sceneRect(candidate);
        // Any vertical overlap with the window counts: a rect from -20 to 30 is visible, one from
        // -80 to -10 is not.
        if (rect.bottom() > 0 && rect.top() < screenHeight)
            visible.append(candidate);
    }
    const QList<QQuickItem *> &pool = visible.isEmpty() ? candidates : visible;
    TvFocus::focus(nearestTo(referencePoint(), pool));
    return true;
}

void ShellController::back()
{
    QQuickItem *railItem = railItemOfTab();
    if (tvMode() && railItem && !m_rail->hasActiveFocus()) {
        TvFocus::focus(railItem);
        return;
    }
    if (m_tab != 0) {
        setTab(0);
        return;
    }
    const qint64 now = monotonicMs();
    // Presses at 1000 and 2500 ms are under 2000 apart, so the second leaves; at 1000 and 3500 the
    // second only shows the notice again and restarts the window.
    if (m_lastBack && now - *m_lastBack < doublePressMs) {
        emit leaveRequested();
        return;
    }
    m_lastBack = now;
    emit exitNoticeRequested();
}

void ShellController::go(int index)
{
    // Read before setTab: from the rail, focus stays there; otherwise the remembered control,
    // which belongs to the old tab, is dropped and focus moves once the new tab is drawn.
    const bool railHadFocus = m_rail && m_rail->hasActiveFocus();
    setTab(index);
    if (!tvMode() || railHadFocus)
        return;
    m_lastContentFocus = nullptr;
    toContentAfterNextFrame();
}

void ShellController::onReq()
{
    if (!m_state || !m_content)
        return;
    const int request = m_state->tabRequest();
    if (request < 0)
        return;
    // Cleared before go, so the same request is not taken again on a later signal.
    m_state->clearTabRequest();
    go(request);
}

void ShellController::onStateChanged()
{
    const bool hasCatalog = m_state && m_state->hasCatalog();
    const QString key =
        m_state ? QString::number(m_state->subId()) + QLatin1Char('-') + QString::number(m_state->profileId())
                : QString();
    if (hasCatalog == m_hasCatalog && key == m_contentKey)
        return;
    m_hasCatalog = hasCatalog;
    m_contentKey = key;
    emit contentChanged();
}

void ShellController::track(QQuickItem *focused)
{
    // Only strict descendants of the content are remembered, so rail focus never overwrites the
    // content's last control.
    if (focused && m_content && focused != m_content && m_content->isAncestorOf(focused))
        m_lastContentFocus = focused;
}

void ShellController::watchWindow()
{
    disconnect(m_focusWatch);
    QQuickWindow *window = m_content ? m_content->window() : nullptr;
    if (!window)
        return;
    m_focusWatch = connect(window, &QQuickWindow::activeFocusItemChanged, this,
                           [this, window] { track(window->activeFocusItem()); });
}

QList<QQuickItem *> ShellController::railItems() const
{
    return TvFocus::candidates(m_rail);
}

QQuickItem *ShellController::railItemOfTab() const
{
    const QList<QQuickItem *> items = railItems();
    if (items.isEmpty())
        return nullptr;
    // With 3 rail items, tab 4 maps to the last one.
    return items[std::clamp(m_tab, 0, int(items.size()) - 1)];
}

QPointF ShellController::referencePoint() const
{
    if (QQuickItem *railItem = m_rail ? m_rail->scopedFocusItem() : nullptr)
        return TvFocus::sceneRect(railItem).center();
    return {0, m_content->window()->height() / 2.0};
}

void ShellController::toContentAfterNextFrame()
{
    // The new tab's controls have their places once the frame that shows it is drawn.
    afterNextFrame(m_content ? m_content->window() : nullptr, this, [this] { toContent(); });
}

} // namespace zelto
