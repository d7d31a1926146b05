/*
 * Unit tests for the PIN pad driven by a fake clock. Single-character keys are fed in and the
 * entered signal is observed. The pad accepts at most four digits and emits the PIN once, 120 ms
 * after the fourth.
 */
#include "common/fake_clock.h"
#include "screens/profiles/pin_pad.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using zelto::PinPad;
using zelto::testing::FakeClock;

namespace {

TEST(PinPad, TheFourthDigitEndsTheEntryOnce120MsLater)
{
    FakeClock clock;
    PinPad pad;
    QSignalSpy entered(&pad, &PinPad::entered);
    // A backspace with no digits is ignored and does not go negative.
    pad.key("<");
    EXPECT_EQ(pad.length(), 0) << "backspace on nothing";
    // The "x" is ignored and "<" removes the 9, leaving 1, 2, 3, 4.
    for (const char *key : {"1", "2", "x", "9", "<", "3", "4"})
        pad.key(key);
    EXPECT_EQ(pad.length(), 4);
    // Keys in the 120 ms before the dialog closes change nothing.
    for (const char *key : {"5", "<"})
        pad.key(key);
    // At 119 ms the delay is not over yet; one millisecond more emits.
    clock.advance(119);
    EXPECT_EQ(entered.count(), 0);
    clock.advance(1);
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered.at(0).at(0).toString(), "1234");
    // Keys after the entry neither emit again nor reopen the entry.
    pad.key("6");
    clock.advance(1000);
    EXPECT_EQ(entered.count(), 1) << "closes exactly once";
}

TEST(PinPad, OnlyTheTenDigitsAndBackspaceAreKeys)
{
    FakeClock clock;
    PinPad pad;
    // Empty and multi-character keys, letters, an Arabic-Indic digit, a space and a hyphen are all
    // rejected; only ASCII 0 to 9 and "<" count.
    for (const char *key : {"", "12", "a", "٣", " ", "-"})
        pad.key(QString::fromUtf8(key));
    EXPECT_EQ(pad.length(), 0);
}

} // namespace
