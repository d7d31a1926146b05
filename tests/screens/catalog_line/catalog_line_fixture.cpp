#include "catalog_line_fixture.h"

#include "fake_engine.h"
#include "screens/player/player_gate.h"
#include "screens/player/player_screen_state.h"
#include "settings/settings.h"
#include "settings/translations.h"
#include "ui/root/app_scope.h"
#include "ui/tv/tv_scroll.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

namespace zelto::testing {

namespace {

const QString categoryActions[] = {QStringLiteral("get_live_categories"), QStringLiteral("get_vod_categories"),
                                   QStringLiteral("get_series_categories")};
const QString titleActions[] = {QStringLiteral("get_live_streams"), QStringLiteral("get_vod_streams"),
                                QStringLiteral("get_series")};

QJsonObject titleRow(Kind kind, qint64 id, const QString &name, const QString &categoryId)
{
    if (kind == Kind::series)
        return {{"series_id", id}, {"name", name}, {"cover", ""}, {"rating", "7.5"}, {"category_id", categoryId}};
    QJsonObject row{{"stream_id", id}, {"name", name}, {"stream_icon", ""}, {"category_id", categoryId}};
    if (kind == Kind::movie) {
        row.insert("rating", "8.1");
        row.insert("container_extension", "mp4");
    }
    return row;
}

} // namespace

void CatalogLineTest::SetUpTestSuite()
{
    ScreenHarness::drawWithOpenGl();
}

void CatalogLineTest::SetUp()
{
    StateTest::SetUp();
    profile = addProfile(QStringLiteral("Ayşe"));
    panelLine =
        addServiceLine({{"xtream", QJsonObject{{"server", panel.address()}, {"username", "u"}, {"password", "p"}}}});
    awaitTask(prefs->setInt(QStringLiteral("sub"), panelLine));
    for (const Kind kind : {Kind::live, Kind::movie, Kind::series})
        publish(kind);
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
    m_screen = std::make_unique<ScreenHarness>(QSize(1280, 720), m_tv);
}

void CatalogLineTest::TearDown()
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
    PlayerScreenState::setPlatform({});
    AppScope::install(nullptr);
    Settings::unload();
    PreferenceStore::setShared(nullptr);
    StateTest::TearDown();
}

QList<qint64> CatalogLineTest::addCategory(Kind kind, const QString &id, const QString &title, const QStringList &names)
{
    m_categories[int(kind)].append(QJsonObject{{"category_id", id}, {"category_name", title}});
    QList<qint64> ids;
    for (const QString &name : names)
        ids.append(addUnlisted(kind, id, name));
    publish(kind);
    return ids;
}

qint64 CatalogLineTest::addUnlisted(Kind kind, const QString &categoryId, const QString &name)
{
    QJsonArray &titles = m_titles[int(kind)];
    const qint64 id = titles.size() + 1;
    titles.append(titleRow(kind, id, name, categoryId));
    publish(kind);
    return id;
}

void CatalogLineTest::publish(Kind kind)
{
    panel.setRows(categoryActions[int(kind)], m_categories[int(kind)]);
    panel.setRows(titleActions[int(kind)], m_titles[int(kind)]);
}

AppState &CatalogLineTest::enter()
{
    AppState &app = startWatching(profile);
    AppScope::install(&app);
    m_home = m_screen->loadPage("import QtQuick\nRectangle { objectName: \"home\"; color: \"black\" }\n");
    EXPECT_TRUE(m_home);
    return app;
}

int CatalogLineTest::panelRequests(const QString &action, const QString &categoryId) const
{
    int count = 0;
    for (const RecordedRequest &request : panel.requests())
        if (request.queryValue(QStringLiteral("action")) == action &&
            (categoryId.isEmpty() || request.queryValue(QStringLiteral("category_id")) == categoryId))
            ++count;
    return count;
}

void CatalogLineTest::clickOn(const QString &objectName)
{
    QQuickItem *target = m_screen->item(objectName);
    ASSERT_TRUE(target) << objectName.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] {
        const QObject *stack = m_screen->find(QStringLiteral("navigatorStack"));
        return !stack || !stack->property("busy").toBool();
    }));
    TvScroll::ensureVisible(target);
    m_screen->waitForFrame();
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&m_screen->window(), Qt::LeftButton, {}, centre.toPoint());
}

PlayerScreenState *CatalogLineTest::player() const
{
    QQuickItem *page = m_screen ? m_screen->item(QStringLiteral("playerScreen")) : nullptr;
    return page ? page->property("player").value<PlayerScreenState *>() : nullptr;
}

QString CatalogLineTest::openedUrl() const
{
    for (auto it = m_engines.crbegin(); it != m_engines.crend(); ++it)
        if (auto *engine = qobject_cast<FakeEngine *>(it->data()); engine && !engine->opened.isEmpty())
            return engine->opened.last();
    return {};
}

bool CatalogLineTest::advanceUntil(const std::function<bool()> &condition, int stepMs)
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

void CatalogLineTest::saveScreenshot(const QString &name)
{
    EXPECT_TRUE(QTest::qWaitFor([this] {
        const QObject *stack = m_screen->find(QStringLiteral("navigatorStack"));
        return !stack || !stack->property("busy").toBool();
    }));
    m_screen->waitForFrame();
    const QString folder = QStringLiteral(ZELTO_SCREENSHOTS);
    QDir().mkpath(folder);
    const QString file = folder + u'/' + name + QStringLiteral(".png");
    EXPECT_TRUE(m_screen->window().grabWindow().save(file)) << file.toStdString();
}

} // namespace zelto::testing
