#include "catalog_line_fixture.h"
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "screens/category_grid/category_grid_state.h"
#include "support/async.h"

#include <QQuickItem>
#include <QTest>

namespace zelto::testing {
namespace {

class CategoryGridTest : public CatalogLineTest
{
protected:
    explicit CategoryGridTest(bool tv = false) : CatalogLineTest(tv) {}

    void openGrid(Kind kind, const Category &category)
    {
        fireAndForget(CategoryGridState::open(home(), kind, category));
        ASSERT_TRUE(waitFor([this] { return gridState() != nullptr; }, bound));
    }
    CategoryGridState *gridState() const
    {
        return qobject_cast<CategoryGridState *>(screen().find(QStringLiteral("categoryGridState")));
    }
    bool loaded() const { return gridState() && !gridState()->loading(); }
    int shownCount() const { return gridState()->titles()->count(); }
    QString shownTitle(int row) const
    {
        const ItemListModel *titles = gridState()->titles();
        return titles->data(titles->index(row), ItemListModel::TitleRole).toString();
    }
    // A category of count films, opened in the grid, with its number of columns.
    int openFilms(int count)
    {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(QStringLiteral("Film %1").arg(i));
        addCategory(Kind::movie, "1", "Action", names);
        enter();
        openGrid(Kind::movie, {"1", "Action"});
        EXPECT_TRUE(waitFor([this] { return shown("posterCard0"); }, bound));
        return screen().item(QStringLiteral("categoryGridPosters"))->property("columns").toInt();
    }
    static QString card(int index) { return QStringLiteral("posterCard%1").arg(index); }
    // Holds key down for a press and repeats, as the keyboard's auto-repeat sends them, faster
    // than the grid scrolls when frames do not run in between.
    void hold(int key, int repeats, bool framesBetween)
    {
        screen().press(key);
        for (int i = 0; i < repeats; ++i) {
            if (framesBetween)
                QCoreApplication::processEvents();
            screen().repeat(key);
        }
        screen().release(key);
    }
    // A held Down and Up in each column keep it, there and back, faster than the scroll or
    // with frames between the keys.
    void expectHeldArrowsKeepTheirColumn()
    {
        const int columns = openFilms(400);
        ASSERT_GT(columns, 2);
        const int rows = 20;
        for (const bool framesBetween : {false, true}) {
            for (const int column : {0, columns / 2, columns - 1}) {
                ASSERT_TRUE(screen().item(card(column))) << column << " " << framesBetween;
                screen().item(card(column))->forceActiveFocus();
                hold(Qt::Key_Down, rows - 1, framesBetween);
                EXPECT_EQ(screen().focusedName(), card(column + rows * columns)) << column << " " << framesBetween;
                hold(Qt::Key_Up, rows - 1, framesBetween);
                EXPECT_EQ(screen().focusedName(), card(column)) << column << " " << framesBetween;
            }
        }
    }
    // A held Down runs to the end of a long grid whose last row is shorter: in a column that
    // the last row has, to its card there; past the last row's end, to the last card. Held
    // faster than the grid makes its rows, it never stops short of them.
    void expectAHeldDownToReachTheLastRow()
    {
        const int count = 403;
        const int columns = openFilms(count);
        ASSERT_GT(count % columns, 0);
        ASSERT_LT(count % columns, columns - 1);
        const int lastRow = (count - 1) / columns * columns;
        screen().item(card(0))->forceActiveFocus();
        hold(Qt::Key_Down, count / columns + 5, false);
        EXPECT_EQ(screen().focusedName(), card(lastRow));
        hold(Qt::Key_Up, lastRow / columns - 1, false);
        ASSERT_EQ(screen().focusedName(), card(0));
        for (int column = 1; column < columns; ++column)
            screen().click(Qt::Key_Right);
        hold(Qt::Key_Down, count / columns + 5, false);
        EXPECT_EQ(screen().focusedName(), card(count - 1));
    }
    void filter(const QString &text)
    {
        QQuickItem *field = screen().item(QStringLiteral("categoryGridFilter"));
        ASSERT_TRUE(field);
        field->setProperty("text", text);
    }
};

TEST_F(CategoryGridTest, ShowsTheWholeCategoryAndFiltersItOverCleanedNames)
{
    addCategory(Kind::movie, "1", "Action", {"[TR] The Matrix (1999)", "Matrix Reloaded", "Heat", "Alien"});
    addCategory(Kind::movie, "2", "Drama", {"Matrix Elsewhere"});
    enter();
    openGrid(Kind::movie, {"1", "Action"});
    ASSERT_TRUE(waitFor([this] { return loaded(); }, bound));
    EXPECT_EQ(textOf("categoryGridTitle"), "Action");
    EXPECT_EQ(panelRequests("get_vod_streams", "1"), 1);
    ASSERT_EQ(shownCount(), 4);
    EXPECT_EQ(shownTitle(0), "The Matrix");
    ASSERT_TRUE(waitFor([this] { return shown("posterCard3"); }, eventBoundMs));

    struct Case {
        QString text;
        QStringList titles;
    };
    const Case cases[] = {
        {"  MATRIX ", {"The Matrix", "Matrix Reloaded"}},
        {"   ", {"The Matrix", "Matrix Reloaded", "Heat", "Alien"}},
        {"a", {"The Matrix", "Matrix Reloaded", "Heat", "Alien"}},
        // The tag and the year that the cleaning removes are never found.
        {"[tr]", {}},
        {"1999", {}},
    };
    for (const Case &each : cases) {
        filter(each.text);
        QStringList titles;
        for (int row = 0; row < shownCount(); ++row)
            titles.append(shownTitle(row));
        EXPECT_EQ(titles, each.titles) << each.text.toStdString();
        EXPECT_EQ(shown("categoryGridNoResults"), each.titles.isEmpty()) << each.text.toStdString();
        EXPECT_EQ(shown("categoryGridPosters"), !each.titles.isEmpty()) << each.text.toStdString();
    }
}

TEST_F(CategoryGridTest, AFailedCategoryOffersARetryThatLoadsIt)
{
    addCategory(Kind::series, "7", "Crime", {"Narcos"});
    panel.script("get_series", ScriptedReply::json("{}", 500));
    panel.script("get_series", ScriptedReply::json("{}", 500));
    enter();
    openGrid(Kind::series, {"7", "Crime"});
    ASSERT_TRUE(advanceUntil([this] { return shown("categoryGridError"); }));
    EXPECT_FALSE(shown("categoryGridFilter"));
    EXPECT_FALSE(shown("categoryGridLoading"));

    clickOn("errorRetry");
    ASSERT_TRUE(waitFor([this] { return shown("posterCard0"); }, bound));
    EXPECT_FALSE(shown("categoryGridError"));
    EXPECT_EQ(shownTitle(0), "Narcos");
}

TEST_F(CategoryGridTest, AnEmptyCategoryShowsTheFilterAndNoResults)
{
    addCategory(Kind::movie, "3", "Empty", {});
    enter();
    openGrid(Kind::movie, {"3", "Empty"});
    ASSERT_TRUE(waitFor([this] { return loaded(); }, bound));
    EXPECT_TRUE(shown("categoryGridFilter"));
    EXPECT_TRUE(shown("categoryGridNoResults"));
}

TEST_F(CategoryGridTest, ACardOpensTheTitlesDetailScreen)
{
    addCategory(Kind::movie, "1", "Action", {"Heat (1995)", "Alien"});
    enter();
    openGrid(Kind::movie, {"1", "Action"});
    ASSERT_TRUE(waitFor([this] { return shown("posterCard1"); }, bound));
    clickOn("posterCard0");
    ASSERT_TRUE(waitFor([this] { return shown("detailScreen"); }, bound));
    EXPECT_EQ(textOf("detailTitle"), "HEAT");
}

TEST_F(CategoryGridTest, AHeldArrowKeepsItsColumn)
{
    expectHeldArrowsKeepTheirColumn();
}

TEST_F(CategoryGridTest, AHeldDownReachesTheLastRow)
{
    expectAHeldDownToReachTheLastRow();
}

// The last row is shorter: Right from its last card stays there, and Down into it from a column
// past its end takes its last card.
TEST_F(CategoryGridTest, TheShortLastRowKeepsTheKeysOnItsLine)
{
    const int columns = openFilms(20);
    ASSERT_GT(20 % columns, 0);
    ASSERT_LT(20 % columns, columns - 1);
    const int lastRow = 19 / columns * columns;
    screen().item(card(19))->forceActiveFocus();
    screen().click(Qt::Key_Right);
    EXPECT_EQ(screen().focusedName(), card(19));
    screen().item(card(lastRow - 1))->forceActiveFocus();
    screen().click(Qt::Key_Down);
    EXPECT_EQ(screen().focusedName(), card(19));
    screen().click(Qt::Key_Up);
    EXPECT_EQ(screen().focusedName(), card(19 - columns));
}

class CategoryGridTvTest : public CategoryGridTest
{
protected:
    CategoryGridTvTest() : CategoryGridTest(true) {}
};

TEST_F(CategoryGridTvTest, TheFirstCardTakesTheFocusAndOkOpensIt)
{
    addCategory(Kind::movie, "1", "Action", {"Heat", "Alien", "Dune"});
    enter();
    openGrid(Kind::movie, {"1", "Action"});
    ASSERT_TRUE(screen().waitForFocus(QStringLiteral("posterCard0"), bound));
    screen().click(Qt::Key_Right);
    ASSERT_TRUE(screen().waitForFocus(QStringLiteral("posterCard1")));
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return shown("detailScreen"); }, bound));
    EXPECT_EQ(textOf("detailTitle"), "ALIEN");
}

