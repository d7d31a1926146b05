#include "ui/tv/tv_focus_check.h"

#include "ui/tv/tv.h"
#include "ui/tv/tv_cover.h"
#include "ui/tv/tv_first_focus.h"
#include "ui/tv/tv_focus.h"
#include "ui/tv/tv_keys_keeper.h"
#include "ui/tv/tv_page.h"
#include "ui/tv/tv_scroll.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>

namespace zelto {
namespace {

Q_LOGGING_CATEGORY(focusLog, "zelto.tv.focus", QtWarningMsg)

// Laid-out places are rounded to the pixel.
constexpr qreal slack = 0.5;
// Frames alike before a faint focus counts as at rest.
constexpr int faintStillFrames = 10;

// What item draws, through its scale and its parents': itself and what shows of its children,
// which a clipping item keeps within itself.
void addDrawn(const QQuickItem *item, QRectF &into)
{
    if (!item->isVisible() || item->opacity() <= 0 || TvCover::besideAMark(item))
        return;
    if (item->width() > 0 && item->height() > 0)
        into |= TvFocus::sceneRect(item);
    if (item->clip())
        return;
    for (const QQuickItem *child : item->childItems())
        addDrawn(child, into);
}

bool within(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - slack && inner.top() >= outer.top() - slack &&
           inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

QString describe(const QRectF &rect)
{
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(rect.x(), 0, 'f', 1)
        .arg(rect.y(), 0, 'f', 1)
        .arg(rect.width(), 0, 'f', 1)
        .arg(rect.height(), 0, 'f', 1);
}

QList<const QQuickItem *> clippersAround(const QQuickItem *item)
{
    QList<const QQuickItem *> found;
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip())
            found.append(up);
    }
    return found;
}

} // namespace

TvFocusCheck::TvFocusCheck(QQuickWindow *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    connect(window, &QQuickWindow::afterAnimating, this, &TvFocusCheck::onFrame);
    // A window that closes draws no more: nobody sees it, so there is nothing to wait for. (It
    // may be one coming down, whose Qt Quick part is gone already.)
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible && m_waiting) {
            m_waiting = false;
            emit checked(nameOf(m_last.item), {});
        }
    });
}

// Numbers the keys, so that whoever reads the log knows which key a report follows.
void TvFocusCheck::logWhenAsked(QQuickWindow *window)
{
    if (!window || !focusLog().isDebugEnabled() || window->findChild<TvFocusCheck *>())
        return;
    auto *check = new TvFocusCheck(window);
    connect(check, &TvFocusCheck::keyPressed, check,
            [check] { qCDebug(focusLog).noquote() << "focus check: key" << check->keys(); });
    connect(check, &TvFocusCheck::checked, check, [check](const QString &focused, const QString &fault) {
        qCDebug(focusLog).noquote() << "focus at rest after key" << QString::number(check->keys()) + u':' << focused
                                    << (fault.isEmpty() ? QStringLiteral("seen whole") : fault);
    });
}

QString TvFocusCheck::nameOf(const QQuickItem *item)
{
    if (!item)
        return QStringLiteral("nothing");
    if (!item->objectName().isEmpty())
        return item->objectName();
    return QString::fromLatin1(item->metaObject()->className());
}

QRectF TvFocusCheck::markOf(const QQuickItem *item)
{
    QRectF mark = TvFocus::sceneRect(item);
    for (const QQuickItem *child : item->childItems())
        addDrawn(child, mark);
    return mark;
}

