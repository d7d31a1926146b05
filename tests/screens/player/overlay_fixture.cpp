/*
 * Helpers for the overlay tests. open() starts a player request and waits for its new engine, the
 * focus and the page transition. shown() and pointIn() find visible items and points inside them
 * in window coordinates. The mouse helpers send left-button presses, moves and releases to the
 * window. focusControls() uses the fake clock to skip the focus delay.
 */
#include "overlay_fixture.h"

#include <QTest>

namespace zelto::testing {

Engine *OverlayTest::open(PlayerScreen request, bool afterAClose)
{
    // Counting engines before the request lets the wait tell the new engine apart from one left
    // behind by an earlier player.
    const int before = enginesMade();
    attempt.emplace(play(std::move(request)));
    const auto made = [this, before] { return enginesMade() > before && player() && player()->engine(); };
    // After a close, fake time has to be advanced for the closed player to stop; otherwise plain
    // waiting is enough.
    EXPECT_TRUE(afterAClose ? advanceUntil(made, 50) : waitFor(made));
    EXPECT_TRUE(waitForFocus("player"));
    // The page stack takes no pointer input until the page has come in.
    QQuickItem *page = screen().item(QStringLiteral("playerScreen"));
    EXPECT_TRUE(page && waitFor([page] { return page->opacity() == 1.0; }));
    // The newest engine, at index count − 1, is the one made for this request.
    return engineAt(enginesMade() - 1);
}

FakeEngine *OverlayTest::openFake(PlayerScreen request, bool afterAClose)
{
    open(std::move(request), afterAClose);
    FakeEngine *engine = fakeEngine();
    EXPECT_TRUE(engine && waitFor([engine] { return !engine->opened.isEmpty(); }));
    return engine;
}

QQuickItem *OverlayTest::shown(const QString &name) const
{
    // screen() is not const, so the const helper casts this to reach it.
    QQuickItem *item = const_cast<OverlayTest *>(this)->screen().item(name);
    return item && item->isVisible() ? item : nullptr;
}

QPoint OverlayTest::pointIn(const QString &name, double fx, double fy) const
{
    QQuickItem *item = const_cast<OverlayTest *>(this)->screen().item(name);
    EXPECT_TRUE(item) << name.toStdString();
    if (!item)
        return {};
    // The fractions scale the item's size: fx 0.9 on a 200 px wide item gives 180 px from its left
    // edge, then mapped into scene coordinates.
    return item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
}

void OverlayTest::mouseDown(QPoint at)
{
    QTest::mousePress(&screen().window(), Qt::LeftButton, Qt::NoModifier, at);
}

void OverlayTest::mouseMove(QPoint to)
{
    QTest::mouseMove(&screen().window(), to);
}

void OverlayTest::mouseUp(QPoint at)
{
    QTest::mouseRelease(&screen().window(), Qt::LeftButton, Qt::NoModifier, at);
}

void OverlayTest::focusControls()
{
    player()->controls()->poke(true);
    // Advancing the fake clock by the focus delay moves the focus without any real waiting.
    clock.advance(PlayerScreenState::focusControlsAfterMs);
    EXPECT_TRUE(waitFor([this] { return screen().item("playerControls")->opacity() == 1.0; }));
}

} // namespace zelto::testing
