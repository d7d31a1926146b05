/*
 * Takes screenshots of one movie category of fourteen titles in Turkish, English, German and
 * Danish, first whole and then filtered by text that matches no title. Each round waits for
 * posterCard13, the card of the fourteenth title, before it saves the whole grid. It then sets the
 * filter, waits for the no-results view and saves again. Finally it pops every page until the
 * grid's state is gone, so that the next language opens a fresh grid.
 */
#include "catalog_line_fixture.h"
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "screens/category_grid/category_grid_state.h"
#include "settings/translations.h"
#include "settings/translator.h"
#include "support/async.h"
#include "ui/navigator/navigator.h"

#include <QTest>

namespace zelto::testing {
namespace {

class CategoryGridScreenshotTest : public CatalogLineTest
{
};

// The grid of a category in each language: whole, and filtered down to nothing.
TEST_F(CategoryGridScreenshotTest, GridInFourLanguages)
{
    addCategory(Kind::movie, "1", "Aksiyon",
                {"[TR] Kurtlar Vadisi (2006)", "The Matrix (1999)", "Heat", "Alien", "Gladyatör", "Yüzüklerin Efendisi",
                 "Mad Max: Fury Road", "John Wick", "Inception", "Top Gun: Maverick", "Dune", "Ölümcül Kaçış",
                 "Die Hard", "Speed"});
    enter();
    I18nTranslator::install(&screen().engine());
    for (const QString lang : {"tr", "en", "de", "da"}) {
        L::setLang(lang);
        fireAndForget(CategoryGridState::open(home(), Kind::movie, {"1", "Aksiyon"}));
        ASSERT_TRUE(waitFor([this] { return shown("posterCard13"); }, bound));
        saveScreenshot("category_grid_" + lang);
        QQuickItem *field = screen().item(QStringLiteral("categoryGridFilter"));
        field->forceActiveFocus();
        // Setting the text property changes the filter in one step, without typing letter by
        // letter.
        field->setProperty("text", "zzz");
        ASSERT_TRUE(waitFor([this] { return shown("categoryGridNoResults"); }, eventBoundMs));
        saveScreenshot("category_grid_no_results_" + lang);
        // Popping every page leaves only the home page, from which the next round opens the grid.
        Navigator::of(home())->popAll();
        ASSERT_TRUE(waitFor([this] { return !screen().find("categoryGridState"); }, bound));
    }
}

} // namespace
} // namespace zelto::testing
