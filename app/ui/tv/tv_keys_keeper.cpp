#include "ui/tv/tv_keys_keeper.h"

#include "ui/tv/tv.h"
#include "ui/tv/tv_first_focus.h"
#include "ui/tv/tv_focus.h"
#include "ui/tv/tv_page.h"
#include "ui/tv/tv_scope.h"
#include "ui/tv/tv_scroll.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <utility>

namespace zelto {
namespace {

bool usable(const QQuickItem *item, const QQuickWindow *window)
{
    return item && item->window() == window && TvFocus::isCandidate(item);
}

bool onPage(const QQuickItem *item, const QQuickItem *page)
{
    return item && page && (item == page || page->isAncestorOf(item));
}

// A list or grid gives its focus scope's keys to its current item whenever it gets a model with
// rows, also when the viewer is on a control in its head.
bool madeCurrentByItsView(const QQuickItem *item)
{
    const QQuickItem *content = item ? item->parentItem() : nullptr;
    const QQuickItem *view = content ? content->parentItem() : nullptr;
    return view && view->inherits("QQuickItemView") && view->property("currentItem").value<QQuickItem *>() == item &&
           !TvFocus::isControl(item);
}

} // namespace

TvKeysKeeper *TvKeysKeeper::of(QQuickWindow *window)
{
    if (TvKeysKeeper *keeper = existing(window))
        return keeper;
    return new TvKeysKeeper(window);
}

TvKeysKeeper *TvKeysKeeper::existing(const QQuickWindow *window)
{
    return window ? window->findChild<TvKeysKeeper *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TvKeysKeeper::TvKeysKeeper(QQuickWindow *window) : QObject(window), m_window(window)
{
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &TvKeysKeeper::onFocusChanged);
    // Where the control is drawn, for the hand-on once it has gone.
    connect(window, &QQuickWindow::afterAnimating, this, [this] {
        if (m_place.control && m_place.control == m_window->activeFocusItem())
            m_place.rect = TvFocus::sceneRect(m_place.control);
    });
    window->installEventFilter(this);
    onFocusChanged();
}

void TvKeysKeeper::offer(QQuickItem *control)
{
    if (!m_offers.contains(control))
        m_offers.append(control);
    reconsider();
}

bool TvKeysKeeper::busy() const
{
    return m_pending ||
           (m_awaiting && m_window && controlForTheKeys(m_window->activeFocusItem(), TvPage::current(m_window)));
}

void TvKeysKeeper::reconsider()
{
    if (m_pending || !m_window)
        return;
    m_pending = true;
    // Queued: in the threaded render loop the frame is swapped on the render thread.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(
        m_window, &QQuickWindow::frameSwapped, this,
        [this, once] {
            disconnect(*once);
            if (m_pending)
                settle();
        },
        Qt::QueuedConnection);
    m_window->update();
}

bool TvKeysKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // No key reaches a control that cannot hold it, nor one the kit is about to move from; what
    // the key opens or closes is looked at once it is drawn.
    if (event->type() == QEvent::KeyPress && watched == m_window) {
        if (m_pending)
            settle();
        m_keyHandled = true;
        reconsider();
    }
    return QObject::eventFilter(watched, event);
}

void TvKeysKeeper::onFocusChanged()
{
    QQuickItem *holder = m_window ? m_window->activeFocusItem() : nullptr;
    m_byKit = m_placing;
    if (TvFocus::isControl(holder)) {
        m_awaiting = false;
        m_place = TvPlace::of(holder);
        m_fell = false;
        m_takenByAView = false;
        if (!m_placing)
            m_lost = nullptr;
        // An arrow's move centres it (TvFocus); keys placed otherwise scroll only where it is cut.
        TvScroll::centre(holder, TvScroll::intoViewMs, TvScroll::Where::whereCut);
    } else if (m_place.control && holder) {
        // They fall to the scope around the control, which may lie around its page too.
        const QQuickItem *page = m_place.around.isEmpty() ? nullptr : m_place.around.constLast().data();
        m_fell = m_place.around.contains(holder) || (page && holder->isAncestorOf(page));
        m_takenByAView = !m_placing && madeCurrentByItsView(holder);
    }
    watch(m_holderWatch, holder);
    reconsider();
}

// Looks again when item shows or hides, is enabled or disabled; what was watched before is let go.
void TvKeysKeeper::watch(QList<QMetaObject::Connection> &watching, QQuickItem *item)
{
    for (const auto &connection : std::as_const(watching))
        disconnect(connection);
    watching.clear();
    if (item)
        watching = {connect(item, &QQuickItem::visibleChanged, this, &TvKeysKeeper::reconsider),
                    connect(item, &QQuickItem::enabledChanged, this, &TvKeysKeeper::reconsider)};
}

void TvKeysKeeper::settle()
{
    m_pending = false;
    if (!m_window)
        return;
    QQuickItem *holder = m_window->activeFocusItem();
    QQuickItem *page = TvPage::current(m_window);
    const auto *layer = qobject_cast<const TvScope *>(page);
    const bool opened = layer && layer->isPage() && page != m_layer;
    m_layer = layer && layer->isPage() ? page : nullptr;
    if (handOn(holder) || giveBack(page) || takeBackFromAView(holder) || takeFirstFocus(holder, page) ||
        (opened && enterLayer(holder, page)))
        return;
    keepOnThePage(holder, page);
}

