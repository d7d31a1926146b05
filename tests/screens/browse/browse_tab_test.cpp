#include "browse_fixture.h"
#include "screens/browse/browse_tab_state.h"
#include "settings/settings.h"
#include "ui/root/app_scope.h"
#include "ui/tv/tv_focus.h"
#include "ui/tv/tv_rows.h"
#include "ui/tv/tv_scroll.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::testing;

namespace {

class BrowseTabTest : public BrowseScreenTest
{
protected:
    explicit BrowseTabTest(bool tv = false) : BrowseScreenTest(tv) {}

    BrowseTabState *browse() const { return qobject_cast<BrowseTabState *>(screen().find("browseState")); }
    bool loaded()
    {
        return advanceUntil([this] { return browse() && !browse()->loading(); });
    }
    QStringList headings() const
    {
        QStringList shown;
        BrowseRowsModel *rows = browse()->rows();
        for (int row = 0; row < rows->count(); ++row)
            shown << rows->data(rows->index(row), BrowseRowsModel::HeadingRole).toString();
        return shown;
    }
    // Categories of movies, each with a few titles.
    void addMovieCategories(int count)
    {
        for (int i = 1; i <= count; ++i)
            addCategory(Kind::movie, QString::number(i), "Movies " + QString::number(i),
                        {movie("Film " + QString::number(i) + "a", "7"), movie("Film " + QString::number(i) + "b")});
    }
    // Categories of six rated films each, with pictures, as a banner needs them.
    void addPicturedFilmCategories(int count, const char *rating)
    {
        for (int category = 1; category <= count; ++category) {
            QList<QJsonObject> films;
            for (int i = 1; i <= 6; ++i)
                films.append(movie(QStringLiteral("Film %1-%2").arg(category).arg(i), rating,
                                   picture("/film" + QByteArray::number(i) + ".png", Qt::darkCyan)));
            addCategory(Kind::movie, QString::number(category), "Movies " + QString::number(category), films);
        }
    }
};

// The bar's buttons are reached by keys, each drawn whole with its ring and glow; the last lies at
// the window's top right corner.
TEST_F(BrowseTabTest, theBarsButtonsAreReachedByKeysAndDrawnWhole)
{
    addMovieCategories(1);
    openTab(1);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(advanceUntil([this] { return shown("browseSwitchProfile"); }));
    focus("browseSearch");
    for (const char *next : {"browseSettings", "browseEditCategories", "browseAccount", "browseSwitchProfile"}) {
        screen().click(Qt::Key_Right);
        EXPECT_EQ(screen().focusedName().toStdString(), next);
        EXPECT_EQ(screen().focusFaultAtRest().toStdString(), "");
    }
}

class BrowseTabOnTvTest : public BrowseTabTest
{
protected:
    BrowseTabOnTvTest() : BrowseTabTest(true) {}

