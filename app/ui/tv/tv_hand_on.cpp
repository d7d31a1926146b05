#include "ui/tv/tv_hand_on.h"

#include <QtQml/qqml.h>

namespace zelto {

TvHandOn::TvHandOn(QObject *parent) : QObject(parent) {}

TvHandOn *TvHandOn::qmlAttachedProperties(QObject *object)
{
    return new TvHandOn(object);
}

QQuickItem *TvHandOn::targetFor(const QQuickItem *item)
{
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        const auto *rule = qobject_cast<TvHandOn *>(qmlAttachedPropertiesObject<TvHandOn>(up, false));
        QQuickItem *target = rule ? rule->to() : nullptr;
        if (target && target != item && target->isVisible() && target->isEnabled())
            return target;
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
