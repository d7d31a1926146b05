/*
 * Fills the fake panel's line with pictured movies, series, popular channels and the details of
 * one movie and one series. The tests then save screenshots of home, its rows, both detail screens
 * and the movies tab in four languages. `inLanguage` switches the language and refreshes the
 * engine's translated texts in place. `detailOf` opens a title's detail page and waits until its
 * data has loaded and its transition has ended. `picturesShown` waits until the named cards'
 * pictures have loaded and faded in, so no screenshot catches a blank poster.
 */
#include "browse_fixture.h"
#include "screens/detail/detail_screen_state.h"
#include "screens/detail/open_detail.h"
#include "settings/translations.h"
#include "settings/translator.h"
#include "support/async.h"
#include "ui/navigator/navigator.h"

#include <QJsonArray>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::testing;

namespace {

// The fixture adds only the line's data and waits that make screenshots stable; it adds no checks
// of its own.
class BrowseScreenshotTest : public BrowseScreenTest
{
protected:
    // A line with pictures for every poster, popular channels, a series with two seasons.
    void fillLine()
    {
        // Each group of popular channels holds one key, the lower-cased name of one channel,
        // giving six tiles; the home test waits for the last, homeChannelTile5.
        addChannels({"Show TV", "Kanal D", "ATV", "Star TV", "TRT 1", "NOW"});
        feature({}, {QJsonArray{"show tv"}, QJsonArray{"kanal d"}, QJsonArray{"atv"}, QJsonArray{"star tv"},
                     QJsonArray{"trt 1"}, QJsonArray{"now"}});
        // Seven colours for seven names: the first category takes colour i, Classics takes colour
        // 6 - i so its row runs in reverse, and the series take colours 1 to 5.
        const QList<QColor> colours{"#8E2DE2", "#F27121", "#1FA2FF", "#12D8FA", "#E94057", "#56AB2F", "#DD2476"};
        const QStringList names{"Dune (2021)", "Arrival", "Blade Runner 2049", "Heat", "Alien", "Sicario", "Drive"};
        QList<QJsonObject> movies;
        QList<QJsonObject> more;
        for (int i = 0; i < names.size(); ++i) {
            const QString icon = picture("/img/m" + QByteArray::number(i) + ".png", colours.at(i));
            // Ratings step by half a point with one decimal: Dune 6.1, Arrival 6.6, and so on up
            // to Drive 9.1.
            movies.append(movie(names.at(i), QString::number(6.1 + i * 0.5, 'f', 1), icon));
        }
        for (int i = 0; i < names.size(); ++i)
            more.append(movie("Klassik " + QString::number(i + 1), {},
                              picture("/img/k" + QByteArray::number(i) + ".png", colours.at(6 - i))));
        // Movie ids count from 1, so Science fiction holds ids 1 to 7 with Dune as id 1, and
        // Classics holds ids 8 to 14.
        addCategory(Kind::movie, "1", "Science fiction", movies);
        addCategory(Kind::movie, "2", "Classics", more);
        QList<QJsonObject> shows;
        for (int i = 0; i < 5; ++i)
            shows.append(series("Show " + QString::number(i + 1), "8",
                                picture("/img/s" + QByteArray::number(i) + ".png", colours.at(i + 1))));
        // Series ids also start at 1, so "Show 1" is the series whose details and seasons are set
        // below.
        addCategory(Kind::series, "s1", "Drama", shows);
        setMovieInfo(
            1,
            {{"plot", "A noble family becomes embroiled in a war for control over the galaxy's most valuable asset."},
             {"genre", "Science fiction"},
             {"duration", "02:35:00"},
             {"director", "Denis Villeneuve"},
             {"cast", "Timothée Chalamet, Rebecca Ferguson"},
             {"releasedate", "2021-10-22"},
             {"youtube_trailer", "n9xhJrPXop4"},
             {"backdrop_path", QJsonArray{picture("/img/backdrop.png", QColor("#3A1C71"))}}});
        // Season "1" gets episodes 101 to 104 and season "2" gets episode 201.
        QJsonArray first;
        QJsonArray second;
        for (int i = 1; i <= 4; ++i)
            first.append(episode("10" + QString::number(i), i,
                                 "Show 1 S01E0" + QString::number(i) + " - Chapter " + QString::number(i)));
        second.append(episode("201", 1, "Show 1 S02E01 - Return"));
        setSeriesInfo(
            1, {{"plot", "Four families search for a missing child."}, {"genre", "Drama"}, {"releaseDate", "2017"}},
            {{"1", first}, {"2", second}});
    }

    void inLanguage(const QString &code)
    {
        // retranslate re-evaluates the QML's translated bindings, so the open tab shows the new
        // language without being reloaded.
        L::setLang(code);
        I18nTranslator::install(&screen().engine());
        screen().engine().retranslate();
    }

