#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRegion>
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
// Whether the colour is the red of the live badge and the pulsing live dot, at any of the dot's
// strengths over the dark page.
bool isLiveRed(const QColor &colour);
// The region around every spot of live red, grown by the margin: where the live dots pulse.
QRegion aroundLiveRed(const QImage &picture, int margin);
