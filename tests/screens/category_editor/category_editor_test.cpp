/*
 * Tests the category editor over a fake panel with two live, three movie and one series category
 * of one title each. openEditor opens the editor from the home page in a coroutine that sets a
 * shared flag once the editor closes, which lets a test check that the opening tab learns of it.
 * The tests switch categories off and on and check the hidden sets in AppState, the visible lists,
 * the count text, how often the panel was asked, a failing list and the player's category list. On
 * television they also check which chip takes the focus and that OK switches a category.
 */
#include "catalog_line_fixture.h"
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "fake_engine.h"
#include "screens/category_editor/category_editor_state.h"
#include "screens/player/player_gate.h"
#include "screens/player/player_screen_state.h"
#include "settings/translator.h"
#include "state/app_state.h"
#include "support/async.h"

#include <QQuickItem>
#include <QTest>

namespace zelto::testing {
namespace {

class CategoryEditorTest : public CatalogLineTest
{
protected:
    explicit CategoryEditorTest(bool tv = false) : CatalogLineTest(tv) {}

    void SetUp() override
    {
        CatalogLineTest::SetUp();
        addCategory(Kind::live, "l1", "News", {"Haber"});
        addCategory(Kind::live, "l2", "Sports", {"Spor"});
        addCategory(Kind::movie, "m1", "Action", {"Heat"});
        addCategory(Kind::movie, "m2", "Drama", {"Up"});
        addCategory(Kind::movie, "m3", "Comedy", {"Big"});
        addCategory(Kind::series, "s1", "Crime", {"Narcos"});
    }
    // The editor opened as a tab opens it; done once it has closed.
    void openEditor(Kind kind)
    {
        I18nTranslator::install(&screen().engine());
        screen().engine().retranslate();
        // A fresh flag for each opening; the coroutine holds its own copy of the shared_ptr, so it
        // can still set the flag after this member is replaced.
        m_closed = std::make_shared<bool>(false);
        // The lambda captures nothing and takes its arguments by value, because a coroutine's
        // parameters are copied into its frame while a temporary lambda's captures would be gone
        // after the first suspension.
        fireAndForget([](QObject *from, Kind shown, std::shared_ptr<bool> closed) -> QCoro::Task<void> {
            co_await CategoryEditorState::open(from, shown);
            *closed = true;
        }(home(), kind, m_closed));
        // This waits only for the editor's state object to exist, not for its list to load.
        ASSERT_TRUE(waitFor([this] { return editorState() != nullptr; }, bound));
    }
    CategoryEditorState *editorState() const
    {
        return qobject_cast<CategoryEditorState *>(screen().find(QStringLiteral("categoryEditorState")));
    }
    bool listed(int total) const
    {
        // True only once loading has ended and the editor lists exactly total categories.
        return editorState() && !editorState()->loading() && editorState()->total() == total;
    }
    // False until an editor has been opened by openEditor.
    bool closed() const { return m_closed && *m_closed; }
    QStringList visibleIds(Kind kind)
    {
        // Asks the state which categories of the kind are still visible, in its order, and keeps
        // only their ids.
        const QList<Category> visible = awaitTask(state->visibleCats(kind));
        QStringList ids;
        for (const Category &category : visible)
            ids.append(category.id);
        return ids;
    }

private:
    std::shared_ptr<bool> m_closed;
};

TEST_F(CategoryEditorTest, HidesACategoryOfEachKindAndTheListsLeaveItOut)
{
    AppState &app = enter();
    openEditor(Kind::movie);
    // The fixture gives movies three categories, and categorySwitch2 is the third row.
    ASSERT_TRUE(waitFor([this] { return listed(3) && shown("categorySwitch2"); }, bound));
    EXPECT_TRUE(screen().item("categoryEditorChipMovies")->property("checked").toBool());
    EXPECT_EQ(textOf("categoryEditorCount"), "3/3 categories shown");
    EXPECT_FALSE(shown("categoryEditorShowAll"));

    struct Case {
        Kind kind;
        const char *chip;
        const char *switchName;
        QString hiddenId;
        QStringList visible;
    };
    // switchName is the row of hiddenId, counted from 0: m2 is the second movie row, while l1 and
    // s1 are each the first row of their kind.
    const Case cases[] = {
        {Kind::movie, "categoryEditorChipMovies", "categorySwitch1", "m2", {"m1", "m3"}},
        {Kind::live, "categoryEditorChipLive", "categorySwitch0", "l1", {"l2"}},
        {Kind::series, "categoryEditorChipSeries", "categorySwitch0", "s1", {}},
    };
    for (const Case &each : cases) {
        clickOn(each.chip);
        ASSERT_TRUE(
            waitFor([&] { return editorState()->shownKind() == int(each.kind) && !editorState()->loading(); }, bound));
        ASSERT_TRUE(waitFor([&] { return shown(each.switchName); }, eventBoundMs));
        clickOn(each.switchName);
        ASSERT_TRUE(waitFor([&] { return app.hiddenCats(each.kind).contains(each.hiddenId); }, eventBoundMs));
        EXPECT_FALSE(screen().item(each.switchName)->property("checked").toBool());
        EXPECT_TRUE(shown("categoryEditorShowAll"));
        // What the browse rows and chips, the live tab and the player's category list show.
        EXPECT_EQ(visibleIds(each.kind), each.visible);
    }
    // The chip last chosen is the series one, whose only category is now hidden, so 0 of 1.
    EXPECT_EQ(textOf("categoryEditorCount"), "0/1 categories shown");

    // Each kind's list was asked for once, however often its chip was chosen.
    clickOn("categoryEditorChipMovies");
    ASSERT_TRUE(waitFor([this] { return listed(3); }, eventBoundMs));
    EXPECT_EQ(textOf("categoryEditorCount"), "2/3 categories shown");
    // Coming back to movies did not ask the panel again, so every kind's categories were fetched
    // exactly once.
    EXPECT_EQ(panelRequests("get_vod_categories"), 1);
    EXPECT_EQ(panelRequests("get_series_categories"), 1);
    EXPECT_EQ(panelRequests("get_live_categories"), 1);

    // Switched on again, and the tab that opened the editor learns that it closed.
    clickOn("categorySwitch1");
    ASSERT_TRUE(waitFor([&] { return app.hiddenCats(Kind::movie).isEmpty(); }, eventBoundMs));
    EXPECT_TRUE(screen().item("categorySwitch1")->property("checked").toBool());
    clickOn("categoryEditorBack");
    // Closing the editor ends the open task, which sets the flag that openEditor handed to it.
    EXPECT_TRUE(waitFor([this] { return closed(); }, bound));
}

TEST_F(CategoryEditorTest, ShowAllIsOfferedForAHiddenCategoryTheSourceNoLongerLists)
{
    AppState &app = enter();
    // The panel never lists "gone", so its hidden entry has no row in the editor.
    app.setCatHidden(Kind::movie, "gone", true);
    app.setCatHidden(Kind::movie, "m1", true);
    app.setCatHidden(Kind::movie, "m3", true);
    openEditor(Kind::movie);
    ASSERT_TRUE(waitFor([this] { return listed(3) && shown("categoryEditorShowAll"); }, bound));
    EXPECT_EQ(textOf("categoryEditorCount"), "1/3 categories shown");
    // Row 0 is m1, hidden and drawn grey; row 1 is m2, still shown and drawn white.
    EXPECT_EQ(screen().item("categoryTitle0")->property("color").value<QColor>(), QColor("#9AA0AC"));
    EXPECT_EQ(screen().item("categoryTitle1")->property("color").value<QColor>(), QColor("white"));

    clickOn("categoryEditorShowAll");
    ASSERT_TRUE(waitFor([this] { return textOf("categoryEditorCount") == "3/3 categories shown"; }, eventBoundMs));
    // Only the listed ones change: the stale id stays, and with it the button, which now
    // changes nothing.
    EXPECT_EQ(app.hiddenCats(Kind::movie), QSet<QString>{"gone"});
    EXPECT_TRUE(shown("categoryEditorShowAll"));
    clickOn("categoryEditorShowAll");
    EXPECT_EQ(app.hiddenCats(Kind::movie), QSet<QString>{"gone"});
}

TEST_F(CategoryEditorTest, AFailingListShowsNoResults)
{
    // Two 500 replies are scripted, so a second request for the series list fails as well.
    panel.script("get_series_categories", ScriptedReply::json("{}", 500));
    panel.script("get_series_categories", ScriptedReply::json("{}", 500));
    enter();
    openEditor(Kind::series);
    // advanceUntil moves fake time on while it waits, which waitFor does not do.
    ASSERT_TRUE(advanceUntil([this] { return !editorState()->loading(); }));
    EXPECT_TRUE(shown("categoryEditorNoResults"));
    EXPECT_FALSE(shown("categoryEditorRows"));
}

TEST_F(CategoryEditorTest, ACategoryHiddenHereLeavesThePlayersCategoryList)
{
    AppState &app = enter();
    openEditor(Kind::live);
    ASSERT_TRUE(waitFor([this] { return listed(2) && shown("categorySwitch0"); }, bound));
    clickOn("categorySwitch0");
    ASSERT_TRUE(waitFor([&] { return app.hiddenCats(Kind::live).contains("l1"); }, eventBoundMs));
    clickOn("categoryEditorBack");
    ASSERT_TRUE(waitFor([this] { return closed(); }, bound));

    // Hiding l1 does not drop channels from the catalog: both still come back.
    const QList<Item> channels = awaitTask(app.catalog()->allLive());
    ASSERT_EQ(channels.size(), 2);
    // The player opens on the second channel, Spor, with both channels listed and urlOf giving
    // each channel its live URL.
    PlayerGate::Builder builder = [channels, source = app.catalog()] {
        PlayerScreen screen;
        screen.title = channels.at(1).name;
        screen.url = source->liveUrl(channels.at(1).id);
        screen.live = true;
        screen.channels = channels;
        screen.index = 1;
        screen.urlOf = [source](const Item &channel) { return source->liveUrl(channel.id); };
        return screen;
    };
    fireAndForget(PlayerGate::open(home(), std::move(builder)));
    ASSERT_TRUE(advanceUntil([this] { return player() && !openedUrl().isEmpty(); }));
    auto *engine = qobject_cast<FakeEngine *>(player()->engine());
    ASSERT_TRUE(engine);
    // Once the fake engine plays, the first Left below opens the channel list and the second one
    // the category list.
    engine->startPlaying(1'000, 0);
    screen().click(Qt::Key_Left);
    ASSERT_TRUE(waitFor([this] { return shown("channelList"); }, bound));
    screen().click(Qt::Key_Left);
    ASSERT_TRUE(waitFor(
        [this] { return shown("categoryList") && !screen().find("categoryModel")->property("loading").toBool(); },
        bound));
    // All channels, then the one category still shown.
    ASSERT_TRUE(waitFor([this] { return screen().item("category1") != nullptr; }, eventBoundMs));
    // Row 0 is all channels and row 1 is Sports; no third row exists, because News (l1) is hidden.
    EXPECT_EQ(screen().item("category1")->property("title").toString(), "Sports");
    EXPECT_EQ(screen().item("category2"), nullptr);
}

class CategoryEditorTvTest : public CategoryEditorTest
{
protected:
    CategoryEditorTvTest() : CategoryEditorTest(true) {}
};

TEST_F(CategoryEditorTvTest, TheChosenKindsChipTakesTheFocusAndOkSwitchesACategory)
{
    AppState &app = enter();
    openEditor(Kind::series);
    // On television the chip of the kind the editor was opened on takes the focus.
    ASSERT_TRUE(screen().waitForFocus(QStringLiteral("categoryEditorChipSeries"), bound));
    ASSERT_TRUE(waitFor([this] { return listed(1) && shown("categorySwitch0"); }, bound));
    // Return on the focused switch toggles it, as a click does.
    screen().item(QStringLiteral("categorySwitch0"))->forceActiveFocus();
    screen().click(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return app.hiddenCats(Kind::series).contains("s1"); }, eventBoundMs));
}

} // namespace
} // namespace zelto::testing
