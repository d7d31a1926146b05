/*
 * Holds the process-wide television flag and the key tests, and the QML singleton Tv that shows
 * them to QML. Every live Tv is listed, so that a change of the flag notifies each one.
 */
#include "ui/tv/tv.h"

#include "ui/tv/tv_scroll.h"

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>

namespace zelto {
namespace {

constexpr qreal canvasWidth = 1280;
constexpr qreal unscaledMargin = 40;

bool g_tvMode = false;

QList<Tv *> &instances()
{
    static QList<Tv *> all;
    return all;
}

// A page that is covered or going is disabled while it stays on screen: a control made on it
// late leaves the keys where they are.
bool canTakeFocus(const QQuickItem *item)
{
    return item->isVisible() && item->isEnabled();
}

} // namespace

bool tvMode()
{
    return g_tvMode;
}

void setTvMode(bool on)
{
    if (g_tvMode == on)
        return;
    g_tvMode = on;
    for (Tv *tv : instances())
        emit tv->tvModeChanged();
}

bool isOk(int key)
{
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isBackKey(int key)
{
    return key == Qt::Key_Back || key == Qt::Key_Escape;
}

Tv::Tv(QObject *parent) : QObject(parent)
{
    instances().append(this);
}

Tv::~Tv()
{
    instances().removeAll(this);
}

qreal Tv::canvasFactor(bool tv, qreal screenWidth) const
{
    // Example: a 1920 wide television gives 1.5; one 1300 wide is within 40 of 1280 and gives 1,
    // as does any width off a television or a width of zero or less.
    if (!tv || screenWidth <= 0 || std::abs(screenWidth - canvasWidth) < unscaledMargin)
        return 1;
    return screenWidth / canvasWidth;
}

void Tv::autofocus(QQuickItem *item) const
{
    // Queued, so the check runs after the current event, once the screen has been parented; an
    // item that is hidden or disabled by then is skipped.
    QMetaObject::invokeMethod(
        item,
        [item] {
            if (canTakeFocus(item))
                item->forceActiveFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void Tv::scrollAcross(QQuickItem *scroller, qreal contentX, int durationMs, int easing) const
{
    TvScroll::scrollAcross(scroller, contentX, durationMs, QEasingCurve::Type(easing));
}

} // namespace zelto
