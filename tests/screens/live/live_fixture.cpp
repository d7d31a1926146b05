#include "live_fixture.h"

#include "fake_engine.h"
#include "screens/multiview/multi_view_state.h"
#include "screens/player/player_gate.h"
#include "settings/settings.h"
#include "settings/translations.h"
#include "ui/root/app_scope.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

namespace zelto::testing {

void LiveScreenTest::SetUpTestSuite()
{
    ScreenHarness::drawWithOpenGl();
}

void LiveScreenTest::SetUp()
{
    ChannelLineTest::SetUp();
    PreferenceStore::setShared(settingsStore);
    awaitTask(Settings::load());
    awaitTask(Settings::setIntro(false)); // channels open at once, without the intro clip
    L::setLang(QStringLiteral("en"));
    PlayerScreenState::setPlatform({[this](EngineKind kind) { return makeEngine(kind); }, {}});
    MultiViewState::setEngineFactory([this] { return makeEngine(EngineKind::zelto); });
    m_screen = std::make_unique<ScreenHarness>(QSize(1280, 720), m_tv);
}

void LiveScreenTest::TearDown()
{
    EXPECT_TRUE(advanceUntil([this] {
        if (PlayerScreenState *open = player())
            open->leave();
        return !PlayerGate::busy();
    }));
    // Whatever waits to be deleted goes while its engine is there, and its animations with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_screen.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(advanceUntil([this] {
        return std::all_of(m_engines.cbegin(), m_engines.cend(), [](const QPointer<Engine> &e) { return e.isNull(); });
    }));
    PlayerScreenState::setPlatform({});
    MultiViewState::setEngineFactory({});
    AppScope::install(nullptr);
    Settings::unload();
    PreferenceStore::setShared(nullptr);
    ChannelLineTest::TearDown();
}

std::shared_ptr<Engine> LiveScreenTest::makeEngine(EngineKind kind)
{
    auto *engine = new FakeEngine(kind);
    m_engines.push_back(engine);
    return std::shared_ptr<Engine>(engine, [](Engine *made) { made->deleteLater(); });
}

QStringList LiveScreenTest::openedUrls() const
{
    QStringList urls;
    for (const QPointer<Engine> &engine : m_engines)
        if (auto *fake = qobject_cast<FakeEngine *>(engine.data()))
            urls += fake->opened;
    return urls;
}

QQuickItem *LiveScreenTest::openTab(QSize size)
{
    enter();
    return showTab(size);
}

QQuickItem *LiveScreenTest::showTab(QSize size)
{
    QQuickItem *tab = m_screen->loadScreen(QStringLiteral("screens/live/LiveTab.qml"));
    EXPECT_TRUE(tab);
    if (size != m_screen->window().size())
        m_screen->resize(size);
    return tab;
}

PlayerScreenState *LiveScreenTest::player() const
{
    QQuickItem *page = m_screen ? m_screen->item(QStringLiteral("playerScreen")) : nullptr;
    return page ? page->property("player").value<PlayerScreenState *>() : nullptr;
}

QString LiveScreenTest::openedUrl() const
{
    for (auto it = m_engines.crbegin(); it != m_engines.crend(); ++it)
        if (auto *engine = qobject_cast<FakeEngine *>(it->data()); engine && !engine->opened.isEmpty())
            return engine->opened.last();
    return {};
}

void LiveScreenTest::closePlayer()
{
    ASSERT_TRUE(advanceUntil([this] {
        if (PlayerScreenState *open = player())
            open->leave();
        return !PlayerGate::busy();
    }));
}

int LiveScreenTest::categoryRequests(const QString &categoryId) const
{
    int count = 0;
    for (const RecordedRequest &request : panel.requests())
        if (request.queryValue(QStringLiteral("action")) == QLatin1String("get_live_streams") &&
            request.queryValue(QStringLiteral("category_id")) == categoryId)
            ++count;
    return count;
}

void LiveScreenTest::focus(const QString &objectName)
{
    QQuickItem *item = m_screen->item(objectName);
    ASSERT_TRUE(item) << objectName.toStdString();
    item->forceActiveFocus();
}

bool LiveScreenTest::advanceUntil(const std::function<bool()> &condition, int stepMs)
{
    return clock.advanceUntil(condition, stepMs, bound);
}

namespace {

// Every picture has loaded or failed and has faded all the way in or out.
bool picturesSettled(const QQuickItem *item)
{
    if (item->inherits("QQuickImageBase")) {
        const int status = item->property("status").toInt();
        if (status == 2 /* Loading */ || (item->opacity() > 0 && item->opacity() < 1))
            return false;
    }
    const QList<QQuickItem *> children = item->childItems();
    return std::all_of(children.cbegin(), children.cend(), picturesSettled);
}

} // namespace

void LiveScreenTest::saveScreenshot(const QString &name)
{
    EXPECT_TRUE(StateTest::waitUntil([this] { return picturesSettled(m_screen->window().contentItem()); }));
    m_screen->waitForFrame();
    const QString folder = QStringLiteral(ZELTO_SCREENSHOTS);
    QDir().mkpath(folder);
    m_screen->window().grabWindow().save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace zelto::testing
