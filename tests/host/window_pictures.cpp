/*
 * Pixel tests over window photographs. A fixed colour band decides gold and live red, and the
 * scanners step over rows, columns or cells by 2, 4 or 8 to keep the cost down. topOfGold,
 * hasGoldRun and goldBandHeights build on isBrandGold, and aroundLiveRed on isLiveRed.
 */
#include "window_pictures.h"

#include <cstdlib>

bool isBrandGold(const QColor &colour)
{
    // Example: (240, 190, 40) passes, while pure yellow (255, 255, 0) fails on green.
    return colour.red() > 230 && colour.green() > 170 && colour.green() < 215 && colour.blue() < 70;
}

std::optional<int> topOfGold(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        // Every other column is tried, so a gold area one pixel wide in an odd column is not seen;
        // rows are all tried, so the row found is exact for wider areas.
        for (int x = 0; x < picture.width(); x += 2) {
            if (isBrandGold(picture.pixelColor(x, y)))
                return y;
        }
    }
    return std::nullopt;
}

namespace {

bool rowHasGoldRun(const QImage &picture, int y, int minWidth)
{
    int run = 0;
    for (int x = 0; x < picture.width(); ++x) {
        // The count restarts on any non-gold pixel, so the run must be unbroken.
        run = isBrandGold(picture.pixelColor(x, y)) ? run + 1 : 0;
        if (run >= minWidth)
            return true;
    }
    return false;
}

} // namespace

bool hasGoldRun(const QImage &picture, int minWidth)
{
    // Only even rows are tried, so a run confined to a single odd row is not found.
    for (int y = 0; y < picture.height(); y += 2) {
        if (rowHasGoldRun(picture, y, minWidth))
            return true;
    }
    return false;
}

QList<int> goldBandHeights(const QImage &picture, int minWidth)
{
    QList<int> heights;
    int band = 0;
    // The extra pass at y equal to the height closes a band that reaches the bottom edge. Example:
    // gold runs in rows 3 to 5 and 10 to 39 give {3, 30}.
    for (int y = 0; y <= picture.height(); ++y) {
        if (y < picture.height() && rowHasGoldRun(picture, y, minWidth)) {
            ++band;
            continue;
        }
        if (band > 0)
            heights.append(band);
        band = 0;
    }
    return heights;
}

double shareOfColour(const QImage &picture, const QColor &colour, int tolerance)
{
    qint64 near = 0;
    qint64 all = 0;
    for (int y = 0; y < picture.height(); y += 4) {
        for (int x = 0; x < picture.width(); x += 4) {
            const QColor pixel = picture.pixelColor(x, y);
            near += std::abs(pixel.red() - colour.red()) <= tolerance &&
                    std::abs(pixel.green() - colour.green()) <= tolerance &&
                    std::abs(pixel.blue() - colour.blue()) <= tolerance;
            ++all;
        }
    }
    // An empty picture gives 0 instead of dividing by zero; a 100 by 100 picture samples 25 by 25,
    // 625 pixels.
    return all == 0 ? 0 : double(near) / double(all);
}

bool isLiveRed(const QColor &colour)
{
    // Red above 80 and more than 2.5 times both green and blue: (200, 60, 60) passes since 400 is
    // more than 300.
    return colour.red() > 80 && colour.red() * 2 > colour.green() * 5 && colour.red() * 2 > colour.blue() * 5;
}

QRegion aroundLiveRed(const QImage &picture, int margin)
{
    // Cells of the picture with live red in them, each grown by the margin.
    constexpr int cell = 8;
    QRegion region;
    for (int top = 0; top < picture.height(); top += cell) {
        for (int left = 0; left < picture.width(); left += cell) {
            // Clipped to the picture, so the cells at the right and bottom edges may be smaller
            // than 8 and are never read outside it.
            const QRect within = QRect(left, top, cell, cell) & picture.rect();
            bool red = false;
            // Every other pixel each way, stopping at the first red one.
            for (int y = within.top(); y <= within.bottom() && !red; y += 2)
                for (int x = within.left(); x <= within.right() && !red; x += 2)
                    red = isLiveRed(picture.pixelColor(x, y));
            if (red)
                region += within.adjusted(-margin, -margin, margin, margin);
        }
    }
    return region;
}
