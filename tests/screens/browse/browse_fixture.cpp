#include "browse_fixture.h"

#include "common/picture_route.h"
#include "fake_engine.h"
#include "screens/player/player_gate.h"
#include "settings/settings.h"
#include "settings/translations.h"
#include "ui/root/app_scope.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

namespace zelto::testing {

namespace {

const QString movieCategories = QStringLiteral("get_vod_categories");
const QString movieStreams = QStringLiteral("get_vod_streams");
const QString seriesCategories = QStringLiteral("get_series_categories");
const QString seriesStreams = QStringLiteral("get_series");

} // namespace

BrowseScreenTest::BrowseScreenTest(bool tv) : m_tv(tv)
{
    profile = addProfile(QStringLiteral("Ayşe"));
    const qint64 line =
        addServiceLine({{"xtream", QJsonObject{{"server", panel.address()}, {"username", "u"}, {"password", "p"}}}});
    awaitTask(prefs->setInt(QStringLiteral("sub"), line));
    for (const QString &action : {movieCategories, movieStreams, seriesCategories, seriesStreams})
        panel.setRows(action, {});
}

BrowseScreenTest::~BrowseScreenTest()
{
    AppScope::install(nullptr);
}

void BrowseScreenTest::SetUpTestSuite()
{
    StateTest::SetUpTestSuite();
    ScreenHarness::drawWithOpenGl();
}

void BrowseScreenTest::SetUp()
{
    StateTest::SetUp();
    PreferenceStore::setShared(settingsStore);
    awaitTask(Settings::load());
    // Players open at once. The app's intro clip is not beside the test program: its page would
    // open and close again on a path the player refuses.
    awaitTask(Settings::setIntro(false));
    L::setLang(QStringLiteral("en"));
    PlayerScreenState::setPlatform({[this](EngineKind kind) {
                                        auto *engine = new FakeEngine(kind);
                                        m_engines.push_back(engine);
                                        return std::shared_ptr<Engine>(engine,
                                                                       [](Engine *made) { made->deleteLater(); });
                                    },
                                    {}});
    PreviewPlayer::setFactory([this](bool) {
        auto made = std::make_unique<FakePreviewPlayer>();
        m_previews.push_back(made.get());
        return made;
    });
    m_screen = std::make_unique<ScreenHarness>(QSize(1280, 720), m_tv);
}

void BrowseScreenTest::TearDown()
{
    EXPECT_TRUE(advanceUntil([this] {
        if (PlayerScreenState *open = player())
            open->leave();
        return !PlayerGate::busy();
    }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_screen.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(advanceUntil([this] {
        return std::all_of(m_engines.cbegin(), m_engines.cend(), [](const QPointer<Engine> &e) { return e.isNull(); });
    }));
    PreviewPlayer::setFactory({});
    PlayerScreenState::setPlatform({});
    AppScope::install(nullptr);
    Settings::unload();
    PreferenceStore::setShared(nullptr);
    StateTest::TearDown();
}

QJsonObject BrowseScreenTest::movie(const QString &name, const QString &rating, const QString &icon)
{
    const qint64 id = ++m_lastIds[Kind::movie];
    return {
        {"stream_id", id}, {"name", name}, {"stream_icon", icon}, {"rating", rating}, {"container_extension", "mkv"}};
}

QJsonObject BrowseScreenTest::series(const QString &name, const QString &rating, const QString &icon)
{
    const qint64 id = ++m_lastIds[Kind::series];
    return {{"series_id", id}, {"name", name}, {"cover", icon}, {"rating", rating}};
}

void BrowseScreenTest::addCategory(Kind kind, const QString &id, const QString &title, const QList<QJsonObject> &titles)
{
    m_categories[kind].append(QJsonObject{{"category_id", id}, {"category_name", title}});
    for (QJsonObject row : titles) {
        row.insert(QStringLiteral("category_id"), id);
        m_titles[kind].append(row);
    }
    const bool movies = kind == Kind::movie;
    panel.setRows(movies ? movieCategories : seriesCategories, m_categories[kind]);
    panel.setRows(movies ? movieStreams : seriesStreams, m_titles[kind]);
}

void BrowseScreenTest::setMovieInfo(qint64 id, const QJsonObject &info)
{
    panel.setInfo(QStringLiteral("get_vod_info"), QString::number(id), {{"info", info}});
}

void BrowseScreenTest::setSeriesInfo(qint64 id, const QJsonObject &info, const QJsonObject &episodes)
{
    panel.setInfo(QStringLiteral("get_series_info"), QString::number(id), {{"info", info}, {"episodes", episodes}});
}

QJsonObject BrowseScreenTest::episode(const QString &id, int number, const QString &title)
{
    return {{"id", id},
            {"episode_num", number},
            {"title", title},
            {"container_extension", "mp4"},
            {"info", QJsonObject{{"duration", "00:42:00"}, {"plot", "Episode plot " + QString::number(number)}}}};
}

void BrowseScreenTest::feature(const QJsonArray &hero, const QJsonArray &topChannels)
{
    QJsonObject extra{{"hero", hero}};
    if (!topChannels.isEmpty())
        extra.insert(QStringLiteral("live"), QJsonObject{{"top", topChannels}});
    service.setWebExtra(extra);
}

void BrowseScreenTest::addChannels(const QStringList &names)
{
    QJsonArray streams;
    for (const QString &name : names)
        streams.append(QJsonObject{{"stream_id", streams.size() + 1}, {"name", name}, {"category_id", "1"}});
    panel.setRows(QStringLiteral("get_live_categories"),
                  {QJsonObject{{"category_id", "1"}, {"category_name", "Ulusal"}}});
    panel.setRows(QStringLiteral("get_live_streams"), streams);
}

QString BrowseScreenTest::picture(const QByteArray &path, const QColor &colour)
{
    routePicture(panel.server(), path, colour, {320, 480});
    return panel.address() + QString::fromLatin1(path);
}

QQuickItem *BrowseScreenTest::openTab(int kind, QSize size)
{
    AppState &app = startWatching(profile);
    AppScope::install(&app);
    QQuickItem *tab = m_screen->loadScreen(QStringLiteral("screens/browse/BrowseTab.qml"), {{"kind", kind}});
    EXPECT_TRUE(tab);
    if (size != m_screen->window().size())
        m_screen->resize(size);
    return tab;
}

PlayerScreenState *BrowseScreenTest::player() const
{
    QQuickItem *page = m_screen ? m_screen->item(QStringLiteral("playerScreen")) : nullptr;
    return page ? page->property("player").value<PlayerScreenState *>() : nullptr;
}

FakeEngine *BrowseScreenTest::lastEngine() const
{
    for (auto it = m_engines.crbegin(); it != m_engines.crend(); ++it)
        if (auto *engine = qobject_cast<FakeEngine *>(it->data()))
            return engine;
    return nullptr;
}

QString BrowseScreenTest::openedUrl() const
{
    const FakeEngine *engine = lastEngine();
    return engine && !engine->opened.isEmpty() ? engine->opened.last() : QString();
}

void BrowseScreenTest::closePlayer()
{
    ASSERT_TRUE(advanceUntil([this] {
        if (PlayerScreenState *open = player())
            open->leave();
        return !PlayerGate::busy();
    }));
}

int BrowseScreenTest::categoryRequests(Kind kind, const QString &categoryId) const
{
    const QString action = kind == Kind::movie ? movieStreams : seriesStreams;
    int count = 0;
    for (const RecordedRequest &request : panel.requests())
        if (request.queryValue(QStringLiteral("action")) == action &&
            request.queryValue(QStringLiteral("category_id")) == categoryId)
            ++count;
    return count;
}

void BrowseScreenTest::focus(const QString &objectName)
{
    QQuickItem *item = m_screen->item(objectName);
    ASSERT_TRUE(item) << objectName.toStdString();
    item->forceActiveFocus();
}

void BrowseScreenTest::clickOn(const QString &objectName)
{
    QQuickItem *target = m_screen->item(objectName);
    ASSERT_TRUE(target) << objectName.toStdString();
    ASSERT_TRUE(waitFor([&] { return !m_screen->find(QStringLiteral("navigatorStack"))->property("busy").toBool(); }));
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&m_screen->window(), Qt::LeftButton, {}, centre.toPoint());
}

bool BrowseScreenTest::advanceUntil(const std::function<bool()> &condition, int stepMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > bound)
            return false;
        clock.advance(stepMs);
        QTest::qWait(5);
    }
    return true;
}

bool BrowseScreenTest::waitFor(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, bound);
}

void BrowseScreenTest::saveScreenshot(const QString &name)
{
    m_screen->waitForFrame();
    const QString folder = QStringLiteral(ZELTO_SCREENSHOTS);
    QDir().mkpath(folder);
    m_screen->window().grabWindow().save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace zelto::testing
