/*
 * Tests the folding of names, the word matching of the search index and the search screen over a
 * catalog line fixture with a fake service and panel. The index tests build a SearchIndex directly
 * from lists of SearchNames. The screen tests fill categories in SetUp and may hold the panel's
 * movie categories so that indexing stays under way. They type queries into the field, skip the
 * debounce with the fake clock and read the results from the state's model. They check when the
 * service is asked, how hits are ordered and where a click on a hit leads.
 */
#include "catalog_line_fixture.h"
#include "common/wait_for.h"
#include "screens/player/player_screen_state.h"
#include "screens/search/search_index.h"
#include "screens/search/search_screen_state.h"
#include "state/app_state.h"
#include "support/async.h"
#include "ui/tv/tv_focus.h"

#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

namespace zelto::testing {
namespace {

// Builds an Item with only its kind, id and name set; every other field keeps its default.
Item titled(Kind kind, qint64 id, const QString &name)
{
    Item item;
    item.kind = kind;
    item.id = id;
    item.name = name;
    return item;
}

QStringList namesOf(const QList<Item> &items)
{
    QStringList names;
    for (const Item &item : items)
        names.append(item.name);
    return names;
}

TEST(SearchFold, FoldsTurkishLettersAndCaseAlike)
{
    // Each pair is an input and its expected fold: Turkish letters lose their marks, both the
    // dotted and the dotless i become a plain i, a combining dot after an i is dropped, and the
    // empty string folds to empty.
    const std::pair<QString, QString> cases[] = {
        {"Şeker Ğ Ü Ö Ç", "seker g u o c"},
        {"ışık", "isik"},
        {"ISTANBUL", "istanbul"},
        {"İstanbul", "istanbul"},
        {"i\u0307ki", "iki"},
        {"Çağrı Öztürk", "cagri ozturk"},
        {"MiXeD", "mixed"},
        {"", ""},
    };
    for (const auto &[text, folded] : cases)
        EXPECT_EQ(SearchNames::fold(text), folded) << text.toStdString();
}

TEST(SearchIndexMatch, FindsEveryWordInAnyOrderWithTitlesStartingWithTheFirstWordFirst)
{
    SearchIndex index;
    // The first list holds movie 1 twice with the same title, and the second list reuses id 1 for
    // a series, so the expected results below show "The Dark Knight" once while the series "Dark"
    // is still found.
    index.append(std::make_shared<const SearchNames>(
        QList<Item>{titled(Kind::movie, 1, "The Dark Knight"), titled(Kind::movie, 2, "Knight Rider"),
                    titled(Kind::movie, 1, "The Dark Knight"), titled(Kind::movie, 3, "Dark City"),
                    titled(Kind::movie, 4, "Şahin Kuş")}));
    index.append(std::make_shared<const SearchNames>(
        QList<Item>{titled(Kind::series, 1, "Dark"), titled(Kind::series, 5, "Knightfall Dark")}));

    struct Case {
        QString query;
        QStringList names;
    };
    // One-letter queries match nothing, even with spaces around them, while two letters are
    // enough. Matching is by substring after folding, on both sides. Titles with a word starting
    // with the query's first word come first ("Dark City", "Dark" before "The Dark Knight").
    // Within each group the order of appending holds, so movies come before series.
    const Case cases[] = {
        {"d", {}},
        {" k ", {}},
        {"da", {"Dark City", "Dark", "The Dark Knight", "Knightfall Dark"}},
        {"knight dark", {"Knightfall Dark", "The Dark Knight"}},
        {"DARK   knight", {"The Dark Knight", "Knightfall Dark"}},
        {"SAHIN kus", {"Şahin Kuş"}},
        {"şahin", {"Şahin Kuş"}},
        {"nothing", {}},
    };
    for (const Case &each : cases)
        EXPECT_EQ(namesOf(index.match(each.query, 150)), each.names) << each.query.toStdString();
    // The second argument caps the count: with 2, only the first two of the four hits for "da"
    // remain.
    EXPECT_EQ(namesOf(index.match("da", 2)), (QStringList{"Dark City", "Dark"}));
}

class SearchScreenTest : public CatalogLineTest
{
protected:
    void SetUp() override
    {
        CatalogLineTest::SetUp();
        addCategory(Kind::movie, "m1", "Action", {"The Matrix", "Heat", "Matrix Reloaded"});
        addCategory(Kind::movie, "m2", "Classics", {});
        // A movie in a category the source does not list, and below it a single service title: the
        // tests expect the first never to be found and the second only while indexing.
        addUnlisted(Kind::movie, "gone", "Matrix Hidden");
        addCategory(Kind::series, "s1", "Crime", {"Narcos"});
        addCategory(Kind::live, "l1", "News", {"Matrix News 24"});
        service.addSearchItem({{"id", 501}, {"name", "Matrix Online"}, {"kind", "movie"}});
    }
    void openSearch()
    {
        // open is fired without being awaited, so the wait for the state object marks the screen
        // as ready.
        fireAndForget(SearchScreenState::open(home()));
        ASSERT_TRUE(waitFor([this] { return search() != nullptr; }, bound));
    }
    SearchScreenState *search() const
    {
        return qobject_cast<SearchScreenState *>(screen().find(QStringLiteral("searchState")));
    }
    // Types as the viewer does and lets the pause pass.
    void typeQuery(const QString &text)
    {
        QQuickItem *field = screen().item(QStringLiteral("searchField"));
        ASSERT_TRUE(field);
        field->setProperty("text", text);
        clock.advance(SearchScreenState::debounceMs);
        // The state keeps the trimmed text, so typing "matrix " yields the query "matrix".
        ASSERT_EQ(search()->query(), text.trimmed());
    }
    QStringList shownNames() const
    {
        QStringList names;
        const ItemListModel *results = search()->results();
        for (int row = 0; row < results->count(); ++row)
            names.append(results->rowAt(row).item.name);
        return names;
    }
    // Holds the panel's movie categories until release(), so the index stays in the making.
    void holdMovies()
    {
        ScriptedReply held = ScriptedReply::json(
            QJsonDocument(QJsonArray{QJsonObject{{"category_id", "m1"}, {"category_name", "Action"}}}).toJson());
        // With holdAfter at 0 the movie categories stay pending, and the screen keeps indexing
        // until panel.server().releaseHeld().
        held.holdAfter = 0;
        panel.script("get_vod_categories", held);
    }
};

TEST_F(SearchScreenTest, ShowsTheServicesTitlesWhileIndexingAndLocalOnesAfterwards)
{
    holdMovies();
    enter();
    openSearch();
    EXPECT_TRUE(search()->indexing());
    EXPECT_TRUE(shown("searchIndexing"));
    ASSERT_TRUE(waitFor([this] { return panel.server().heldCount() == 1; }, bound));

    // A one-letter query shows no empty notice and sends nothing to the service.
    typeQuery("m");
    EXPECT_FALSE(search()->searching());
    EXPECT_FALSE(shown("searchEmpty"));
    EXPECT_EQ(requests("/webtv/search"), 0);

    // While indexing, a longer query goes to the service, whose one hit is shown under the
    // category "__hero".
    typeQuery("matrix ");
    ASSERT_TRUE(waitFor([this] { return shownNames() == QStringList{"Matrix Online"}; }, bound));
    EXPECT_EQ(search()->results()->rowAt(0).item.category, "__hero");
    EXPECT_TRUE(shown("posterCard0"));

    // A new query starts without the last one's service titles.
    ScriptedReply pending = ScriptedReply::json(R"({"ok":true,"items":[]})");
    // The reply is held, so the check below sees the request still pending: the list is already
    // empty and the empty box shows "…" rather than a no-results text.
    pending.holdAfter = 0;
    service.enqueue("GET", "/webtv/search", pending);
    typeQuery("matrix o");
    ASSERT_TRUE(waitFor([this] { return service.heldCount() == 1; }, bound));
    EXPECT_TRUE(shownNames().isEmpty());
    EXPECT_EQ(textOf("searchEmpty"), "…");
    service.releaseHeld();

    panel.server().releaseHeld();
    ASSERT_TRUE(waitFor([this] { return !search()->indexing(); }, bound));
    EXPECT_FALSE(shown("searchIndexing"));
    typeQuery("matrix");
    // Movies first, then channels; a title that starts with the word before one that holds it;
    // a title of a category the source does not list is not found.
    EXPECT_EQ(shownNames(), (QStringList{"Matrix Reloaded", "Matrix News 24", "The Matrix"}));

    // Once indexing is over the service is no longer asked.
    const int asked = requests("/webtv/search");
    typeQuery("online");
    EXPECT_TRUE(shownNames().isEmpty());
    EXPECT_EQ(textOf("searchEmpty"), "tr:no_results");
    // Lets pending work run before the count is compared, so a late request would still be
    // counted.
    settle();
    EXPECT_EQ(requests("/webtv/search"), asked);
}

TEST_F(SearchScreenTest, AChildrensProfileNeverAsksTheService)
{
    holdMovies();
    // A kids profile: even while indexing, the service gets no request and the list stays empty.
    profile = addProfile(QStringLiteral("Can"), {{"kids", true}});
    enter();
    openSearch();
    ASSERT_TRUE(waitFor([this] { return panel.server().heldCount() == 1; }, bound));
    typeQuery("matrix");
    EXPECT_TRUE(shownNames().isEmpty());
    // A search would have started at once; it would be over once the index is.
    panel.server().releaseHeld();
    ASSERT_TRUE(waitFor([this] { return !search()->indexing(); }, bound));
    settle();
    EXPECT_EQ(requests("/webtv/search"), 0);
}

TEST_F(SearchScreenTest, AMovieHitOpensItsDetailScreenAndAServiceHitTheSourcesTitle)
{
    holdMovies();
    enter();
    openSearch();
    ASSERT_TRUE(waitFor([this] { return panel.server().heldCount() == 1; }, bound));
    // Only the service's "Matrix Online" matches, so the first card is a service hit; its detail
    // screen shows the title in capitals.
    typeQuery("online");
    ASSERT_TRUE(waitFor([this] { return shown("posterCard0"); }, bound));
    clickOn("posterCard0");
    ASSERT_TRUE(waitFor([this] { return shown("detailScreen"); }, bound));
    EXPECT_EQ(textOf("detailTitle"), "MATRIX ONLINE");
    clickOn("detailBack");
    ASSERT_TRUE(waitFor([this] { return !shown("detailScreen"); }, bound));

    panel.server().releaseHeld();
    ASSERT_TRUE(waitFor([this] { return !search()->indexing(); }, bound));
    // After indexing, "heat" finds the local movie of that name.
    typeQuery("heat");
    ASSERT_TRUE(waitFor([this] { return shown("posterCard0"); }, bound));
    clickOn("posterCard0");
    ASSERT_TRUE(waitFor([this] { return shown("detailScreen"); }, bound));
    EXPECT_EQ(textOf("detailTitle"), "HEAT");
}

// Down from the field enters the results at the first one, and a focused card, which grows,
// shows whole under the bar.
TEST_F(SearchScreenTest, DownFromTheFieldFocusesTheFirstResultWhole)
{
    enter();
    openSearch();
    ASSERT_TRUE(screen().waitForFocus("searchField"));
    ASSERT_TRUE(waitFor([this] { return !search()->indexing(); }, bound));
    // "at" is found inside four listed titles (The Matrix, Heat, Matrix Reloaded, Matrix News 24);
    // the unlisted "Matrix Hidden" is left out.
    typeQuery("at");
    ASSERT_EQ(shownNames().size(), 4);
    ASSERT_TRUE(waitFor([this] { return shown("posterCard3"); }, bound));
    screen().click(Qt::Key_Down);
    // Down lands on the first card, whatever lies nearest below the field.
    EXPECT_EQ(screen().focusedName(), "posterCard0");
    // Its ring and glow included.
    EXPECT_EQ(screen().focusFaultAtRest().toStdString(), "");
    saveScreenshot("search_first_result_focused");
}

TEST_F(SearchScreenTest, ALiveHitStartsTheChannelThroughTheGateWithoutAList)
{
    AppState &app = enter();
    openSearch();
    ASSERT_TRUE(waitFor([this] { return !search()->indexing(); }, bound));
    typeQuery("news");
    ASSERT_EQ(shownNames(), QStringList{"Matrix News 24"});
    ASSERT_TRUE(waitFor([this] { return shown("posterCard0"); }, bound));
    clickOn("posterCard0");
    // A live hit hands the stream address straight to the player: no channel list is set, and
    // nothing is added to the recent channels.
    ASSERT_TRUE(advanceUntil([this] { return !openedUrl().isEmpty(); }));
    EXPECT_EQ(openedUrl(), panel.address() + "/live/u/p/1.m3u8");
    EXPECT_EQ(player()->zapping()->title(), "Matrix News 24");
    EXPECT_FALSE(player()->property("hasList").toBool());
    EXPECT_TRUE(app.recentLive().isEmpty());
}

} // namespace
} // namespace zelto::testing
