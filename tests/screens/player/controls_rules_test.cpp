// The controls' rules without a display: the time format, boxes kept inside the seek bar and
// where Up and Down lead between the rows.
#include "screens/player/controls/controls_keys.h"
#include "screens/player/seek/seek_bar_state.h"

#include <gtest/gtest.h>

using namespace zelto;

namespace {

// Below an hour the time is mm:ss, padded; from an hour it is h:mm:ss with unpadded hours.
// Milliseconds are dropped, so 999 gives 00:00. Negative times show their size, so -65,900 gives
// 01:05.
TEST(PlayerTime, ReadsMinutesAndSecondsBelowAnHourAndHoursUnpaddedAbove)
{
    const std::vector<std::pair<qint64, QString>> cases{
        {0, "00:00"},           {999, "00:00"},           {65'000, "01:05"},  {3'599'000, "59:59"},
        {3'725'000, "1:02:05"}, {43'200'000, "12:00:00"}, {-65'900, "01:05"}, {5'400'000, "1:30:00"},
    };
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(SeekBarState::fmt(ms), text) << ms;
}

TEST(SeekBarBoxes, StayInsideTheBarAndAtItsLeftWhenItIsNarrower)
{
    // The box is centred on the fraction of the bar and kept inside it. At 0.5 that is 500 - 40 =
    // 460; at 1 it is held at 1000 - 176 = 824. A bar narrower than the box puts the box at 0.
    EXPECT_EQ(SeekBarState::boxX(0.5, 1000, 80), 460);
    EXPECT_EQ(SeekBarState::boxX(0, 1000, 176), 0);
    EXPECT_EQ(SeekBarState::boxX(1, 1000, 176), 824);
    EXPECT_EQ(SeekBarState::boxX(0.99, 150, 176), 0);
}

TEST(SeekBarPointer, IsIgnoredWhileTheBarHasNoWidth)
{
    // A press before the bar has a width does nothing. Once the width is 200, even a press at -40
    // starts seeking, and cancel ends it.
    SeekBarState bar;
    bar.press(40);
    EXPECT_FALSE(bar.seeking());
    bar.setWidth(200);
    bar.press(-40);
    EXPECT_TRUE(bar.seeking());
    bar.cancel();
    EXPECT_FALSE(bar.seeking());
}

TEST(ControlsColumn, UpAndDownLeadThroughTheRowsOfAMovieAndOfAChannel)
{
    using Row = ControlsKeys::Row;
    using Target = ControlsKeys::Target;
    struct Case {
        Row row;
        int key;
        bool live;
        Target target;
    };
    // A channel has no seek bar, so TopBar Down goes to play and Transport Up goes to tracks.
    // Leaving the column at either end, or Left, gives none.
    const std::vector<Case> cases{
        {Row::TopBar, Qt::Key_Down, false, Target::seekBar},  {Row::TopBar, Qt::Key_Down, true, Target::play},
        {Row::SeekBar, Qt::Key_Down, false, Target::play},    {Row::SeekBar, Qt::Key_Up, false, Target::tracks},
        {Row::Transport, Qt::Key_Up, false, Target::seekBar}, {Row::Transport, Qt::Key_Up, true, Target::tracks},
        {Row::TopBar, Qt::Key_Up, false, Target::none},       {Row::Transport, Qt::Key_Down, true, Target::none},
        {Row::Transport, Qt::Key_Left, false, Target::none},
    };
    for (const Case &entry : cases)
        EXPECT_EQ(ControlsKeys::targetOf(entry.row, entry.key, entry.live), entry.target)
            << int(entry.row) << " " << entry.key << " " << entry.live;
}

} // namespace
