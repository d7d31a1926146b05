#pragma once

#include "player_fixture.h"
#include "settings/settings.h"
#include "ui/navigator/navigator.h"

#include <QJsonObject>
#include <QQmlComponent>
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

    // Opens a stand-in of the settings panel, sets the buffer size there and closes it, as the
    // viewer does in the real one; the player applies what changed once it has closed.
    void chooseBufferInTheSettings(BufferSize size)
    {
        auto *panel = new QQmlComponent(&screen().engine(), &screen().engine());
        panel->setData(
            "import QtQuick\nItem { objectName: 'settingsPanel'; property bool live; width: 200; height: 80 }", QUrl());
        player()->dialogs()->setSettingsPanel(panel);
        player()->settings();
        ASSERT_TRUE(waitFor([&] { return shown("settingsPanel"); }));
        awaitTask(Settings::setBuffer(size));
        Navigator::of(home())->pop();
        ASSERT_TRUE(waitFor([&] { return !player()->dialogs()->isOpen(); }));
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
