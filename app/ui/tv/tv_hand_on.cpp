/*
 * Decides where the keys go when the control holding them is hidden, disabled or removed.
 * TvPlace::of records the control, its ancestors up to its page and its scene rectangle while it
 * still exists. targetFrom later walks that record innermost first. It takes a usable TvHandOn
 * rule's item, else the nearest candidate in the first enclosing group that holds one.
 */
#include "ui/tv/tv_hand_on.h"

#include "ui/tv/tv_focus.h"
#include "ui/tv/tv_page.h"
#include "ui/tv/tv_scope.h"

#include <QLineF>
#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace zelto {
namespace {

bool usable(const QQuickItem *item, const QQuickWindow *window)
{
    // A null item counts as unusable, as does one moved to another window.
    return item && item->window() == window && item->isVisible() && item->isEnabled();
}

bool inView(const QQuickItem *item)
{
    const QQuickWindow *window = item->window();
    return window && TvFocus::sceneRect(item).intersects(QRectF(QPointF(), window->size()));
}

} // namespace

TvPlace TvPlace::of(QQuickItem *control)
{
    TvPlace place;
    place.control = control;
    const QQuickItem *page = TvPage::of(control);
    // The list starts at the parent, not the control. When the page is not among the ancestors, it
    // runs to the scene root.
    for (QQuickItem *up = control->parentItem(); up; up = up->parentItem()) {
        place.around.append(up);
        if (up == page)
            break;
    }
    place.rect = TvFocus::sceneRect(control);
    return place;
}

bool TvPlace::lost(const QQuickWindow *window) const
{
    return !usable(control, window);
}

TvHandOn::TvHandOn(QObject *parent) : QObject(parent) {}

TvHandOn *TvHandOn::qmlAttachedProperties(QObject *object)
{
    return new TvHandOn(object);
}

bool TvHandOn::isGroup(const QQuickItem *item)
{
    return qobject_cast<const TvScope *>(item) || TvPage::isPage(item);
}

QQuickItem *TvHandOn::ruleAt(const QQuickItem *item, const QQuickItem *lost)
{
    const auto *rule = qobject_cast<TvHandOn *>(qmlAttachedPropertiesObject<TvHandOn>(item, false));
    QQuickItem *target = rule ? rule->to() : nullptr;
    // A rule naming the lost control, or an item no longer usable, is ignored, so the search goes
    // on outward.
    return target && target != lost && usable(target, item->window()) ? target : nullptr;
}

QQuickItem *TvHandOn::nearestIn(QQuickItem *group, const QRectF &rect, const QQuickItem *except)
{
    QQuickItem *nearest = nullptr;
    bool nearestInView = false;
    qreal nearestDistance = 0;
    for (QQuickItem *candidate : TvFocus::candidates(group)) {
        if (candidate == except)
            continue;
        const bool seen = inView(candidate);
        const qreal distance = QLineF(rect.center(), TvFocus::sceneRect(candidate).center()).length();
        // A control in view beats any out of view, whatever the distance. Among equals the nearer
        // centre wins, and a tie keeps the earlier one in focus-tree order. Example: an in-view
        // control 500 px away beats an off-screen one 10 px away.
        if (!nearest || (seen && !nearestInView) || (seen == nearestInView && distance < nearestDistance)) {
            nearest = candidate;
            nearestInView = seen;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QQuickItem *TvHandOn::targetFrom(const TvPlace &place, const QQuickWindow *window)
{
    // The control's own rule comes first, with the control passed as lost, so a rule naming itself
    // is skipped.
    if (place.control && place.control->window() == window) {
        if (QQuickItem *target = ruleAt(place.control, place.control))
            return target;
    }
    for (const QPointer<QQuickItem> &up : place.around) {
        // Ancestors deleted or moved to another window since the place was recorded are skipped.
        if (!up || up->window() != window)
            continue;
        if (QQuickItem *target = ruleAt(up, place.control))
            return target;
        // The top of a window without pages bounds them as a page would.
        const bool group = isGroup(up) || up == place.around.constLast();
        // Ancestors that are not groups only contribute rules. Hidden or disabled groups are
        // passed over for the next one out.
        if (!group || !up->isVisible() || !up->isEnabled())
            continue;
        if (QQuickItem *nearest = nearestIn(up, place.rect, place.control))
            return nearest;
    }
    return nullptr;
}

void TvHandOn::setTo(QQuickItem *to)
{
    if (to == m_to)
        return;
    m_to = to;
    emit toChanged();
}

} // namespace zelto