TEST_F(CategoryGridTvTest, AHeldArrowKeepsItsColumn)
{
    expectHeldArrowsKeepTheirColumn();
}

TEST_F(CategoryGridTvTest, AHeldDownReachesTheLastRow)
{
    expectAHeldDownToReachTheLastRow();
}

// "Try again" by OK hides as the category loads again, and the keys go on to the back arrow
// meanwhile: the first card takes them once it shows.
TEST_F(CategoryGridTvTest, AfterTryAgainTheFirstCardTakesTheKeys)
{
    addCategory(Kind::series, "7", "Crime", {"Narcos", "Ozark"});
    panel.script("get_series", ScriptedReply::json("{}", 500));
    panel.script("get_series", ScriptedReply::json("{}", 500));
    enter();
    openGrid(Kind::series, {"7", "Crime"});
    ASSERT_TRUE(advanceUntil([this] { return shown("categoryGridError"); }));
    ASSERT_TRUE(screen().waitForFocus(QStringLiteral("errorRetry"), bound));
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return shown("posterCard0"); }, bound));
    EXPECT_TRUE(screen().waitForFocus(QStringLiteral("posterCard0"), bound)) << screen().focusedName().toStdString();
}

// A focused card is drawn whole, its ring and glow included, in the grid's first row and
// first and last columns.
TEST_F(CategoryGridTvTest, AFocusedCardIsDrawnWholeAtTheGridsEdges)
{
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names.append(QStringLiteral("Film %1").arg(i));
    addCategory(Kind::movie, "1", "Action", names);
    enter();
    openGrid(Kind::movie, {"1", "Action"});
    ASSERT_TRUE(screen().waitForFocus(QStringLiteral("posterCard0"), bound));
    const int columns = screen().item(QStringLiteral("categoryGridPosters"))->property("columns").toInt();
    screen().click(Qt::Key_Right);
    screen().click(Qt::Key_Left);
    ASSERT_EQ(screen().focusedName(), "posterCard0");
    EXPECT_EQ(screen().focusFaultAtRest().toStdString(), "");
    for (int column = 1; column < columns; ++column)
        screen().click(Qt::Key_Right);
    ASSERT_EQ(screen().focusedName(), QStringLiteral("posterCard%1").arg(columns - 1));
    EXPECT_EQ(screen().focusFaultAtRest().toStdString(), "");
}

