#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <optional>

// What the tests that photograph whole windows look for in a picture.

// The gold of the logo, the wordmark, filled buttons and focus rings.
bool isBrandGold(const QColor &colour);
// The highest row with the gold, if there is any.
std::optional<int> topOfGold(const QImage &picture);
// Whether some row holds a run of gold at least minWidth wide: a filled gold button.
bool hasGoldRun(const QImage &picture, int minWidth);
// The heights, top to bottom, of the bands of rows that each hold a run of gold at least
// minWidth wide: a progress bar is a few rows tall, a filled gold button many.
QList<int> goldBandHeights(const QImage &picture, int minWidth);
// The share (0 to 1) of the picture, sampled every fourth pixel, within the tolerance of the colour
// in each channel: how much of a window a picture of that colour fills.
double shareOfColour(const QImage &picture, const QColor &colour, int tolerance);
