#pragma once

#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// The viewing-heat curve above the seek bar: a smooth outline through the values (0 to 1,
// the highest reaching 92 % of the height), filled and stroked in white, brighter while
// highlighted.
class HeatCurve : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<qreal> values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(bool highlight READ highlight WRITE setHighlight NOTIFY highlightChanged)

public:
    explicit HeatCurve(QQuickItem *parent = nullptr);

    // The closed outline for values over an area of size.
    static QPainterPath outline(const QList<qreal> &values, QSizeF size);

    QList<qreal> values() const { return m_values; }
    void setValues(const QList<qreal> &values);
    bool highlight() const { return m_highlight; }
    void setHighlight(bool highlight);

    void paint(QPainter *painter) override;

signals:
    void valuesChanged();
    void highlightChanged();

private:
    QList<qreal> m_values;
    bool m_highlight = false;
};

} // namespace zelto
