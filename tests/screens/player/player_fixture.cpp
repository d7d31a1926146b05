/*
 * Builds the world each player test runs in. SetUp keeps preferences in memory, routes engine
 * creation through makeEngine and outside-player launches into installedPlayers and
 * startedPlayers, enters a profile and loads a small home page into a ScreenHarness. Builders give
 * PlayerScreen records for channels, films and episodes, and helpers read back the open player,
 * its engines and the notices. Each engine made is recorded oldest first as a QPointer, which
 * fakeEngine, engineAt and enginesMade read. TearDown undoes SetUp in reverse: it leaves any
 * player until the gate is free, drops the screen, waits until every engine is deleted, then
 * clears the platform, scope and settings.
 */
#include "player_fixture.h"
#include "common/wait_for.h"

#include "playback/mpv/mpv_player.h"
#include "playback/video/video_item.h"
#include "playback/zelto_engine.h"
#include "screens/player/player_gate.h"
#include "settings/settings.h"
#include "ui/root/app_scope.h"
#include "ui/widgets/notices.h"

#include <QDir>
#include <QQmlEngine>
#include <QTest>

namespace zelto::testing {

namespace {

// A minimal page: a tile that takes the focus at start, and an item named caller that tests delete
// to make the calling screen go away.
const QByteArray homePage = R"(
import QtQuick
import ZeltoTV

FocusScope {
    objectName: "home"

    FocusRing {
        objectName: "homeTile"
        x: 40; y: 40; width: 200; height: 120
        autofocus: true
    }

    // A part of the calling screen that can go away while the gate waits.
    Item { objectName: "caller" }
}
)";

} // namespace

// fakeEngines picks FakeEngine over real engines in makeEngine; tv is passed on to the
// ScreenHarness.
PlayerTest::PlayerTest(bool fakeEngines, bool tv) : m_fakeEngines(fakeEngines), m_tv(tv) {}

PlayerTest::~PlayerTest() = default;

void PlayerTest::SetUpTestSuite()
{
    // Static setup runs once for the suite, before any window is made; TestMedia::get() is touched
    // so that its first use happens here and not inside a test.
    ScreenHarness::drawWithOpenGl();
    TestMedia::get();
}

void PlayerTest::SetUp()
{
    // The in-memory store must be shared before Settings::load reads from it.
    PreferenceStore::setShared(settingsStore);
    awaitTask(Settings::load());
    awaitTask(Settings::setIntro(false)); // the gate's tests give their own clip
    L::setLang(QStringLiteral("en"));
    // A path counts as installed only when it is listed in installedPlayers; each launch is
    // recorded as the program followed by its arguments and reports success.
    ExternalPlayerProbe outsidePlayers{[this](const QString &path) { return installedPlayers.contains(path); },
                                       [this](const QString &program, const QStringList &arguments) {
                                           startedPlayers.append(QStringList{program} + arguments);
                                           return true;
                                       }};
    // Every engine a player asks for goes through makeEngine, so each one is recorded.
    PlayerScreenState::setPlatform({[this](EngineKind kind) { return makeEngine(kind); }, outsidePlayers});
    profileId = addProfile(QStringLiteral("Ayşe"));
    startWatching(profileId);
    state->followLifecycle(&lifecycle);
    AppScope::install(state.get());
    // The window is 1280×720 and uses the tv flag given at construction or through setTv.
    m_screen = std::make_unique<ScreenHarness>(QSize(1280, 720), m_tv);
    m_home = m_screen->loadPage(homePage);
    // An assert in SetUp ends the test when the home page failed to load.
    ASSERT_TRUE(m_home);
}

void PlayerTest::TearDown()
{
    // Restores the app's own intro, which gate tests replace.
    PlayerGate::setIntro(PlayerGate::appIntro());
    // A player still opening is left as soon as it shows; the closed player stops its engine
    // and releases its slot in fake time.
    EXPECT_TRUE(advanceUntil([this] {
        // leave is called on every step, because a player that is still opening may only appear
        // after some steps.
        if (PlayerScreenState *open = player())
            open->leave();
        return !PlayerGate::busy();
    }));
    // The screen goes before the engine wait; engine deleters use deleteLater, so engines are
    // deleted only as fake time and events move on.
    m_screen.reset();
    EXPECT_TRUE(advanceUntil([this] {
        // A QPointer turns null when its engine is deleted, so all null means every engine made in
        // the test is gone.
        return std::all_of(m_engines.cbegin(), m_engines.cend(), [](const QPointer<Engine> &e) { return e.isNull(); });
    }));
    PlayerScreenState::setPlatform({});
    AppScope::install(nullptr);
    Settings::unload();
    PreferenceStore::setShared(nullptr);
}

std::shared_ptr<Engine> PlayerTest::makeEngine(EngineKind kind)
{
    std::shared_ptr<Engine> engine;
    if (m_fakeEngines) {
        // deleteLater instead of delete: the engine is deleted from the event loop, not inside
        // whatever released the last shared_ptr.
        engine = std::shared_ptr<Engine>(new FakeEngine(kind), [](Engine *made) { made->deleteLater(); });
    } else {
        std::unique_ptr<Engine> zelto = Engine::create(kind);
        zelto->player()->setPropertyAsync("ao", QStringLiteral("null")); // no sound card here
        engine = std::shared_ptr<Engine>(zelto.release(), [](Engine *made) { made->deleteLater(); });
    }
    // A QPointer does not keep the engine alive; it only lets later reads see when it has been
    // deleted.
    m_engines.push_back(engine.get());
    return engine;
}