    // A movie tab of forty films with pictures in one category, as a panel's film export has
    // them, with its banner and first row in place.
    void openFilms()
    {
        QList<QJsonObject> films;
        for (int i = 1; i <= 40; ++i)
            films.append(movie(QStringLiteral("X-Men %1 - 2003").arg(i), {},
                               picture("/film" + QByteArray::number(i) + ".png", Qt::darkCyan)));
        addCategory(Kind::movie, "1", "Films", films);
        openTab(1);
        ASSERT_TRUE(loaded());
        ASSERT_TRUE(advanceUntil([this] { return shown("heroDetails0") && shown("rowCard0_8"); }));
        // The keys go by the places the viewer sees: the tab laid out below its new banner.
        screen().waitForFrame();
    }
    // Whether the named item lies wholly inside the window, and inside the row it scrolls in.
    bool inView(const char *name) const
    {
        const QQuickItem *item = screen().item(QString::fromLatin1(name));
        if (!item)
            return false;
        const QRectF rect = TvFocus::sceneRect(item);
        const QQuickItem *row = TvRows::rowOf(item);
        const QRectF view = row ? TvFocus::sceneRect(row) : QRectF(QPointF(), screen().window().size());
        return QRectF(QPointF(), screen().window().size()).contains(rect) && rect.left() >= view.left() &&
               rect.right() <= view.right();
    }
    // Whether the named item is wholly in view with no view around it still scrolling: the next
    // key then goes by where things came to rest.
    bool settledInView(const char *name) const
    {
        return inView(name) && !TvScroll::scrollingAround(screen().item(QString::fromLatin1(name)));
    }
    void step(int key, const char *expected)
    {
        screen().click(key);
        EXPECT_EQ(screen().focusedName().toStdString(), expected);
        EXPECT_TRUE(waitFor([&] { return settledInView(expected); })) << expected;
    }
};

// Up and down go row by row: from the banner to the chips and on to the posters, and back up
// through the chips, whichever poster is under which button. A row is entered at the poster it
// was left on, else at its first.
TEST_F(BrowseTabOnTvTest, upAndDownGoRowByRowAndEnterARowWhereItWasLeft)
{
    openFilms();
    focus("heroDetails0");
    step(Qt::Key_Down, "categoryChip0");
    step(Qt::Key_Down, "rowCard0_0");
    for (int right = 1; right <= 8; ++right)
        screen().click(Qt::Key_Right);
    ASSERT_EQ(screen().focusedName(), "rowCard0_8");
    ASSERT_TRUE(waitFor([&] { return settledInView("rowCard0_8"); }));
    step(Qt::Key_Up, "categoryChip0");
    step(Qt::Key_Up, "heroDetails0");
    step(Qt::Key_Up, "browseSearch");
    step(Qt::Key_Down, "heroDetails0");
    step(Qt::Key_Down, "categoryChip0");
    step(Qt::Key_Down, "rowCard0_8");
    saveScreenshot("movies_row_entered_where_left");
}

// A focused poster is drawn whole, its ring and glow included, at either end of its row.
TEST_F(BrowseTabOnTvTest, aFocusedPosterIsDrawnWholeAtEitherEndOfItsRow)
{
    QList<QJsonObject> films;
    for (int i = 1; i <= 12; ++i)
        films.append(movie(QStringLiteral("Film %1").arg(i), "7", picture("/film.png", Qt::darkCyan)));
    addCategory(Kind::movie, "1", "Films", films);
    openTab(1);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(advanceUntil([this] { return shown("heroWatch0") && shown("categoryChip0") && shown("rowCard0_3"); }));
    focus("categoryChip0");
    screen().click(Qt::Key_Down);
    ASSERT_EQ(screen().focusedName(), "rowCard0_0");
    EXPECT_EQ(screen().focusFaultAtRest().toStdString(), "");
    focus("rowCard0_10");
    screen().click(Qt::Key_Right);
    ASSERT_EQ(screen().focusedName(), "rowCard0_11");
    EXPECT_EQ(screen().focusFaultAtRest().toStdString(), "");
}

// While the keys are in the rows, the rows stay as the head above them grows: the focused poster
// stays where it is.
TEST_F(BrowseTabOnTvTest, theFocusedPosterStaysPutWhileTheHeadAboveItGrows)
{
    addMovieCategories(3);
    openTab(1);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(advanceUntil([this] { return shown("categoryChip0") && shown("rowCard0_0"); }));
    focus("categoryChip0");
    screen().click(Qt::Key_Down);
    ASSERT_EQ(screen().focusedName(), "rowCard0_0");
    ASSERT_EQ(screen().focusFaultAtRest().toStdString(), "");
    const QQuickItem *list = screen().item("browseList");
    const qreal before = list->property("topMargin").toReal();
    const QRectF card = TvFocus::sceneRect(screen().item("rowCard0_0"));
    // The profile's list gains its strip in the head.
    state->toggleFav(Item{Kind::movie, 1, "Film 1a", {}, "7", "mkv", {}, "1"});
    ASSERT_TRUE(advanceUntil([&] { return list->property("topMargin").toReal() > before; }));
    screen().waitForFrame();
    EXPECT_EQ(TvFocus::sceneRect(screen().item("rowCard0_0")), card);
}

// The tab keeps its place under the detail screen: back there, the focused poster is where it
// was, wholly in view.
TEST_F(BrowseTabOnTvTest, backFromADetailScreenTheTabIsWhereItWas)
{
    setMovieInfo(4, {{"plot", "A plot."}});
    openFilms();
    focus("rowCard0_3");
    QQuickItem *list = screen().item("browseList");
    ASSERT_TRUE(waitFor([&] { return settledInView("rowCard0_3"); }));
    const qreal place = list->property("contentY").toReal();
    screen().click(Qt::Key_Select);
    ASSERT_TRUE(advanceUntil([this] { return shown("detailScreen"); }));
    ASSERT_TRUE(advanceUntil([this] { return textOf("detailPlot") == "A plot."; }));
    screen().click(Qt::Key_Back);
    ASSERT_TRUE(advanceUntil([this] { return !screen().find("detailScreen"); }));
    EXPECT_TRUE(screen().waitForFocus("rowCard0_3")) << screen().focusedName().toStdString();
    EXPECT_DOUBLE_EQ(list->property("contentY").toReal(), place);
    EXPECT_TRUE(inView("rowCard0_3"));
    saveScreenshot("movies_back_from_detail");
}

// A television starts on home at its top: the keys on the banner's "Watch", drawn whole, not on
// a banner scrolled out of sight while the shell's tabs come up.
TEST_F(BrowseTabOnTvTest, theShellStartsOnHomeAtItsTopWithTheKeysOnTheBannerInView)
{
    addPicturedFilmCategories(8, "8");
    AppState &app = startWatching(profile);
    AppScope::install(&app);
    ASSERT_TRUE(
        screen().loadScreen(QStringLiteral("screens/shell/Shell.qml"), {{"appState", QVariant::fromValue(&app)}}));
    ASSERT_TRUE(advanceUntil([this] { return screen().focusedName() == "heroWatch0" && shown("rowCard0_0"); }));
    QQuickItem *list = screen().item("browseList");
    ASSERT_TRUE(waitFor([&] { return !TvScroll::scrollingAround(screen().focused()); }));
    screen().waitForFrame();
    EXPECT_DOUBLE_EQ(list->property("contentY").toReal(), -list->property("topMargin").toReal());
    EXPECT_TRUE(inView("heroWatch0"));
}

// A tab opens at its top: the bar and the whole banner above the rows, on home and on the movies
// tab.
TEST_F(BrowseTabTest, aTabOpensAtItsTopWithTheBarAndTheBannerInView)
{
    addPicturedFilmCategories(3, "7");
    addCategory(Kind::series, "s1", "Drama", {series("Show", "8", picture("/show.png", Qt::darkRed))});
    const QRectF window(QPointF(), screen().window().size());
    for (const int kind : {-1, 1}) {
        openTab(kind);
        ASSERT_TRUE(loaded());
        ASSERT_TRUE(advanceUntil([this] { return shown("heroWatch0") && shown("rowCard0_0"); }));
        screen().waitForFrame();
        const QQuickItem *list = screen().item("browseList");
        EXPECT_DOUBLE_EQ(list->property("contentY").toReal(), -list->property("topMargin").toReal()) << kind;
        for (const char *name : {"browseSearch", "browseHero"})
            EXPECT_TRUE(window.contains(TvFocus::sceneRect(screen().item(name)))) << name << " on " << kind;
    }
}

// A tab under another page keeps its place while its head changes: the head's top stays where
// it was while some of the head shows, the rows stay while they fill the view.
TEST_F(BrowseTabTest, aTabShownAgainIsWhereItWasThoughItsHeadChangedMeanwhile)
{
    addMovieCategories(12);
    QQuickItem *tab = openTab(1);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(advanceUntil([this] { return shown("rowCard0_0"); }));
    screen().waitForFrame();
    QQuickItem *list = screen().item("browseList");
    const Item film{Kind::movie, 1, "Film 1a", {}, "7", "mkv", {}, "1"};
    for (const bool inTheHead : {true, false}) {
        const qreal before = list->property("topMargin").toReal();
        const qreal place = inTheHead ? 40 - before : 600;
        list->setProperty("contentY", place);
        tab->setVisible(false);
        // The profile's list gains or loses its strip in the head.
        state->toggleFav(film);
        ASSERT_TRUE(advanceUntil([&] { return list->property("topMargin").toReal() != before; }));
        tab->setVisible(true);
        screen().waitForFrame();
        const qreal grown = list->property("topMargin").toReal() - before;
        EXPECT_DOUBLE_EQ(list->property("contentY").toReal(), inTheHead ? place - grown : place) << inTheHead;
    }
}

TEST_F(BrowseTabTest, homeInterleavesTheKindsAndLoadsFarRowsOnlyAsTheyComeIntoView)
{
    addMovieCategories(12);
    addCategory(Kind::series, "s1", "Drama", {series("Show")});
    openTab();
    ASSERT_TRUE(loaded());
    const QStringList rows = headings();
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows.mid(0, 4),
              (QStringList{"Movies 1 · Movie", "Drama · Series", "Movies 2 · Movie", "Movies 3 · Movie"}));
    // The first row of each kind loads at once; the last ones wait below the fold.
    EXPECT_EQ(categoryRequests(Kind::movie, "1"), 1);
    EXPECT_EQ(categoryRequests(Kind::series, "s1"), 1);
    ASSERT_TRUE(advanceUntil([this] { return categoryRequests(Kind::movie, "2") == 1; }));
    EXPECT_EQ(categoryRequests(Kind::movie, "12"), 0);

