/*
 * Draws the viewing-heat curve: outline turns the values into a closed path standing on the item's
 * bottom edge, and paint fills and strokes it in white. Each setter repaints only when its value
 * really changes.
 */
#include "screens/player/seek/heat_curve.h"

#include <QPainter>
#include <QPainterPath>

namespace zelto {

HeatCurve::HeatCurve(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QPainterPath HeatCurve::outline(const QList<qreal> &values, QSizeF size)
{
    QPainterPath path;
    const qsizetype count = values.size();
    // One point gives no curve, so the path stays empty and paint draws nothing.
    if (count < 2 || size.width() <= 0)
        return path;
    const auto point = [&](qsizetype i) {
        const qreal value = std::clamp(values.at(i), 0.0, 1.0);
        // Points are spread evenly across the width; e.g. with 5 values over 200×50, value 2 at
        // 0.5 sits at x = 100, y = 50 − 0.5·50·0.92 = 27.
        return QPointF(qreal(i) / qreal(count - 1) * size.width(), size.height() - value * size.height() * 0.92);
    };
    // Starting and ending on the bottom corners closes the fill along the base.
    path.moveTo(0, size.height());
    path.lineTo(point(0));
    for (qsizetype i = 1; i < count; ++i) {
        const QPointF from = point(i - 1);
        const QPointF to = point(i);
        // Both control points share the middle x, so each segment leaves and reaches its points
        // level and never rises above the higher of them.
        const qreal middle = (from.x() + to.x()) / 2;
        path.cubicTo(QPointF(middle, from.y()), QPointF(middle, to.y()), to);
    }
    path.lineTo(size.width(), size.height());
    path.closeSubpath();
    return path;
}

void HeatCurve::setValues(const QList<qreal> &values)
{
    if (values == m_values)
        return;
    m_values = values;
    emit valuesChanged();
    update();
}

void HeatCurve::setHighlight(bool highlight)
{
    if (highlight == m_highlight)
        return;
    m_highlight = highlight;
    emit highlightChanged();
    update();
}

void HeatCurve::paint(QPainter *painter)
{
    const QPainterPath path = outline(m_values, size());
    if (path.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // The highlight raises the fill's alpha from 0x40 to 0x66 and the stroke's from 0x80 to 0xCC.
    painter->fillPath(path, QColor(255, 255, 255, m_highlight ? 0x66 : 0x40));
    painter->strokePath(path, QPen(QColor(255, 255, 255, m_highlight ? 0xCC : 0x80), 1.2));
}

} // namespace zelto