TEST_F(CategoryGridTvTest, TheFirstCardTakesTheFocusOnceSoThatScrollingBackAndTypingAFilterKeepIt)
{
    QStringList names;
    for (int i = 0; i < 80; ++i)
        names.append(QStringLiteral("Film %1").arg(i));
    addCategory(Kind::movie, "1", "Action", names);
    enter();
    openGrid(Kind::movie, {"1", "Action"});
    ASSERT_TRUE(screen().waitForFocus(QStringLiteral("posterCard0"), bound));
    const QQuickItem *grid = screen().item(QStringLiteral("categoryGridPosters"));
    const int columns = grid->property("columns").toInt();
    const auto card = [&](int row) { return QStringLiteral("posterCard%1").arg(row * columns); };
    // The grid makes the cards ahead as it scrolls, and a card being made may exist before it is
    // laid out in its cell: it is in sight once it lies in the grid's visible part.
    const auto inSight = [&](int row) {
        const QQuickItem *found = screen().item(card(row));
        return found && found->isVisible() &&
               found->mapRectToScene(found->boundingRect()).intersects(grid->mapRectToScene(grid->boundingRect()));
    };

    // Down the category until the first row is gone, and back up to the second row, which the
    // first row's new card leaves alone. Each press waits for the card it goes to, as the
    // viewer waits to see it.
    const auto step = [&](int key, int row) {
        ASSERT_TRUE(waitFor([&] { return inSight(row); }, bound)) << row;
        screen().click(key);
        ASSERT_TRUE(screen().waitForFocus(card(row), bound)) << row << " " << screen().focusedName().toStdString();
    };
    for (int row = 1; row <= 7; ++row)
        ASSERT_NO_FATAL_FAILURE(step(Qt::Key_Down, row));
    for (int row = 6; row >= 1; --row)
        ASSERT_NO_FATAL_FAILURE(step(Qt::Key_Up, row));
    ASSERT_TRUE(waitFor([&] { return inSight(0); }, bound));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen().focusedName(), card(1));

    // Up to the filter, OK to edit, and one letter after the other as the remote's keyboard
    // sends them: each new list leaves the field editing.
    screen().click(Qt::Key_Up);
    ASSERT_TRUE(screen().waitForFocus(card(0), bound));
    // Once the grid has scrolled back to its top, the filter lies above.
    ASSERT_TRUE(
        waitFor([&] { return grid->property("contentY").toReal() == -grid->property("topMargin").toReal(); }, bound));
    screen().click(Qt::Key_Up);
    ASSERT_TRUE(screen().waitForFocus(QStringLiteral("categoryGridFilter"), bound));
    screen().click(Qt::Key_Select);
    for (const QChar letter : QStringLiteral("film 1")) {
        screen().typeText(letter);
        QCoreApplication::processEvents();
        ASSERT_EQ(screen().focusedName(), "categoryGridFilter") << letter.toLatin1();
    }
    EXPECT_EQ(textOf(QStringLiteral("categoryGridFilter")), "film 1");
    EXPECT_FALSE(screen().item(QStringLiteral("categoryGridFilter"))->property("readOnly").toBool());
    EXPECT_EQ(shownCount(), 11); // Film 1 and Film 10 to Film 19
    saveScreenshot("category_grid_tv_filter");
}

} // namespace
} // namespace zelto::testing