RunningTask<void> PlayerTest::play(PlayerScreen screen, QObject *context)
{
    // The context defaults to the home page; the builder returns a copy of screen each time it is
    // called.
    return RunningTask<void>(PlayerGate::open(context ? context : m_home, [screen] { return screen; }));
}

PlayerScreen PlayerTest::channelList(int index) const
{
    // One clip per channel. Ids are 1-based and urlOf maps an id back to its clip: id 2 →
    // clips.at(1), the HLS clip.
    const QStringList clips{TestMedia::get().clipName(), TestMedia::get().hlsName(), TestMedia::get().patternName()};
    QList<Item> channels;
    for (int i = 0; i < clips.size(); ++i)
        channels.append(Item{Kind::live, i + 1, QStringLiteral("TR: Kanal %1").arg(i + 1)});
    PlayerScreen screen;
    // Titles count from 1: index 0 → "Kanal 1".
    screen.title = QStringLiteral("Kanal %1").arg(index + 1);
    screen.url = media.url(clips.at(index));
    screen.live = true;
    screen.channels = channels;
    screen.index = index;
    // Captures this for media, so the lambda is only usable while the fixture lives.
    screen.urlOf = [clips, this](const Item &channel) { return media.url(clips.at(int(channel.id) - 1)); };
    return screen;
}

PlayerScreen PlayerTest::movie(const QString &name, std::optional<qint64> start) const
{
    PlayerScreen screen;
    screen.title = QStringLiteral("Dune");
    screen.url = media.url(name);
    screen.posKey = QStringLiteral("movie:42");
    screen.item = Item{Kind::movie, 42, QStringLiteral("Dune")};
    screen.start = start;
    return screen;
}

PlayerScreen PlayerTest::episode(const QString &name, int *nextOpenings) const
{
    PlayerScreen screen;
    screen.title = QStringLiteral("S1 E7");
    screen.url = media.url(name);
    screen.posKey = QStringLiteral("ep:7");
    screen.episodeId = QStringLiteral("7");
    screen.item = Item{Kind::series, 99, QStringLiteral("Kuzey")};
    screen.nextLabel = QStringLiteral("S1 E8 · Dönüş");
    // Dereferences nextOpenings, so the caller must keep that counter alive for as long as the
    // screen can move to the next episode.
    screen.onNext = [nextOpenings] { ++*nextOpenings; };
    return screen;
}

void PlayerTest::click(const QString &name)
{
    QQuickItem *button = m_screen->item(name);
    ASSERT_TRUE(button) << name.toStdString();
    ASSERT_TRUE(button->isVisible()) << name.toStdString();
    // Emits the clicked signal directly rather than sending a press. Its asserts return only from
    // this helper, so the calling test carries on.
    QMetaObject::invokeMethod(button, "clicked");
}

bool PlayerTest::waitForFocus(const QString &name)
{
    // Waits at most bound, which is eventBoundMs.
    return m_screen->waitForFocus(name, bound);
}

PlayerScreenState *PlayerTest::player() const
{
    QQuickItem *page = m_screen ? m_screen->item(QStringLiteral("playerScreen")) : nullptr;
    // The state is read from the player property of the item named playerScreen; the result is
    // null when there is no screen or no such page.
    return page ? page->property("player").value<PlayerScreenState *>() : nullptr;
}

bool PlayerTest::waitForPlayer() const
{
    // Requires both a player and its engine.
    return waitFor([this] { return player() && player()->engine(); });
}

bool PlayerTest::advanceUntil(const std::function<bool()> &condition, int stepMs, int boundMs)
{
    return clock.advanceUntil(condition, stepMs, boundMs);
}

Engine *PlayerTest::engineAt(int index) const
{
    // Gives null for an index out of range, and also for an engine that has been deleted.
    return index >= 0 && index < int(m_engines.size()) ? m_engines.at(index).data() : nullptr;
}

FakeEngine *PlayerTest::fakeEngine(int index) const
{
    // The default of -1 means the newest engine.
    if (index < 0)
        index = int(m_engines.size()) - 1;
    // qobject_cast gives null when the engine is a real one.
    return qobject_cast<FakeEngine *>(engineAt(index));
}

QStringList PlayerTest::mediaRequests()
{
    QStringList paths;
    for (const RecordedRequest &request : media.http().requests())
        paths.append(QString::fromUtf8(request.path));
    return paths;
}

QString PlayerTest::shownNotice() const
{
    const Notices *notices = Notices::of(m_home);
    // Gives an empty string when no notice shows.
    return notices && notices->shown() ? notices->text() : QString();
}

QList<QQuickItem *> PlayerTest::itemsNamed(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> found;
    // Pre-order, depth first: each item comes before its own descendants.
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == objectName)
            found.append(child);
        found.append(itemsNamed(child, objectName));
    }
    return found;
}

void PlayerTest::saveScreenshot(const QString &name) const
{
    // Once the page or dialog that has the focus has faded in.
    EXPECT_TRUE(waitFor([this] {
        // Walks up from the focused item through its parents; any opacity below 1 means a fade is
        // still running.
        for (const QQuickItem *item = m_screen->focused(); item; item = item->parentItem()) {
            if (item->opacity() < 1.0)
                return false;
        }
        return true;
    }));
    // ZELTO_SCREENSHOTS is a build-time definition naming the folder; the image is saved there as
    // name.png.
    const QString folder = QStringLiteral(ZELTO_SCREENSHOTS);
    QDir().mkpath(folder);
    m_screen->window().grabWindow().save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace zelto::testing
