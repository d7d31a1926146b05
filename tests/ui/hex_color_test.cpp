#include "ui/widgets/hex_color.h"

#include <gtest/gtest.h>

using zelto::hexColor;

TEST(HexColor, TheTextWithoutItsFirstHashIsReadAsHexadecimalOfWhichTheLowest24BitsCount)
{
    const QColor gold = QColor::fromRgba(0xFFFFC21A);
    const struct {
        const char *text;
        QColor colour;
    } cases[] = {
        {"#ff0000", QColor(255, 0, 0)},
        {"#1E90FF", QColor(0x1e, 0x90, 0xff)},
        {"1e90ff", QColor(0x1e, 0x90, 0xff)}, // the service may send it without "#"
        {"#1ff0000", QColor(255, 0, 0)},      // the bits above the lowest 24 count for nothing
        {"#80ff0000", QColor(255, 0, 0)},
        {"#00000000", QColor(0, 0, 0)},
        {"#fff", QColor(0, 0x0f, 0xff)},
        {"ff#0000", QColor(255, 0, 0)}, // only the first "#" goes, wherever it is
        {"zz", gold},
        {"", gold},
        {"#", gold},
        {"##ff0000", gold},
        {"#ff0000 ", gold},
        {"#gg0000", gold},
    };
    for (const auto &check : cases) {
        const QColor colour = hexColor(QString::fromLatin1(check.text));
        EXPECT_EQ(colour, check.colour) << check.text;
        EXPECT_EQ(colour.alpha(), 255) << check.text;
    }
}
