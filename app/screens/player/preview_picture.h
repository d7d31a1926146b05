#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// A frame grabbed on this device, drawn over the whole item.
class PreviewPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage picture READ picture WRITE setPicture NOTIFY pictureChanged)

public:
    explicit PreviewPicture(QQuickItem *parent = nullptr);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);

    void paint(QPainter *painter) override;

signals:
    void pictureChanged();

private:
    QImage m_picture;
};

} // namespace zelto