    QQuickItem *list = screen().item("browseList");
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    ASSERT_TRUE(advanceUntil([this] { return categoryRequests(Kind::movie, "12") == 1; }));
    ASSERT_TRUE(advanceUntil([this] { return shown("rowCard12_0"); }));
    EXPECT_EQ(screen().item("rowCard12_0")->property("title").toString(), "Film 12a");
    // Each row loads once, also when it scrolls out and in again.
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    screen().waitForFrame();
    EXPECT_EQ(categoryRequests(Kind::movie, "12"), 1);
    EXPECT_EQ(categoryRequests(Kind::movie, "1"), 1);
}

TEST_F(BrowseTabTest, aTabShowsItsOwnKindWithChipsAndARowThatFailsToLoadGoes)
{
    addMovieCategories(2);
    addCategory(Kind::series, "s1", "Drama", {series("Show")});
    panel.script(QStringLiteral("get_vod_streams"), ScriptedReply{200, "not a list"});
    openTab(1);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(headings(), (QStringList{"Movies 1", "Movies 2"}));
    EXPECT_EQ(textOf("categoryChip1"), "Movies 2");
    EXPECT_EQ(textOf("browseTitle"), "tr:movies");
    // The first row's titles failed: the row is hidden, the next one shows.
    ASSERT_TRUE(advanceUntil([this] { return shown("rowCard1_0"); }));
    EXPECT_FALSE(shown("rowCard0_0"));
    EXPECT_FALSE(browse()
                     ->rows()
                     ->data(browse()->rows()->index(0), BrowseRowsModel::PostersRole)
                     .value<ItemListModel *>()
                     ->count());
}

