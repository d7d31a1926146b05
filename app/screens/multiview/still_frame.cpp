/*
 * Paints a still QImage scaled whole into the item with its aspect kept and centred, leaving the
 * black fill showing around it.
 */
#include "screens/multiview/still_frame.h"

#include <QPainter>

namespace zelto {

StillFrame::StillFrame(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setFillColor(Qt::black);
}

void StillFrame::setImage(const QVariant &value)
{
    const QImage image = value.value<QImage>();
    // The same cache key means the same image data, so there is no signal and no repaint.
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    emit imageChanged();
    update();
}

void StillFrame::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    // Example: a 1920×1080 frame in a 400×400 item scales to 400×225 and is placed at y 87.5.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}

} // namespace zelto
