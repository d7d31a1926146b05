#pragma once

#include <QQuickPaintedItem>

namespace zelto {

// The subtitle lines over the video: centred white text of 34 × scale pixels and weight 600
// on 60 % black, 16 from the sides and 24 from the bottom.
class VideoItemSubtitles : public QQuickPaintedItem
{
    Q_OBJECT
public:
    explicit VideoItemSubtitles(QQuickItem *parent = nullptr);

    void setText(const QString &text);
    void setScale(double scale);
    QString text() const { return m_text; }

    void paint(QPainter *painter) override;

private:
    QString m_text;
    double m_scale = 1.0;
};

} // namespace zelto
