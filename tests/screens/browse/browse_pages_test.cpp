/*
 * Tests the pages the browse tab pushes, on a movie line of two categories set up before each
 * test. The helpers read the tab's state by object name, wait for its loading to end, list its row
 * headings in order, and click a control only once it has been drawn where the views placed it.
 * `open` looks up a pushed page's state object by name, so each test can check that a page opened
 * and that its back button closed it again.
 */
#include "browse_fixture.h"
#include "screens/browse/browse_tab_state.h"
#include "screens/category_editor/category_editor_state.h"
#include "screens/category_grid/category_grid_state.h"
#include "screens/search/search_screen_state.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::testing;

namespace {

// The screens the browse tab opens: the search, a category's grid and the category editor.
class BrowsePagesTest : public BrowseScreenTest
{
protected:
    void SetUp() override
    {
        BrowseScreenTest::SetUp();
        // Movie ids count from 1, so Heat, Alien and Up get ids 1, 2 and 3; Action becomes row 0
        // and chip 0, and Drama becomes row 1.
        addCategory(Kind::movie, "1", "Action", {movie("Heat"), movie("Alien")});
        addCategory(Kind::movie, "2", "Drama", {movie("Up")});
    }
    BrowseTabState *browse() const { return qobject_cast<BrowseTabState *>(screen().find("browseState")); }
    bool loaded()
    {
        // The state is null until the tab's QML has created it, so the check guards against that
        // before asking about loading.
        return advanceUntil([this] { return browse() && !browse()->loading(); });
    }
    QStringList headings() const
    {
        QStringList shown;
        // Dereferences browse() without a check, so callers must first have waited for it to
        // exist.
        BrowseRowsModel *rows = browse()->rows();
        for (int row = 0; row < rows->count(); ++row)
            shown << rows->data(rows->index(row), BrowseRowsModel::HeadingRole).toString();
        return shown;
    }
    // Once the frame shows where the views have placed it.
    void clickWhenDrawn(const char *objectName)
    {
        ASSERT_TRUE(waitFor([&] { return shown(QString::fromLatin1(objectName)); })) << objectName;
        screen().waitForFrame();
        clickOn(QString::fromLatin1(objectName));
    }
    template <typename Screen> Screen *open(const char *objectName) const
    {
        // Null when nothing has that name or the object is not a Screen; the tests rely on this to
        // see a page leave.
        return qobject_cast<Screen *>(screen().find(QString::fromLatin1(objectName)));
    }
};

TEST_F(BrowsePagesTest, theSearchButtonARowsAllButtonAndAChipOpenTheirScreens)
{
    openTab(1);
    ASSERT_TRUE(loaded());
    clickWhenDrawn("browseSearch");
    ASSERT_TRUE(waitFor([this] { return open<SearchScreenState>("searchState") != nullptr; }));
    clickWhenDrawn("searchBack");
    ASSERT_TRUE(waitFor([this] { return open<SearchScreenState>("searchState") == nullptr; }));

    // Row 1 is Drama, so its "all" button opens the grid for category "2" with Drama's single
    // poster.
    ASSERT_TRUE(advanceUntil([this] { return shown("rowAll1"); }));
    clickWhenDrawn("rowAll1");
    ASSERT_TRUE(advanceUntil([this] { return shown("posterCard0"); }));
    EXPECT_EQ(textOf("categoryGridTitle"), "Drama");
    EXPECT_EQ(open<CategoryGridState>("categoryGridState")->categoryId(), "2");
    clickWhenDrawn("categoryGridBack");
    ASSERT_TRUE(waitFor([this] { return open<CategoryGridState>("categoryGridState") == nullptr; }));

    // Chip 0 is Action; waiting for posterCard1 makes sure both of its titles are in the grid.
    clickWhenDrawn("categoryChip0");
    ASSERT_TRUE(advanceUntil([this] { return shown("posterCard1"); }));
    EXPECT_EQ(textOf("categoryGridTitle"), "Action");
}

TEST_F(BrowsePagesTest, aCategoryHiddenInTheEditorLeavesTheTabsRowsAndChipsWhenItCloses)
{
    openTab(1);
    ASSERT_TRUE(loaded());
    ASSERT_EQ(headings(), (QStringList{"Action", "Drama"}));
    clickWhenDrawn("browseEditCategories");
    CategoryEditorState *editor = nullptr;
    ASSERT_TRUE(advanceUntil([&] {
        editor = open<CategoryEditorState>("categoryEditorState");
        // The editor is ready only once it exists, has finished loading and has drawn its first
        // switch.
        return editor && !editor->loading() && shown("categorySwitch0");
    }));
    EXPECT_EQ(editor->shownKind(), int(Kind::movie));
    // Switch 0 is the first movie category, Action with id "1"; turning it off records the id in
    // the state's hidden movie categories.
    clickWhenDrawn("categorySwitch0");
    ASSERT_TRUE(waitFor([this] { return state->hiddenCats(Kind::movie).contains("1"); }));
    clickWhenDrawn("categoryEditorBack");
    // Once the editor closes, the tab rebuilds its rows and chips without Action, so Drama moves
    // to row 0 and chip 0.
    ASSERT_TRUE(advanceUntil([this] { return headings() == QStringList{"Drama"}; }));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(textOf("categoryChip0"), "Drama");
    EXPECT_FALSE(screen().find("categoryChip1"));
}

} // namespace
