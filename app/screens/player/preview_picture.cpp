/*
 * Draws the image it holds stretched over the whole item, and repaints only when a different image
 * is set.
 */
#include "screens/player/preview_picture.h"

#include <QPainter>

namespace zelto {

PreviewPicture::PreviewPicture(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void PreviewPicture::setPicture(const QImage &picture)
{
    // Setting an equal image emits nothing and schedules no repaint.
    if (picture == m_picture)
        return;
    m_picture = picture;
    emit pictureChanged();
    update();
}

void PreviewPicture::paint(QPainter *painter)
{
    if (m_picture.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Scales the whole image to the item's size, so its aspect ratio is not kept.
    painter->drawImage(QRectF(QPointF(0, 0), size()), m_picture);
}

} // namespace zelto
