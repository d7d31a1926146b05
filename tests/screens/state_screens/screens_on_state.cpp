/*
 * Builds the app's screens over a test's state and takes them down again. setUp points the shared
 * preference store at the test's store, loads settings, turns the intro off, fixes English, makes
 * the player get its engines from makeEngine, and only then creates the harness. Each engine made
 * is kept as a QPointer, so the queries can read what the engines opened and tearDown can wait
 * until every engine is destroyed. Clicks and screenshots first wait until the navigator stack is
 * not busy, and screenshots also wait for images to settle. tearDown is meant to run before the
 * destructor, which only clears the installed app scope.
 */
#include "screens_on_state.h"
#include "common/wait_for.h"

#include "common/event_bound.h"
#include "common/fake_clock.h"
#include "common/task_wait.h"
#include "fake_engine.h"
#include "screens/player/player_gate.h"
#include "screens/player/player_screen_state.h"
#include "settings/settings.h"
#include "settings/translations.h"
#include "ui/root/app_scope.h"
#include "ui/tv/tv_scroll.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <algorithm>

namespace zelto::testing {

namespace {

// Every picture has loaded or failed and has faded all the way in or out.
bool picturesSettled(const QQuickItem *item)
{
    // Only image items are checked themselves; any other item passes straight on to its children.
    // An image that is still loading, or whose opacity is strictly between 0 and 1 (mid-fade),
    // makes the whole tree unsettled.
    if (item->inherits("QQuickImageBase")) {
        const int status = item->property("status").toInt();
        if (status == 2 /* Loading */ || (item->opacity() > 0 && item->opacity() < 1))
            return false;
    }
    // Recurses over the whole subtree. all_of stops at the first unsettled child, and an item
    // without children counts as settled.
    const QList<QQuickItem *> children = item->childItems();
    return std::all_of(children.cbegin(), children.cend(), picturesSettled);
}

} // namespace

ScreensOnState::ScreensOnState(FakeClock &clock, bool tv) : m_clock(clock), m_tv(tv) {}

ScreensOnState::~ScreensOnState()
{
    // Clears the installed app scope here too, as tearDown does, whether or not tearDown ran.
    AppScope::install(nullptr);
}

void ScreensOnState::setUp(const std::shared_ptr<MemoryPreferenceStore> &settings)
{
    // Settings load from the shared store, so the test's store is set before Settings::load.
    PreferenceStore::setShared(settings);
    awaitTask(Settings::load());
    // Players open at once. The app's intro clip is not beside the test program: its page would
    // open and close again on a path the player refuses.
    awaitTask(Settings::setIntro(false));
    L::setLang(QStringLiteral("en"));
    // The player asks this factory for each engine, so every engine is a FakeEngine recorded in
    // m_engines; the second member is left empty.
    PlayerScreenState::setPlatform({[this](EngineKind kind) { return makeEngine(kind); }, {}});
    // The harness comes last, once settings, language and the player platform are in place; it is
    // fixed at 1280x720, and m_tv is passed through unchanged.
    m_harness = std::make_unique<ScreenHarness>(QSize(1280, 720), m_tv);
}

void ScreensOnState::tearDown()
{
    // EXPECT rather than ASSERT, so the rest of the cleanup still runs when leaving the player
    // times out.
    EXPECT_TRUE(leavePlayer());
    // Whatever waits to be deleted goes while its engine is there, and its animations with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Destroying the harness posts further deferred deletions, which the second send flushes.
    m_harness.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // makeEngine's deleter only calls deleteLater, so fake time is stepped 100 ms at a time until
    // every QPointer reads null.
    EXPECT_TRUE(advanceUntil(
        [this] {
            return std::all_of(m_engines.cbegin(), m_engines.cend(),
                               [](const QPointer<Engine> &engine) { return engine.isNull(); });
        },
        100));
    // Only after every engine is gone are the player platform, the app scope, the settings and the
    // shared store cleared, in that order.
    PlayerScreenState::setPlatform({});
    AppScope::install(nullptr);
    Settings::unload();
    PreferenceStore::setShared(nullptr);
}

std::shared_ptr<Engine> ScreensOnState::makeEngine(EngineKind kind)
{
    auto *engine = new FakeEngine(kind);
    m_engines.push_back(engine);
    // The shared_ptr never deletes the engine directly: when the last owner lets go, deleteLater
    // defers the deletion to the event loop, and tearDown's wait relies on that.
    return std::shared_ptr<Engine>(engine, [](Engine *made) { made->deleteLater(); });
}

PlayerScreenState *ScreensOnState::player() const
{
    // Null when there is no harness (before setUp or after tearDown) or no page named
    // playerScreen; otherwise the page's player property, which may itself be null.
    QQuickItem *page = m_harness ? m_harness->item(QStringLiteral("playerScreen")) : nullptr;
    return page ? page->property("player").value<PlayerScreenState *>() : nullptr;
}

FakeEngine *ScreensOnState::lastEngine() const
{
    // Walks from the newest engine back and skips any engine already destroyed, so the result is
    // the latest engine still alive.
    for (auto it = m_engines.crbegin(); it != m_engines.crend(); ++it)
        if (auto *engine = qobject_cast<FakeEngine *>(it->data()))
            return engine;
    return nullptr;
}

QString ScreensOnState::openedUrl() const
{
    // The latest live engine that opened anything gives its last address. Engines that opened
    // nothing are passed over, and if no engine opened anything the result is an empty string.
    for (auto it = m_engines.crbegin(); it != m_engines.crend(); ++it)
        if (auto *engine = qobject_cast<FakeEngine *>(it->data()); engine && !engine->opened.isEmpty())
            return engine->opened.last();
    return {};
}

QStringList ScreensOnState::openedUrls() const
{
    QStringList urls;
    // Oldest engine first, with each engine's addresses in its own order; destroyed engines add
    // nothing.
    for (const QPointer<Engine> &engine : m_engines)
        if (auto *fake = qobject_cast<FakeEngine *>(engine.data()))
            urls += fake->opened;
    return urls;
}

void ScreensOnState::closePlayer()
{
    // This ASSERT returns from this helper only, not from the calling test, though the failure is
    // still recorded.
    ASSERT_TRUE(leavePlayer());
}

bool ScreensOnState::leavePlayer()
{
    // Each 100 ms step asks whatever player is open at that moment to leave, then checks the gate.
    // The result is false if the gate is still busy at the real-time bound.
    return advanceUntil(
        [this] {
            if (PlayerScreenState *open = player())
                open->leave();
            return !PlayerGate::busy();
        },
        100);
}

void ScreensOnState::focus(const QString &objectName)
{
    QQuickItem *item = m_harness->item(objectName);
    ASSERT_TRUE(item) << objectName.toStdString();
    item->forceActiveFocus();
}

void ScreensOnState::clickOn(const QString &objectName)
{
    QQuickItem *target = m_harness->item(objectName);
    ASSERT_TRUE(target) << objectName.toStdString();
    // Waits, bounded in real time, until the navigator stack is not busy, so the click lands on a
    // page at rest.
    ASSERT_TRUE(waitFor([this] { return !navigatorBusy(); }, eventBoundMs));
    // Scrolls the target to the centre without animation (the second argument is 0), then waits a
    // frame so the item's scene position is current before it is mapped.
    TvScroll::centre(target, 0);
    m_harness->waitForFrame();
    // The item's own centre in scene coordinates: a 200x60 item at scene position (100, 300) is
    // clicked at (200, 330).
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&m_harness->window(), Qt::LeftButton, {}, centre.toPoint());
}

bool ScreensOnState::advanceUntil(const std::function<bool()> &condition, int stepMs)
{
    // eventBoundMs is the real-time limit, so a condition that never holds fails instead of
    // hanging.
    return m_clock.advanceUntil(condition, stepMs, eventBoundMs);
}

void ScreensOnState::saveScreenshot(const QString &name, const QString &folder)
{
    // A failed wait is only an EXPECT, so the picture is still saved even if the images never
    // settled.
    EXPECT_TRUE(waitFor([this] { return !navigatorBusy() && picturesSettled(m_harness->window().contentItem()); },
                        eventBoundMs));
    m_harness->waitForFrame();
    // mkpath creates any missing parents and also succeeds when the folder already exists.
    QDir().mkpath(folder);
    // For example, name "home" and folder "shots" give "shots/home.png".
    const QString file = folder + u'/' + name + QStringLiteral(".png");
    EXPECT_TRUE(m_harness->window().grabWindow().save(file)) << file.toStdString();
}

bool ScreensOnState::navigatorBusy() const
{
    // If no navigatorStack is found, the navigator counts as not busy.
    const QObject *stack = m_harness->find(QStringLiteral("navigatorStack"));
    return stack && stack->property("busy").toBool();
}

} // namespace zelto::testing
