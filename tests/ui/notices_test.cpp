/*
 * Checks the notice queue. Each notice shows for its own time, or for Notices::defaultMs when none
 * is given, and later notices wait their turn. hideCurrent moves on to the next notice, and the
 * notice area shows markup as literal text. Time moves only through FakeClock::advance, so each
 * change of the shown text can be checked to the millisecond.
 */
#include "common/event_bound.h"
#include "common/fake_clock.h"
#include "common/wait_for.h"
#include "screen_harness.h"
#include "ui/widgets/notices.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using zelto::Notices;
using zelto::testing::FakeClock;
using zelto::testing::ScreenHarness;
using zelto::testing::waitFor;

namespace {

TEST(Notices, eachNoticeShowsForItsTimeInTurn)
{
    FakeClock clock;
    Notices notices;
    notices.show(QStringLiteral("first"), 2000);
    notices.show(QStringLiteral("second"));
    EXPECT_TRUE(notices.shown());
    EXPECT_EQ(notices.text(), "first");
    // "first" starts at 0 ms and lasts 2000 ms. At 1999 it is still shown; at 2000 "second" takes
    // over and has defaultMs of its own, so the queue empties at 2000 + defaultMs.
    clock.advance(1999);
    EXPECT_EQ(notices.text(), "first");
    clock.advance(1);
    EXPECT_EQ(notices.text(), "second");
    clock.advance(Notices::defaultMs - 1);
    EXPECT_TRUE(notices.shown());
    clock.advance(1);
    EXPECT_FALSE(notices.shown());
}

TEST(Notices, hidingTheCurrentOneBringsTheNext)
{
    FakeClock clock;
    Notices notices;
    notices.hideCurrent(); // nothing shown: nothing happens
    EXPECT_FALSE(notices.shown());
    notices.show(QStringLiteral("first"));
    notices.show(QStringLiteral("second"), 3000);
    // "first" goes before its time is up, so the 3000 ms of "second" are counted from here;
    // advancing exactly 3000 empties the queue.
    notices.hideCurrent();
    EXPECT_EQ(notices.text(), "second");
    clock.advance(3000);
    EXPECT_FALSE(notices.shown());
    // Once the queue is empty, a new notice is shown at once rather than waiting.
    notices.show(QStringLiteral("again"));
    EXPECT_TRUE(notices.shown());
    EXPECT_EQ(notices.text(), "again");
}

TEST(Notices, theNoticeAreaShowsTheTextAsPlainText)
{
    FakeClock clock;
    ScreenHarness screen;
    // loadPage wraps the page in the harness frame, which holds a NoticeBar, so the page's notices
    // have somewhere to appear.
    QQuickItem *page = screen.loadPage("import QtQuick\nItem {}\n");
    Notices *notices = Notices::of(page);
    ASSERT_TRUE(notices);
    EXPECT_FALSE(screen.item("noticeBar")->isVisible());
    notices->show(QStringLiteral("<b>Saved</b>"));
    QQuickItem *text = screen.item("noticeText");
    EXPECT_EQ(text->property("text").toString(), "<b>Saved</b>");
    EXPECT_EQ(text->property("textFormat").toInt(), 0); // Text.PlainText
    // The bar's visibility changes only after events are processed, so it is polled for up to
    // eventBoundMs.
    EXPECT_TRUE(waitFor([&] { return screen.item("noticeBar")->isVisible(); }, zelto::testing::eventBoundMs));
}

} // namespace
