/*
 * Keeps a list of entries (item, layer, the focus before it opened, a watch) that mirrors what the
 * QML view shows. It drives the view only through QML functions called by name: pushPage,
 * openOverlay, popPage, closeOverlay and popToHome. open() awaits the entry's watch, and pop()
 * stores the result in it before closing. Entries whose item is destroyed elsewhere are dropped by
 * forget(). attach() must come before anything opens.
 */
#include "ui/navigator/navigator.h"

#include "ui/engine_singleton.h"
#include "ui/navigator/back_handler.h"
#include "ui/navigator/navigator_page_watch.h"

#include <QQuickWindow>
#include <algorithm>
#include <memory>
#include <utility>

#include <QCoroSignal>

namespace zelto {

Navigator::Navigator(QObject *parent) : QObject(parent) {}

Navigator::~Navigator() = default;

Navigator *Navigator::of(const QObject *member)
{
    return engineSingleton<Navigator>(member, "Navigator");
}

QCoro::Task<QVariant> Navigator::open(QVariant page, QVariantMap properties, Layer layer)
{
    QQuickWindow *window = m_view ? m_view->window() : nullptr;
    // Captured before the new item takes focus, so closing the entry can give focus back.
    QQuickItem *focusBefore = window ? window->activeFocusItem() : nullptr;
    QQuickItem *item = place(page, properties, layer);
    // There is no item when there is no view or the view's call failed; the task then completes at
    // once with a null QVariant.
    if (!item)
        co_return QVariant();
    // The watch lives in this coroutine frame. The entry holds only a QPointer to it, which turns
    // null once this task has finished.
    const auto watch = std::make_unique<NavigatorPageWatch>(item);
    m_entries.append({item, layer, focusBefore, watch.get()});
    // If the item is destroyed by other means, forget() drops its entry.
    connect(item, &QObject::destroyed, this, &Navigator::forget);
    emit depthChanged();
    // Resumes on the watch's queued finished(), after the item has been destroyed. pop() stores
    // the result before closing, so result() holds it by then.
    co_await qCoro(watch.get(), &NavigatorPageWatch::finished);
    co_return watch->result();
}

QCoro::QmlTask Navigator::push(const QVariant &page, const QVariantMap &properties)
{
    return open(page, properties, Layer::page);
}

QCoro::QmlTask Navigator::showDialog(const QVariant &content, const QVariantMap &properties)
{
    return open(content, properties, Layer::dialog);
}

QCoro::QmlTask Navigator::showSheet(const QVariant &content, const QVariantMap &properties)
{
    return open(content, properties, Layer::sheet);
}

void Navigator::pop(const QVariant &result)
{
    if (m_entries.isEmpty())
        return;
    const Entry entry = m_entries.takeLast();
    // The result must be stored before close(), since the watch reports on the item's destruction.
    if (entry.watch)
        entry.watch->setResult(result);
    close(entry);
    restoreFocus(entry.focusBefore);
    emit depthChanged();
}

bool Navigator::popIfTop(const QQuickItem *page, const QVariant &result)
{
    // Only the top entry is compared, by pointer; a page that lies lower in the stack is left open
    // and false is returned.
    if (!page || m_entries.isEmpty() || m_entries.last().item != page)
        return false;
    pop(result);
    return true;
}

void Navigator::popAll()
{
    if (m_entries.isEmpty())
        return;
    // Focus returns to what had it before the lowest entry opened.
    const QPointer<QQuickItem> focusBefore = m_entries.first().focusBefore;
    // The list is emptied before anything closes, so a forget() call during the closing finds no
    // entries to drop.
    const QList<Entry> entries = std::exchange(m_entries, {});
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        // Overlays close top-down one by one; all pages go with popToHome at once. No watch gets a
        // result, so every awaiting open() completes with null.
        if (it->layer != Layer::page)
            close(*it);
    }
    if (m_view)
        QMetaObject::invokeMethod(m_view, "popToHome");
    restoreFocus(focusBefore);
    emit depthChanged();
}

void Navigator::closeFrom(QQuickItem *item)
{
    const auto found =
        std::find_if(m_entries.cbegin(), m_entries.cend(), [item](const Entry &entry) { return entry.item == item; });
    if (!item || found == m_entries.cend())
        return;
    const qsizetype index = found - m_entries.cbegin();
    const QPointer<QQuickItem> focusBefore = found->focusBefore;
    // Closes top-down from the end to index. For example, with four entries and item at index 1,
    // entries 3, 2 and 1 close. No result is stored, so their open() calls complete with null.
    while (m_entries.size() > index)
        close(m_entries.takeLast());
    restoreFocus(focusBefore);
    emit depthChanged();
}

