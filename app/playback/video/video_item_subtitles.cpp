/*
 * Paints subtitle text at the bottom of the item. Each paragraph is laid out within the width less
 * both side margins, and the lines are stacked into one block whose bottom sits bottomMargin above
 * the item's edge. Each line gets its own translucent black box. setText and setScale repaint only
 * on a change.
 */
#include "playback/video/video_item_subtitles.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>
#include <memory>
#include <vector>

namespace zelto {

namespace {

constexpr qreal sideMargin = 16;
constexpr qreal bottomMargin = 24;
constexpr qreal baseSize = 34;

QFont subtitleFont(double scale)
{
    QFont font = QGuiApplication::font();
    // Never below 1 pixel: scale 0.5 gives 17, while scale 0.01 rounds to 0 and becomes 1.
    font.setPixelSize(std::max(1, qRound(baseSize * scale)));
    font.setWeight(QFont::DemiBold);
    return font;
}

// Lays out every paragraph within width; the lines are positioned later from the bottom.
std::vector<std::unique_ptr<QTextLayout>> layoutLines(const QString &text, const QFont &font, qreal width,
                                                      qreal &height)
{
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    height = 0;
    for (const QString &paragraph : text.split(u'\n')) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font);
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            // The running height carries across paragraphs, so every line is placed relative to
            // one common top and height ends as the block's total.
            line.setPosition({0, height});
            height += line.height();
        }
        layout->endLayout();
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

} // namespace

VideoItemSubtitles::VideoItemSubtitles(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void VideoItemSubtitles::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void VideoItemSubtitles::setScale(double scale)
{
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    update();
}

void VideoItemSubtitles::paint(QPainter *painter)
{
    const QString text = m_text.trimmed();
    const qreal width = this->width() - 2 * sideMargin;
    if (text.isEmpty() || width <= 0)
        return;
    qreal height = 0;
    const auto layouts = layoutLines(text, subtitleFont(m_scale), width, height);
    // Lifts the block so its bottom lands bottomMargin above the edge. For an item 720 high with
    // two 40-pixel lines, height is 80 and origin y is 720 − 24 − 80 = 616.
    const QPointF origin(sideMargin, this->height() - bottomMargin - height);
    painter->setPen(Qt::white);
    for (const auto &layout : layouts) {
        for (int i = 0; i < layout->lineCount(); ++i)
            painter->fillRect(layout->lineAt(i).naturalTextRect().translated(origin), QColor(0, 0, 0, 153));
        layout->draw(painter, origin);
    }
}

} // namespace zelto