QString TvFocusCheck::faultIn(const QQuickWindow *window)
{
    if (!window)
        return {};
    const QQuickItem *focused = window->activeFocusItem();
    if (focused && !focused->isVisible())
        return QStringLiteral("is hidden");
    if (focused && !focused->isEnabled())
        return QStringLiteral("is disabled");
    const QQuickItem *page = TvPage::current(window);
    // Keys off the current page reach what it covers, a control or not.
    if (focused && page && page != focused && !page->isAncestorOf(focused) && TvPage::opacityOf(focused) > 0.05)
        return QStringLiteral("lies outside the current page %1").arg(nameOf(page));
    // An item its page declares its first focus may take the keys itself, with no ring.
    if (focused && !TvFocus::isControl(focused) && TvFirstFocus::declares(focused))
        return {};
    if (!TvFocus::isControl(focused))
        return tvMode() ? controlsLeftOut(window) : QString();
    if (TvPage::opacityOf(focused) <= 0.05)
        return QStringLiteral("is not drawn");
    const QRectF mark = markOf(focused);
    const QRectF view(QPointF(), window->size());
    if (!within(mark, view))
        return QStringLiteral("drawn at %1 is cut by the window %2").arg(describe(mark), describe(view));
    for (const QQuickItem *clipper : clippersAround(focused)) {
        const QRectF clip = TvFocus::sceneRect(clipper);
        if (!within(mark, clip))
            return QStringLiteral("drawn at %1 is cut by %2 at %3")
                .arg(describe(mark), nameOf(clipper), describe(clip));
    }
    const QRectF control = TvFocus::sceneRect(focused);
    if (const QQuickItem *cover = TvCover::over(focused, control))
        return QStringLiteral("at %1 is covered by %2 at %3")
            .arg(describe(control), nameOf(cover), describe(TvFocus::sceneRect(cover)));
    return {};
}

// On a television the keys are always on a control, unless the current page shows none.
QString TvFocusCheck::controlsLeftOut(const QQuickWindow *window)
{
    const QQuickItem *page = TvPage::current(window);
    const QRectF view(QPointF(), window->size());
    for (QQuickItem *control : TvFocus::candidates(const_cast<QQuickItem *>(page))) {
        if (TvFocus::sceneRect(control).intersects(view))
            return QStringLiteral("holds the keys where no control is, while %1 shows %2")
                .arg(nameOf(page), nameOf(control));
    }
    return {};
}

TvFocusCheck::Look TvFocusCheck::lookOf(QQuickWindow *window)
{
    Look look;
    look.item = window->activeFocusItem();
    if (!look.item)
        return look;
    look.mark = markOf(look.item);
    look.opacity = TvPage::opacityOf(look.item);
    look.page = TvPage::current(window);
    for (const QQuickItem *clipper : clippersAround(look.item))
        look.clips.append(TvFocus::sceneRect(clipper));
    if (const QQuickItem *cover = TvCover::over(look.item, TvFocus::sceneRect(look.item)))
        look.cover = {const_cast<QQuickItem *>(cover), TvPage::opacityOf(cover), TvCover::paintOf(cover)};
    return look;
}

bool TvFocusCheck::eventFilter(QObject *watched, QEvent *event)
{
    // A key pressed while the last one settles starts the wait afresh.
    if (event->type() == QEvent::KeyPress && watched == m_window && m_window->isVisible()) {
        ++m_keys;
        m_waiting = true;
        m_stillFrames = -1;
        emit keyPressed();
        m_window->update();
    }
    return QObject::eventFilter(watched, event);
}

// The focus is at rest once two frames in a row draw it alike, no view around it still scrolls
// it into view and the keys keeper has nothing left to look at; until then every frame asks for
// the next. A control drawn faintly may be
// fading in with its page, whose fade has not begun to move yet: it waits longer.
void TvFocusCheck::onFrame()
{
    if (!m_waiting || !m_window)
        return;
    const Look look = lookOf(m_window);
    m_stillFrames = look == m_last ? m_stillFrames + 1 : 0;
    m_last = look;
    const int wanted = look.opacity < 0.99 ? faintStillFrames : 1;
    const TvKeysKeeper *keeper = TvKeysKeeper::existing(m_window);
    if (m_stillFrames < wanted || TvScroll::scrollingAround(look.item) || (keeper && keeper->busy())) {
        m_window->update();
        return;
    }
    m_waiting = false;
    emit checked(nameOf(look.item), faultIn(m_window));
}

} // namespace zelto