void Navigator::back()
{
    // A dialog or sheet on top takes precedence, so a page's back handler never fires while an
    // overlay covers that page.
    const bool overlayOnTop = !m_entries.isEmpty() && m_entries.last().layer != Layer::page;
    if (overlayOnTop) {
        pop();
    } else if (BackHandler *handler = activeBackHandler()) {
        emit handler->back();
    } else if (!m_entries.isEmpty()) {
        pop();
    } else {
        leaveApp();
    }
}

void Navigator::leaveApp()
{
    emit leaving();
    if (m_view && m_view->window())
        m_view->window()->close();
}

void Navigator::attach(QQuickItem *view)
{
    m_view = view;
    // Old entries are dropped without being closed; their open() calls end only when those items
    // are destroyed.
    m_entries.clear();
    emit depthChanged();
}

QQuickItem *Navigator::pageOf(const QQuickItem *item) const
{
    // Walks from the top and skips entries until one holds item. A page found there is returned.
    // An overlay found there makes the walk return the next page below it. For example, with [page
    // A, dialog D] and an item inside D, D turns belowOverlay on and A is returned. When no entry
    // holds item, the view is returned.
    bool belowOverlay = false;
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        const bool holds = it->item && (it->item == item || it->item->isAncestorOf(item));
        if (!holds && !belowOverlay)
            continue;
        if (it->layer == Layer::page && it->item)
            return it->item;
        belowOverlay = true;
    }
    return m_view;
}

void Navigator::addBackHandler(BackHandler *handler)
{
    // Kept in completion order. activeBackHandler() searches from the latest, so the handler
    // completed last wins among those that qualify.
    m_backHandlers.append(handler);
}

void Navigator::removeBackHandler(BackHandler *handler)
{
    // removeAll drops every copy of the handler, including duplicates.
    m_backHandlers.removeAll(handler);
}

QQuickItem *Navigator::place(const QVariant &page, const QVariantMap &properties, Layer layer)
{
    if (!m_view) {
        qWarning("Navigator: no view to open a page in");
        return nullptr;
    }
    QVariant created;
    // Calls the view's QML function by name; called is false when the view lacks that function or
    // the call fails.
    const bool called =
        layer == Layer::page
            ? QMetaObject::invokeMethod(m_view, "pushPage", Q_RETURN_ARG(QVariant, created), Q_ARG(QVariant, page),
                                        Q_ARG(QVariant, properties))
            : QMetaObject::invokeMethod(m_view, "openOverlay", Q_RETURN_ARG(QVariant, created), Q_ARG(QVariant, page),
                                        Q_ARG(QVariant, properties), Q_ARG(QVariant, layer == Layer::sheet));
    // Also null when the returned value holds no QQuickItem.
    return called ? created.value<QQuickItem *>() : nullptr;
}

void Navigator::close(const Entry &entry)
{
    // An entry whose item is already gone needs no closing.
    if (!m_view || !entry.item)
        return;
    // popPage removes the view's topmost page, not this particular item, so callers close entries
    // from the top down.
    if (entry.layer == Layer::page)
        QMetaObject::invokeMethod(m_view, "popPage");
    else
        QMetaObject::invokeMethod(m_view, "closeOverlay", Q_ARG(QVariant, QVariant::fromValue(entry.item.data())));
}

void Navigator::forget()
{
    // Runs for each destroyed item and removes every entry whose QPointer has gone null, not only
    // the sender's entry.
    if (m_entries.removeIf([](const Entry &entry) { return !entry.item; }) > 0)
        emit depthChanged();
}

BackHandler *Navigator::activeBackHandler() const
{
    // With no entries, the view stands for the home page, so handlers placed on the home page take
    // the back request.
    const QQuickItem *top = m_entries.isEmpty() ? m_view.data() : m_entries.last().item.data();
    if (!top)
        return nullptr;
    for (auto it = m_backHandlers.crbegin(); it != m_backHandlers.crend(); ++it) {
        BackHandler *handler = *it;
        // A handler must be visible, enabled and a descendant of the top item; handlers on pages
        // underneath never take it.
        if (handler && handler->isVisible() && handler->isEnabled() && top->isAncestorOf(handler))
            return handler;
    }
    return nullptr;
}

void Navigator::restoreFocus(QQuickItem *item)
{
    // The QPointer may already be null when the item was destroyed; focus is then left where it
    // is.
    if (item)
        item->forceActiveFocus(Qt::OtherFocusReason);
}

} // namespace zelto
