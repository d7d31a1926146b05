/*
 * Takes screenshots of the movie category editor in Turkish, English, German and Danish, over
 * seven categories, one of them too long for a line, with categories 3 and 6 hidden. Each round
 * opens the editor, focuses the first switch, saves the image and pops every page. It then waits
 * until the editor's state is gone, so that the next language opens the editor afresh.
 */
#include "catalog_line_fixture.h"
#include "common/wait_for.h"
#include "screens/category_editor/category_editor_state.h"
#include "settings/translations.h"
#include "settings/translator.h"
#include "state/app_state.h"
#include "support/async.h"
#include "ui/navigator/navigator.h"

#include <QTest>

namespace zelto::testing {
namespace {

class CategoryEditorScreenshotTest : public CatalogLineTest
{
};

// The editor of movie categories with two of them hidden, in each language.
TEST_F(CategoryEditorScreenshotTest, EditorInFourLanguages)
{
    for (const auto &[id, title] : std::initializer_list<std::pair<QString, QString>>{
             {"1", "TR | Yerli Filmler"},
             {"2", "Aksiyon"},
             {"3", "Komedi"},
             {"4", "Korku & Gerilim"},
             {"5", "Çocuk ve Aile"},
             {"6", "Belgesel"},
             {"7", "A very long category title that a panel sends and that does not fit on one line of the editor"}})
        addCategory(Kind::movie, id, title, {"Film"});
    AppState &app = enter();
    app.setCatHidden(Kind::movie, "3", true);
    app.setCatHidden(Kind::movie, "6", true);
    I18nTranslator::install(&screen().engine());
    for (const QString lang : {"tr", "en", "de", "da"}) {
        L::setLang(lang);
        fireAndForget(CategoryEditorState::open(home(), Kind::movie));
        // categorySwitch6 is the row of the seventh and last category, so its showing means every
        // row is in place.
        ASSERT_TRUE(waitFor([this] { return shown("categorySwitch6"); }, bound));
        screen().item(QStringLiteral("categorySwitch1"))->forceActiveFocus();
        saveScreenshot("category_editor_" + lang);
        Navigator::of(home())->popAll();
        // The next round's open would otherwise find the old editor state still present.
        ASSERT_TRUE(waitFor([this] { return !screen().find("categoryEditorState"); }, bound));
    }
}

} // namespace
} // namespace zelto::testing