TEST_F(BrowseTabTest, aLineWithoutTitlesSendsHomeToTheLiveTabAndEachTabSaysWhy)
{
    openTab();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(browse()->empty());
    EXPECT_EQ(state->tabRequest(), 1);
    EXPECT_TRUE(shown("browseEmpty"));
    EXPECT_EQ(textOf("browseEmptyText"), "tr:no_movies_line");
    state->clearTabRequest();
    clickOn("browseLive");
    EXPECT_EQ(state->tabRequest(), 1);

    screen().loadScreen(QStringLiteral("screens/browse/BrowseTab.qml"), {{"kind", 2}});
    ASSERT_TRUE(loaded());
    EXPECT_EQ(textOf("browseEmptyText"), "tr:no_series_line");
}

TEST_F(BrowseTabTest, continueWatchingAndMyListFollowTheProfilesData)
{
    addCategory(Kind::movie, "1", "Action", {movie("Alpha (2019)", "7.5"), movie("Beta")});
    addCategory(Kind::series, "s1", "Drama", {series("Show")});
    openTab();
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(shown("continueCard0"));
    EXPECT_FALSE(shown("myListCard0"));

    const Item alpha{Kind::movie, 1, "Alpha (2019)", {}, "7.5", "mkv", {}, "1"};
    state->noteWatch(alpha);
    state->savePosition(alpha.key(), 600, 3600);
    // Positions are saved without a notice; the next change of the state shows them.
    state->touch();
    ASSERT_TRUE(advanceUntil([this] { return shown("continueCard0"); }));
    QQuickItem *card = screen().item("continueCard0");
    EXPECT_EQ(card->property("title").toString(), "Alpha");
    EXPECT_EQ(card->property("badge").toString(), "50 min left");
    EXPECT_NEAR(card->property("progress").toDouble(), 600.0 / 3600, 1e-6);
    // The category row's poster shows the same progress.
    ASSERT_TRUE(advanceUntil([this] { return shown("rowCard0_0"); }));
    EXPECT_NEAR(screen().item("rowCard0_0")->property("progress").toDouble(), 600.0 / 3600, 1e-6);

    state->toggleFav(alpha);
    state->toggleFav(Item{Kind::live, 5, "Channel"});
    ASSERT_TRUE(advanceUntil([this] { return shown("myListCard0"); }));
    EXPECT_EQ(screen().item("myListCard0")->property("title").toString(), "Alpha");
    EXPECT_FALSE(screen().item("myListCard1"));
    state->toggleFav(alpha);
    ASSERT_TRUE(advanceUntil([this] { return !shown("myListCard0"); }));
}

