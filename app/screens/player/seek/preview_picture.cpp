/*
 * Paints the preview frame of the followed seek bar stretched over the whole item, repainting each
 * time that bar's preview changes.
 */
#include "screens/player/seek/preview_picture.h"

#include "screens/player/seek/seek_bar_state.h"

#include <QPainter>

namespace zelto {

PreviewPicture::PreviewPicture(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void PreviewPicture::setSeekBar(SeekBarState *seekBar)
{
    if (seekBar == m_seekBar)
        return;
    // Dropping the old bar's connections keeps its previews from repainting this item.
    if (m_seekBar)
        disconnect(m_seekBar, nullptr, this, nullptr);
    m_seekBar = seekBar;
    if (seekBar)
        connect(seekBar, &SeekBarState::previewChanged, this, [this] { update(); });
    emit seekBarChanged();
    update();
}

void PreviewPicture::paint(QPainter *painter)
{
    const QImage picture = m_seekBar ? m_seekBar->previewPicture() : QImage();
    // Without a bar or a frame nothing is painted, as when the preview is a thumbnail's address.
    if (picture.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(QPointF(0, 0), size()), picture);
}

} // namespace zelto