// The keys are on a control that cannot hold them, or fell from one that went.
bool TvKeysKeeper::handOn(QQuickItem *holder)
{
    const bool unusable = holder && (!holder->isVisible() || !holder->isEnabled());
    const bool fellFromLost = !TvFocus::isControl(holder) && m_fell && m_place.lost(m_window);
    if (!unusable && !fellFromLost)
        return false;
    // A scope that hides with the keys is the place they leave.
    if (unusable && !TvFocus::isControl(holder))
        m_place = TvPlace::of(holder);
    if (QQuickItem *target = TvHandOn::targetFrom(m_place, m_window)) {
        QPointer<QQuickItem> from = m_place.control;
        focusByKit(target);
        m_lost = from;
        watch(m_lostWatch, m_lost);
        return true;
    }
    if (unusable)
        parkAround(holder);
    return false;
}

// A control the kit took the keys from takes them back as soon as it can, unless the viewer
// went on meanwhile.
bool TvKeysKeeper::giveBack(QQuickItem *page)
{
    if (!m_byKit || !usable(m_lost, m_window) || !onPage(m_lost, page))
        return false;
    focusByKit(m_lost);
    return true;
}

// The control that a view's current item took the keys from has them again, as the viewer's.
bool TvKeysKeeper::takeBackFromAView(QQuickItem *holder)
{
    if (!m_takenByAView || !holder || !usable(m_place.control, m_window))
        return false;
    m_takenByAView = false;
    m_place.control->forceActiveFocus(Qt::OtherFocusReason);
    return true;
}

// A first focus offered on the current page takes the keys unless the viewer is on a control of
// that page; an offer on a page that is not the current one yet waits for it.
bool TvKeysKeeper::takeFirstFocus(QQuickItem *holder, QQuickItem *page)
{
    m_offers.removeIf([this](const QPointer<QQuickItem> &offered) {
        return !offered || offered->window() != m_window || !TvFirstFocus::declares(offered);
    });
    if (!page)
        return false;
    const auto onThisPage = [page](const QPointer<QQuickItem> &offered) { return onPage(offered, page); };
    if (onPage(holder, page) && TvFocus::isControl(holder) && !m_byKit) {
        m_offers.removeIf(onThisPage);
        return false;
    }
    for (const QPointer<QQuickItem> &offered : std::as_const(m_offers)) {
        if (!onThisPage(offered) || !usable(offered, m_window))
            continue;
        QQuickItem *first = offered;
        m_offers.removeIf(onThisPage);
        if (first != holder)
            focusByKit(first);
        return first != holder;
    }
    return false;
}

// A layer over the app (a dialog, a sheet) that opens with the keys on a scope of its own, as
// one that names no control to go first does, gives them to its first control in view.
bool TvKeysKeeper::enterLayer(QQuickItem *holder, QQuickItem *page)
{
    if (!onPage(holder, page) || TvFocus::isControl(holder) || TvFirstFocus::declares(holder))
        return false;
    QQuickItem *first = firstInView(page);
    if (!first)
        return false;
    focusByKit(first);
    return true;
}

// The keys belong to the current page. On a television, once a key was handled, they are on
// one of its controls while it shows any (or on the item it declares its first focus, which may
// take the keys itself, as the player's picture does); while it shows none they wait for the
// first that shows. Before any key a page or the shell may still place them itself. Elsewhere
// they are at least inside the page.
bool TvKeysKeeper::keepOnThePage(QQuickItem *holder, QQuickItem *page)
{
    m_awaiting = false;
    if (!page)
        return false;
    const bool inside = onPage(holder, page);
    const bool onAControl = TvFocus::isControl(holder) || TvFirstFocus::declares(holder);
    if (inside && (onAControl || !tvMode() || !m_keyHandled))
        return false;
    if (tvMode() && m_keyHandled) {
        if (QQuickItem *control = controlForTheKeys(holder, page)) {
            focusByKit(control);
            return true;
        }
        awaitAControl();
    }
    if (inside)
        return false;
    focusByKit(page);
    return true;
}

// The first in view of the group that holds the keys, else the control they were taken from,
// else the page's first in view.
QQuickItem *TvKeysKeeper::controlForTheKeys(QQuickItem *holder, QQuickItem *page) const
{
    if (!page)
        return nullptr;
    QQuickItem *control = onPage(holder, page) ? firstInView(holder) : nullptr;
    if (!control && usable(m_place.control, m_window) && onPage(m_place.control, page))
        control = m_place.control;
    return control ? control : firstInView(page);
}

// A page that shows its controls once its rows have come draws a frame when it does; each frame
// is looked at (none is asked for) until the keys are on a control.
void TvKeysKeeper::awaitAControl()
{
    m_awaiting = true;
    if (m_awaitWatch)
        return;
    m_awaitWatch = connect(m_window, &QQuickWindow::afterAnimating, this, [this] {
        if (!m_awaiting) {
            disconnect(std::exchange(m_awaitWatch, {}));
            return;
        }
        if (controlForTheKeys(m_window->activeFocusItem(), TvPage::current(m_window)))
            reconsider();
    });
}

QQuickItem *TvKeysKeeper::firstInView(QQuickItem *scope) const
{
    const QRectF view(QPointF(), m_window->size());
    for (QQuickItem *control : TvFocus::candidates(scope)) {
        if (TvFocus::sceneRect(control).intersects(view))
            return control;
    }
    return nullptr;
}

// A hidden control whose page holds no other: the innermost focus scope around it that is
// shown takes the keys, so that they do not come back to it through that scope.
void TvKeysKeeper::parkAround(QQuickItem *holder)
{
    for (QQuickItem *up = holder->parentItem(); up; up = up->parentItem()) {
        if (up->isFocusScope() && up->isVisible() && up->isEnabled()) {
            holder->setFocus(false);
            focusByKit(up);
            return;
        }
    }
}

void TvKeysKeeper::focusByKit(QQuickItem *control)
{
    m_placing = true;
    control->forceActiveFocus(Qt::OtherFocusReason);
    m_placing = false;
}

} // namespace zelto
