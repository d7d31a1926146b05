/*
 * Implements the multi-view fixture on top of the player fixture. SetUp installs an engine
 * factory, so every tile engine is built and recorded here, and a window messenger handler that
 * records each full-screen request. open starts the push from the home page as a running task, and
 * the query helpers reach the screen's state through its page item to read tiles, engines, volumes
 * and model roles. TearDown leaves any open multi-view and player until that push finishes, then
 * waits until every recorded engine is deleted before unhooking the factory and the messenger.
 */
#include "multi_view_fixture.h"

#include "common/wait_for.h"
#include "playback/desktop_window.h"
#include "playback/mpv/mpv_player.h"

#include <QElapsedTimer>
#include <QTest>

namespace zelto::testing {

// PlayerTest takes its arguments in the opposite order, fakeEngines first and tv second.
MultiViewTest::MultiViewTest(bool tv, bool fakeEngines) : PlayerTest(fakeEngines, tv), m_fakeEngines(fakeEngines) {}

MultiViewTest::~MultiViewTest() = default;

void MultiViewTest::SetUp()
{
    PlayerTest::SetUp();
    // The factory captures this fixture, so TearDown resets it before the fixture goes away.
    MultiViewState::setEngineFactory([this] { return makeTileEngine(); });
    // Records the boolean argument of each window call in order and reports success so the app
    // continues as normal.
    m_windowHost.setHandler(QStringLiteral("zeltotv/window"), [this](const MethodCall &call) {
        fullScreenCalls.append(call.arguments.toBool());
        return MethodResult::success(true);
    });
    DesktopWindow::setMessenger(&m_windowHost);
}

void MultiViewTest::TearDown()
{
    // Only a test that called open has a push to wind down.
    if (m_push) {
        if (MultiViewState *open = multiView())
            open->leave();
        // The player is left on every step, because a hand-over can still open one while time
        // advances; the loop ends once the push task has finished.
        EXPECT_TRUE(advanceUntil([this] {
            if (PlayerScreenState *open = player())
                open->leave();
            return m_push->finished();
        }));
    }
    PlayerTest::TearDown();
    // Engines are destroyed through deleteLater, so the event loop has to run before their
    // QPointers turn null.
    EXPECT_TRUE(advanceUntil([this] {
        return std::all_of(m_tileEngines.cbegin(), m_tileEngines.cend(),
                           [](const QPointer<Engine> &engine) { return engine.isNull(); });
    }));
    DesktopWindow::setMessenger(nullptr);
    MultiViewState::setEngineFactory({});
}

std::shared_ptr<Engine> MultiViewTest::makeTileEngine()
{
    std::unique_ptr<Engine> made;
    if (m_fakeEngines) {
        made = std::make_unique<FakeEngine>(EngineKind::zelto);
    } else {
        made = Engine::create(EngineKind::zelto, false);
        // A null audio output lets a real engine run without a sound device.
        made->player()->setPropertyAsync("ao", QStringLiteral("null")); // no sound card here
    }
    // The deleter defers destruction to the event loop instead of deleting inside whatever code
    // drops the last reference.
    std::shared_ptr<Engine> engine(made.release(), [](Engine *gone) { gone->deleteLater(); });
    // Only a QPointer is kept, to observe deletion; ownership stays with the shared pointer handed
    // to the screen.
    m_tileEngines.push_back(engine.get());
    return engine;
}

// Channels get ids 1 to count and titles "TR: Kanal 1" onwards; connections is passed to the
// screen unchanged, and with channels(8, 4) the tests see four tiles.
MultiViewScreen MultiViewTest::channels(int count, int connections) const
{
    MultiViewScreen screen;
    for (int i = 1; i <= count; ++i)
        screen.channels.append(Item{Kind::live, i, QStringLiteral("TR: Kanal %1").arg(i)});
    // Each channel its own address, so that every tile opens a connection of its own.
    screen.urlOf = [this](const Item &channel) {
        return media.url(TestMedia::get().longName()) + QStringLiteral("?channel=%1").arg(channel.id);
    };
    screen.connections = connections;
    return screen;
}

void MultiViewTest::open(MultiViewScreen screen)
{
    // The push task is kept until TearDown; it finishes only once the screen has gone and released
    // its engines.
    m_push = std::make_unique<RunningTask<void>>(pushMultiView(home(), std::move(screen)));
    ASSERT_TRUE(waitFor([this] { return multiView() != nullptr; }));
}

MultiViewState *MultiViewTest::multiView()
{
    QQuickItem *page = screen().item(QStringLiteral("multiviewScreen"));
    // Null when the page is not shown, so callers can also wait for the screen to go.
    return page ? page->property("multiView").value<MultiViewState *>() : nullptr;
}

QQuickItem *MultiViewTest::tile(int index)
{
    return screen().item(QStringLiteral("multiviewTile%1").arg(index));
}

QQuickItem *MultiViewTest::within(int index, const char *name)
{
    return qobject_cast<QQuickItem *>(findByName(tile(index), QString::fromLatin1(name)));
}

Engine *MultiViewTest::tileEngine(int index)
{
    const MultiViewState *state = multiView();
    // Null when the screen is gone or the index lies past the last tile.
    if (!state || index >= state->tiles()->count())
        return nullptr;
    return state->tiles()->at(index)->engine.get();
}

QList<int> MultiViewTest::playing()
{
    QList<int> tiles;
    const MultiViewState *state = multiView();
    // Collects the indices of tiles that currently have an engine, in grid order.
    for (int index = 0; state && index < state->tiles()->count(); ++index) {
        if (tileEngine(index))
            tiles.append(index);
    }
    return tiles;
}

bool MultiViewTest::waitUntilPlaying(const QList<int> &tiles)
{
    // Met only when the playing set equals tiles exactly and each of those engines has started.
    const auto shown = [&] {
        return playing() == tiles && std::all_of(tiles.cbegin(), tiles.cend(), [this](int index) {
                   const Engine *engine = tileEngine(index);
                   return engine && engine->started();
               });
    };
    // No tile outside tiles plays any more: the tiles that go have taken their last frame (in
    // real time) and stopped, and the pause before the starts has begun.
    const auto othersStopped = [&] {
        const QList<int> now = playing();
        return std::all_of(now.cbegin(), now.cend(), [&](int index) { return tiles.contains(index); });
    };
    // Fake time moves on far enough for that pause, never as far as the next turn; the streams
    // open in real time.
    QElapsedTimer elapsed;
    elapsed.start();
    // Each round waits up to quietLookMs of real time for the condition, and gives up once the
    // real-time bound has passed.
    for (qint64 advanced = 0; !waitFor(shown, quietLookMs);) {
        if (elapsed.elapsed() > bound)
            return false;
        // Fake time moves in steps of 50 ms only after the departing tiles have stopped, and stops
        // once 2 * settleMs has been added, rounded up to a step.
        if (advanced < 2 * MultiViewState::settleMs && othersStopped()) {
            clock.advance(50);
            advanced += 50;
        }
    }
    return true;
}

double MultiViewTest::volumeOf(int tile)
{
    const Engine *engine = tileEngine(tile);
    // Returns -1 when the tile has no engine or no player, so onlyHeard's comparison with 0 or 100
    // fails.
    if (!engine || !engine->player())
        return -1;
    // Blocks on the asynchronous property read until the player answers.
    return awaitTask(engine->player()->getProperty("volume")).value.toDouble();
}

int MultiViewTest::channelOf(int tile)
{
    // The channel is a position in the screen's channel list, not an item id: position 4 is titled
    // "Kanal 5".
    return multiView()->tiles()->at(tile)->channel;
}

QVariant MultiViewTest::tileData(int tile, int role)
{
    const MultiViewTileModel *tiles = multiView()->tiles();
    // Goes through the model's data with a model index, just as the QML delegates read it.
    return tiles->data(tiles->index(tile), role);
}

} // namespace zelto::testing
