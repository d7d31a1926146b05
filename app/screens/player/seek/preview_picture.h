#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace zelto {

class SeekBarState;

// The frame grabbed on this device that the seek bar previews, drawn over the whole item.
class PreviewPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("screens/player/seek/seek_bar_state.h")
    Q_PROPERTY(zelto::SeekBarState *seekBar READ seekBar WRITE setSeekBar NOTIFY seekBarChanged)

public:
    explicit PreviewPicture(QQuickItem *parent = nullptr);

    SeekBarState *seekBar() const { return m_seekBar; }
    void setSeekBar(SeekBarState *seekBar);

    void paint(QPainter *painter) override;

signals:
    void seekBarChanged();

private:
    QPointer<SeekBarState> m_seekBar;
};

} // namespace zelto