    DetailScreenState *detailOf(const Item &item, std::optional<QString> episodeId = std::nullopt)
    {
        // The task is not awaited; the loop below polls the navigator for the pushed page instead.
        fireAndForget(openDetail(screen().item("browseTab"), item, std::move(episodeId)));
        DetailScreenState *detail = nullptr;
        EXPECT_TRUE(advanceUntil([&] {
            QObject *page = screen().find("detailScreen");
            detail = page ? page->property("detail").value<DetailScreenState *>() : nullptr;
            return detail && detail->loaded() && !detail->refreshing();
        }));
        // Shown once the page has come in and faded in whole.
        EXPECT_TRUE(advanceUntil([this] {
            const QQuickItem *body = screen().item("detailBody");
            // A busy navigator stack means the push is still animating, so waiting for it to clear
            // keeps the shot free of mid-transition frames.
            return body && body->opacity() == 1 && body->y() == 0 &&
                   !screen().find("navigatorStack")->property("busy").toBool();
        }));
        return detail;
    }
    // The named posters and banner pages show their pictures.
    bool picturesShown(const QList<const char *> &cards = {"rowCard0_0", "rowCard0_5", "heroPicture0"})
    {
        // Returns false whenever a card or its picture is missing, so cards still outside the view
        // keep the wait going.
        return advanceUntil([&] {
            for (const char *card : cards) {
                QQuickItem *item = screen().item(card);
                QObject *picture = item ? findByName(item, QStringLiteral("netImagePicture")) : nullptr;
                // Loaded and faded in.
                if (!picture || picture->property("status").toInt() != 1 || picture->property("opacity").toDouble() < 1)
                    return false;
            }
            return true;
        });
    }
};

TEST_F(BrowseScreenshotTest, homeMoviesAndDetailsInTheFourLanguages)
{
    fillLine();
    QQuickItem *tab = openTab(-1, {1280, 800});
    ASSERT_TRUE(tab);
    // Matches Dune's row entry (id 1, the same picture and rating 6.1), so the continue card and
    // the detail page point at the same title.
    const Item dune{Kind::movie, 1, "Dune (2021)", picture("/img/m0.png", QColor("#8E2DE2")), "6.1", "mkv", {}, "1"};
    state->noteWatch(dune);
    // A position of 2400 of 9300 puts Dune in "continue watching" with a partial progress bar.
    state->savePosition(dune.key(), 2400, 9300);
    state->toggleFav(Item{Kind::series, 2, "Show 2", {}, "8", "mp4", {}, "s1"});
    // Series 1's last episode is 102, while 101 holds a partial position; touch then makes the tab
    // show the positions, which are saved without a notice.
    state->setLastEpisode("1", "102");
    state->savePosition("ep:101", 1300, 2400);
    state->touch();
    QQuickItem *list = screen().item("browseList");
    // The head with the banner lies in the margin above the first row.
    const auto toTop = [list] {
        // Scrolls above the origin by the top margin, where the head lies; for example, an origin
        // of 0 and a margin of 400 give a contentY of -400.
        list->setProperty("contentY", list->property("originY").toDouble() - list->property("topMargin").toDouble());
    };
    for (const QString code : {"tr", "en", "de", "da"}) {
        inLanguage(code);
        toTop();
        ASSERT_TRUE(picturesShown({"heroPicture0", "continueCard0"}));
        ASSERT_TRUE(advanceUntil([this] { return shown("homeChannelTile5"); }));
        saveScreenshot("home_" + code);
        // The first rows under the strips of the head.
        list->setProperty("contentY", list->property("originY").toDouble() - 300);
        ASSERT_TRUE(picturesShown({"rowCard0_0", "rowCard0_5", "rowCard1_0"}));
        saveScreenshot("home_rows_" + code);
        toTop();
        DetailScreenState *movieDetail = detailOf(dune);
        ASSERT_TRUE(movieDetail);
        saveScreenshot("detail_movie_" + code);
        // Waiting for the page to go before the next detailOf keeps that call from finding the old
        // page.
        Navigator::of(tab)->pop();
        ASSERT_TRUE(advanceUntil([this] { return !screen().find("detailScreen"); }));
        // Series 1 in category s1 is the one given details and two seasons in fillLine.
        DetailScreenState *seriesDetail = detailOf(Item{Kind::series, 1, "Show 1", {}, "8", "mp4", {}, "s1"});
        ASSERT_TRUE(seriesDetail);
        saveScreenshot("detail_series_" + code);
        Navigator::of(tab)->pop();
        ASSERT_TRUE(advanceUntil([this] { return !screen().find("detailScreen"); }));
    }
}

TEST_F(BrowseScreenshotTest, theMoviesTabInTheFourLanguages)
{
    fillLine();
    ASSERT_TRUE(openTab(1, {1280, 800}));
    // The pictures are waited for once, because switching language changes only texts.
    ASSERT_TRUE(picturesShown());
    for (const QString code : {"tr", "en", "de", "da"}) {
        inLanguage(code);
        saveScreenshot("movies_" + code);
        // The bar's buttons name what they do, the last one's label inside the window.
        for (const QString button : {"browseEditCategories", "browseSwitchProfile"}) {
            // Focusing a bar button shows its tooltip, whose object name is the button's name
            // followed by "Tooltip".
            focus(button);
            ASSERT_TRUE(advanceUntil([&] { return shown(button + "Tooltip"); })) << button.toStdString();
            saveScreenshot("movies_" + button + "_" + code);
        }
    }
}

} // namespace
