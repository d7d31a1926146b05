#pragma once

#include "player_fixture.h"

#include <QJsonObject>
#include <QQuickItem>
#include <optional>

namespace zelto::testing {

constexpr qint64 minute = 60'000;

// The player as the gate opens it, over fake engines whose playback the test sets.
class PlayerControlsTest : public PlayerTest
{
protected:
    PlayerControlsTest() : PlayerTest(true) {}

    // Opens screen and waits until its fake engine was asked to open it. After a close, fake
    // time moves on while the closed player stops.
    FakeEngine *open(PlayerScreen screen, bool afterAClose = false)
    {
        const int before = enginesMade();
        attempt.emplace(play(std::move(screen)));
        const auto opened = [this, before] { return enginesMade() > before && !fakeEngine()->opened.isEmpty(); };
        EXPECT_TRUE(afterAClose ? advanceUntil(opened, 50) : waitFor(opened));
        EXPECT_TRUE(waitForFocus("player"));
        return fakeEngine();
    }

    QQuickItem *shown(const char *name)
    {
        QQuickItem *item = screen().item(name);
        return item && item->isVisible() ? item : nullptr;
    }

    bool closedAndGone()
    {
        return advanceUntil([this] { return attempt && attempt->finished(); });
    }

    QJsonObject positionEntry(const QString &key) const
    {
        return state->data().value("pp_pos_" + state->linePart()).toObject().value(key).toObject();
    }

    std::optional<RunningTask<void>> attempt;
};

class PlayerOnTvTest : public PlayerControlsTest
{
protected:
    PlayerOnTvTest() { setTv(true); }
};

} // namespace zelto::testing
