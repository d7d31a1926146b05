/*
 * Takes screenshots of the search screen in four languages over a catalog line fixture, with the
 * panel's movie categories held so the local index is still being built when the first pictures
 * are taken. Each pass of the loop scripts a held category reply and forces the catalog to be
 * fetched afresh. It then opens the search and types one query for the service, one for local hits
 * and one that matches nothing. Finally it pops every page and waits for the search state to go,
 * so the next language starts on a new screen.
 */
#include "catalog_line_fixture.h"
#include "common/wait_for.h"
#include "screens/search/search_screen_state.h"
#include "settings/translations.h"
#include "settings/translator.h"
#include "sources/catalog.h"
#include "state/app_state.h"
#include "support/async.h"
#include "ui/navigator/navigator.h"

#include <QJsonDocument>
#include <QTest>

namespace zelto::testing {
namespace {

class SearchScreenshotTest : public CatalogLineTest
{
protected:
    // Looked up by object name on each call, so it is null before the screen opens and after it is
    // popped; the waits below rely on that.
    SearchScreenState *search() const
    {
        return qobject_cast<SearchScreenState *>(screen().find(QStringLiteral("searchState")));
    }
    void typeQuery(const QString &text)
    {
        // Sets the field's text directly and then advances the fake clock by the debounce pause,
        // so the query takes effect without real waiting.
        screen().item(QStringLiteral("searchField"))->setProperty("text", text);
        clock.advance(SearchScreenState::debounceMs);
    }
};

// In each language: the field as the screen opens, the service's titles under the gold line
// while the index is built, the local hits afterwards and a query found nowhere.
TEST_F(SearchScreenshotTest, SearchInFourLanguages)
{
    addCategory(Kind::movie, "1", "Aksiyon", {"Karanlık Şövalye", "Kara Şimşek", "The Dark Knight", "Dark City"});
    addCategory(Kind::series, "2", "Dram", {"Dark", "Karadayı"});
    addCategory(Kind::live, "3", "Ulusal", {"TR: Kanal D", "Kanal 7"});
    service.addSearchItem({{"id", 900}, {"name", "Kara Sevda"}, {"kind", "series"}});
    enter();
    I18nTranslator::install(&screen().engine());
    for (const QString lang : {"tr", "en", "de", "da"}) {
        L::setLang(lang);
        ScriptedReply held = ScriptedReply::json(
            QJsonDocument(QJsonArray{QJsonObject{{"category_id", "1"}, {"category_name", "Aksiyon"}}}).toJson());
        // With holdAfter at 0 the category request is held from the start, which keeps the index
        // in the making until releaseHeld.
        held.holdAfter = 0;
        panel.script("get_vod_categories", held);
        // The panel is asked again, so that the index is in the making once more.
        state->catalog()->forceFresh();
        fireAndForget(SearchScreenState::open(home()));
        // Both are needed: the screen must exist and the panel must be holding the request, or the
        // first picture would not show indexing.
        ASSERT_TRUE(waitFor([this] { return search() && panel.server().heldCount() == 1; }, bound));
        saveScreenshot("search_open_" + lang);
        typeQuery("sevda");
        ASSERT_TRUE(waitFor([this] { return shown("posterCard0"); }, bound));
        saveScreenshot("search_service_" + lang);
        // The local query is typed only after indexing ends, so "kara" is matched against the
        // local titles.
        panel.server().releaseHeld();
        ASSERT_TRUE(waitFor([this] { return !search()->indexing(); }, bound));
        typeQuery("kara");
        ASSERT_TRUE(waitFor([this] { return shown("posterCard2"); }, bound));
        saveScreenshot("search_hits_" + lang);
        typeQuery("zzz");
        ASSERT_TRUE(waitFor([this] { return shown("searchEmpty"); }, bound));
        saveScreenshot("search_no_results_" + lang);
        // Waiting for the state to vanish lets the next pass open a fresh screen and a fresh held
        // fetch.
        Navigator::of(home())->popAll();
        ASSERT_TRUE(waitFor([this] { return !search(); }, bound));
    }
}

} // namespace
} // namespace zelto::testing
