#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// A still picture fitted whole into the item, centred on black, as the video view shows a
// playing one.
class StillFrame : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A QImage; QML passes it on as it comes from a model.
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit StillFrame(QQuickItem *parent = nullptr);

    QVariant image() const { return m_image; }
    void setImage(const QVariant &image);

    void paint(QPainter *painter) override;

signals:
    void imageChanged();

private:
    QImage m_image;
};

} // namespace zelto
