/*
 * Sets up the live screens' tests. It installs a multi-view engine factory for each test and
 * removes it afterwards, loads the live tab into the test screen at the size asked for, and counts
 * the fake panel's channel requests by category.
 */
#include "live_fixture.h"

#include "screens/multiview/multi_view_state.h"

namespace zelto::testing {

LiveScreenTest::LiveScreenTest(bool tv) : ScreensOnStateTest(tv, QStringLiteral(ZELTO_SCREENSHOTS)) {}

void LiveScreenTest::SetUp()
{
    ScreensOnStateTest::SetUp();
    // The factory captures the fixture, so TearDown removes it once the test is done.
    MultiViewState::setEngineFactory([this] { return screens().makeEngine(EngineKind::zelto); });
}

void LiveScreenTest::TearDown()
{
    ScreensOnStateTest::TearDown();
    MultiViewState::setEngineFactory({});
}

QQuickItem *LiveScreenTest::openTab(QSize size)
{
    enter();
    return showTab(size);
}

QQuickItem *LiveScreenTest::showTab(QSize size)
{
    QQuickItem *tab = screen().loadScreen(QStringLiteral("screens/live/LiveTab.qml"));
    EXPECT_TRUE(tab);
    // The window is resized only when its size differs from the one asked for.
    if (size != screen().window().size())
        screen().resize(size);
    return tab;
}

int LiveScreenTest::categoryRequests(const QString &categoryId) const
{
    // With an empty id, this counts the requests whose category_id reads empty.
    int count = 0;
    for (const RecordedRequest &request : panel.requests())
        if (request.queryValue(QStringLiteral("action")) == QLatin1String("get_live_streams") &&
            request.queryValue(QStringLiteral("category_id")) == categoryId)
            ++count;
    return count;
}

} // namespace zelto::testing