TEST_F(BrowseTabTest, okOnAPosterOpensItsDetailScreen)
{
    addCategory(Kind::movie, "1", "Action", {movie("Alpha (2019)", "7.5"), movie("Beta")});
    setMovieInfo(2, {{"plot", "Beta's plot"}, {"genre", "Action"}});
    openTab(1);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(advanceUntil([this] { return shown("rowCard0_1"); }));
    focus("rowCard0_1");
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(advanceUntil([this] { return shown("detailScreen"); }));
    EXPECT_EQ(textOf("detailTitle"), "BETA");
    ASSERT_TRUE(advanceUntil([this] { return textOf("detailPlot") == "Beta's plot"; }));
}

TEST_F(BrowseTabTest, homeShowsThePopularChannelsLedByTheLiveTabsTileAndPlaysThemThroughTheGate)
{
    addMovieCategories(1);
    addChannels({"Show TV", "Kanal D", "ATV"});
    feature({}, {QJsonArray{"show tv"}, QJsonArray{"kanal d"}, QJsonArray{"atv"}});
    openTab();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(advanceUntil([this] { return shown("homeChannelTile2"); }));
    EXPECT_TRUE(shown("homeChannelTileAll"));

    focus("homeChannelTile0");
    screen().click(Qt::Key_Right);
    ASSERT_EQ(screen().focusedName(), "homeChannelTile1");
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(advanceUntil([this] { return player() && player()->engine(); }));
    EXPECT_EQ(player()->zapping()->title(), "Kanal D");
    EXPECT_TRUE(player()->hasList());
    EXPECT_TRUE(openedUrl().endsWith("/live/u/p/2.m3u8")) << openedUrl().toStdString();
    ASSERT_FALSE(state->recentLive().isEmpty());
    EXPECT_EQ(state->recentLive().first().id, 2);
    closePlayer();

    ASSERT_TRUE(advanceUntil([this] { return shown("homeChannelTile0"); }));
    focus("homeChannelTile0");
    screen().click(Qt::Key_Left);
    ASSERT_EQ(screen().focusedName(), "homeChannelTileAll");
    screen().click(Qt::Key_Return);
    EXPECT_EQ(state->tabRequest(), 1);
    state->clearTabRequest();
    clickOn("homeChannelsMore");
    EXPECT_EQ(state->tabRequest(), 1);
}

TEST_F(BrowseTabTest, theChannelStripStaysOutWithTheSwitchOffOnTabsAndWithoutPopularChannels)
{
    addMovieCategories(1);
    addChannels({"Show TV"});
    feature({}, QJsonArray{QJsonArray{"show tv"}});
    awaitTask(Settings::setChannelsRow(false));
    openTab();
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(browse()->channelsShown());
    EXPECT_FALSE(shown("homeChannelTileAll"));
    EXPECT_FALSE(browse()->channelsPending()); // nothing asked

    awaitTask(Settings::setChannelsRow(true));
    openTab(1);
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(browse()->channelsShown());

    feature({}, QJsonArray{QJsonArray{"no such channel"}});
    openTab();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(advanceUntil([this] { return !browse()->channelsPending(); }));
    EXPECT_FALSE(shown("homeChannelTileAll"));
}

TEST_F(BrowseTabTest, theSettingsButtonOpensTheSettingsScreenWhoseChannelSwitchTheStripFollows)
{
    addMovieCategories(1);
    addChannels({"Show TV"});
    feature({}, QJsonArray{QJsonArray{"show tv"}});
    openTab();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(advanceUntil([this] { return shown("homeChannelTile0"); }));
    clickOn("browseSettings");
    ASSERT_TRUE(advanceUntil([this] { return shown("settingsScreen"); }));
    clickOn("channelsRowRow");
    ASSERT_TRUE(advanceUntil([] { return !Settings::channelsRow(); }));
    clickOn("settingsBack");
    ASSERT_TRUE(advanceUntil([this] { return screen().item("settingsScreen") == nullptr; }));
    EXPECT_FALSE(shown("homeChannelTileAll"));
}

TEST_F(BrowseTabTest, pullingDownAsksTheSourceForFreshListsWhileTheIndicatorShows)
{
    addMovieCategories(1);
    openTab(1);
    ASSERT_TRUE(loaded());
    const int first = panel.count(QStringLiteral("get_vod_categories"));
    // Loading again is served by the source's cache.
    browse()->reload();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(panel.count(QStringLiteral("get_vod_categories")), first);

    browse()->refresh();
    EXPECT_TRUE(shown("browseRefreshing"));
    ASSERT_TRUE(advanceUntil([this] { return !browse()->refreshing(); }));
    EXPECT_FALSE(shown("browseRefreshing"));
    EXPECT_EQ(panel.count(QStringLiteral("get_vod_categories")), first + 1);
    EXPECT_EQ(headings(), QStringList{"Movies 1"});
}

} // namespace
