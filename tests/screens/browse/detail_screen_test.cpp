/*
 * Drives the detail screen end to end against the fake panel, service and player engine. The
 * fixture opens the screen over a plain home page, either as soon as it appears (show) or once its
 * details have loaded or failed and its refresh of the viewer's data is done (open). The tests
 * then check what the header, seasons and episodes show and where play, resume, favourite,
 * trailer, retry and the screen take-over lead. A TV variant holds the panel's details back so
 * that the focus can be checked while they arrive. Trailer pages go to a recording launcher, which
 * opens nothing.
 */
#include "browse_fixture.h"
#include "fake_engine.h"
#include "screens/detail/detail_screen_state.h"
#include "screens/detail/open_detail.h"
#include "screens/player/player_gate.h"
#include "settings/translations.h"
#include "settings/translator.h"
#include "support/async.h"
#include "support/completion_signal.h"
#include "ui/navigator/navigator.h"
#include "ui/root/app_scope.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/web_pages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::testing;

namespace {

// Records each URL it is asked to open and reports success, so trailer tests can read back exactly
// what would have been opened.
class RecordingLauncher : public UrlLauncher
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

class DetailScreenTest : public BrowseScreenTest
{
protected:
    void SetUp() override
    {
        BrowseScreenTest::SetUp();
        // Routes web pages to the recording launcher for the whole test; TearDown installs nullptr
        // again so no later fixture gets a launcher that belongs to this one.
        WebPages::install(launcher, QUrl("https://www.zelto.example"));
        // One movie category and one series category, so both kinds of item can be opened; the
        // series rating uses a decimal comma.
        addCategory(Kind::movie, "1", "Action", {movie("Alpha (2019)", "7.5")});
        addCategory(Kind::series, "s1", "Drama", {series("Dark", "8,2")});
        // Series 1 has two seasons: season 1 with episodes 101 and 102, where 102 has no title,
        // and season 2 with 201. The titles carry markers in two styles that the screen strips.
        setSeriesInfo(1, {{"plot", "A town's secrets."}, {"genre", "Mystery"}},
                      {{"1", QJsonArray{episode("101", 1, "Dark S01E01 - Secrets"), episode("102", 2)}},
                       {"2", QJsonArray{episode("201", 1, "Dark S02E01: Return")}}});
    }
    void TearDown() override
    {
        WebPages::install(nullptr, {});
        BrowseScreenTest::TearDown();
    }

    // Matches the movie added in SetUp. Its "mkv" extension ends up in the played URL, and its key
    // is "movie:1" as asserted in the history check.
    Item alpha() const { return Item{Kind::movie, 1, "Alpha (2019)", {}, "7.5", "mkv", {}, "1"}; }
    Item dark() const { return Item{Kind::series, 1, "Dark", {}, "8,2", "mp4", {}, "s1"}; }

    // The TV subclass passes true to build the fixture for a television, where remote keys such as
    // Select and Back apply.
    explicit DetailScreenTest(bool tv = false) : BrowseScreenTest(tv) {}

    // The detail screen of item over a plain home page, as soon as it is there (real time only:
    // a details answer held back by the panel must not time out meanwhile).
    DetailScreenState *show(const Item &item, std::optional<QString> episodeId = std::nullopt)
    {
        // The app state must exist and be installed in AppScope before the page loads, since the
        // detail screen reads the profile's state from there.
        AppState &app = startWatching(profile);
        AppScope::install(&app);
        QQuickItem *home = screen().loadPage("import QtQuick\nItem { objectName: \"home\" }");
        // openDetail runs as a detached coroutine; the test only waits for its page to appear, not
        // for the coroutine to finish.
        fireAndForget(openDetail(home, item, std::move(episodeId)));
        EXPECT_TRUE(waitFor([this] { return shownDetail() != nullptr; }));
        return shownDetail();
    }

    DetailScreenState *shownDetail() const
    {
        QObject *page = screen().find("detailScreen");
        // The screen exposes its DetailScreenState through the "detail" property; null until the
        // page exists.
        return page ? page->property("detail").value<DetailScreenState *>() : nullptr;
    }

    // The detail screen of item over a plain home page, once its details are there.
    DetailScreenState *open(const Item &item, std::optional<QString> episodeId = std::nullopt)
    {
        DetailScreenState *detail = show(item, std::move(episodeId));
        // Waits on the fake clock for either outcome, so failing-load tests can use open too;
        // refreshing must also be false, or a later play could still be disabled.
        EXPECT_TRUE(
            advanceUntil([&] { return detail && (detail->loaded() || detail->failed()) && !detail->refreshing(); }));
        // The screen's own refresh of the viewer's data, after its first frame, has ended.
        settle();
        return detail;
    }

    // Loads of the viewer's data from the service.
    int dataLoads() const
    {
        // Only GETs count: POSTs to the same path are writes from sync, not loads.
        const QList<RecordedRequest> all = service.requestsTo("/profiles/data");
        return int(std::count_if(all.cbegin(), all.cend(), [](const RecordedRequest &r) { return r.method == "GET"; }));
    }

    // Both of the line's screens are held by other devices.
    void fillTheScreens()
    {
        // Claims are made for the current subscription's id, so play finds no free screen and
        // shows the busy dialog.
        const qint64 line = state->sub()->id;
        service.addScreenClaim({line, "a1", "Mehmet", "android", "Kanal D"});
        service.addScreenClaim({line, "b2", "Zeynep", "web", {}});
    }

    QString shownNotice() const
    {
        const Notices *notices = Notices::of(screen().root());
        // Empty when nothing is shown, so a test can compare against QString() for "no notice".
        return notices && notices->shown() ? notices->text() : QString();
    }

    // Shared with WebPages, which holds it while installed.
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};

TEST_F(DetailScreenTest, aMovieResumesAtItsSavedPositionThroughThePlayerGate)
{
    setMovieInfo(1, {{"plot", "A plot."},
                     {"genre", "Action"},
                     {"duration", "01:50:00"},
                     {"director", "Ada"},
                     {"cast", "Bo, Cy"},
                     {"releasedate", "2019-05-01"}});
    // The title drops the year and is upper-cased, and the rating is shown with a comma. Facts
    // take the year from the release date, then genre and duration.
    DetailScreenState *detail = open(alpha());
    ASSERT_TRUE(detail);
    EXPECT_EQ(textOf("detailTitle"), "ALPHA");
    EXPECT_EQ(textOf("detailKind"), "MOVIE");
    EXPECT_EQ(textOf("detailRating"), "7,5");
    EXPECT_EQ(detail->facts(), (QStringList{"2019", "Action", "01:50:00"}));
    EXPECT_EQ(textOf("detailCredits"), "Director: Ada  ·  Cast: Bo, Cy");
    EXPECT_EQ(textOf("detailPlay"), "Watch");
    EXPECT_FALSE(shown("detailProgress"));

    // 3723 of 7200 seconds: 3723 = 1h 2m 3s gives "1:02:03". The 7200 − 3723 = 3477 s, about 57.95
    // min, left reads "58 min left".
    state->savePosition(alpha().key(), 3723, 7200);
    // touch signals the change, so the screen picks up the new position without being reopened.
    state->touch();
    ASSERT_TRUE(advanceUntil([this] { return textOf("detailPlay") == "Resume · 1:02:03"; }));
    EXPECT_TRUE(shown("detailProgress"));
    EXPECT_EQ(textOf("detailMinutesLeft"), "58 min left");

    clickOn("detailPlay");
    ASSERT_TRUE(advanceUntil([this] { return player() != nullptr && !openedUrl().isEmpty(); }));
    // The stream address is built from the panel address, the kind, the id and the item's
    // extension.
    EXPECT_EQ(openedUrl(), panel.address() + "/movie/u/p/1.mkv");
    // The engine is opened at the saved position in milliseconds: 3723 s × 1000.
    EXPECT_EQ(lastEngine()->openedAt, 3723000);
    EXPECT_EQ(player()->zapping()->title(), "Alpha");
    // Watching it is noted in the profile's history.
    EXPECT_EQ(state->continueWatching().value(0).item.key(), "movie:1");
}

TEST_F(DetailScreenTest, aMovieLeftAfterItsIntroKeepsItsPositionForTheService)
{
    // The intro is due before a movie and holds the opening until its page has closed.
    CompletionSignal introEnded;
    int intros = 0;
    // The first function always asks for the intro; the second counts runs and blocks until
    // introEnded fires, so play waits on it.
    PlayerGate::setIntro({[](bool) { return true; },
                          [&](QObject *, bool) -> QCoro::Task<void> {
                              ++intros;
                              co_await introEnded.wait();
                          }});
    DetailScreenState *detail = open(alpha());
    ASSERT_TRUE(detail);
    clickOn("detailPlay");
    ASSERT_TRUE(advanceUntil([&] { return intros == 1; }));
    introEnded.fire();
    ASSERT_TRUE(advanceUntil([this] { return player() != nullptr && lastEngine() != nullptr; }));
    // Start at 0 with a 7,200,000 ms length, then move to 600,000 ms; closing should save 600
    // seconds.
    lastEngine()->startPlaying(0, 7'200'000);
    lastEngine()->moveTo(600'000);

    closePlayer();
    // setIntro is static state of PlayerGate, so the app's own intro is put back before the test
    // goes on.
    PlayerGate::setIntro(PlayerGate::appIntro());
    ASSERT_TRUE(advanceUntil([this] { return state->position(alpha().key()).has_value(); }));
    EXPECT_EQ(state->position(alpha().key()), 600);
    // Forced sync; the position must reach the service as a POST whose body names the movie's key.
    fireAndForget(state->sync(true));
    EXPECT_TRUE(advanceUntil([this] {
        for (const RecordedRequest &request : service.requestsTo("/profiles/data"))
            if (request.method == "POST" && request.body.contains("movie:1"))
                return true;
        return false;
    }));
}

TEST_F(DetailScreenTest, aSeriesShowsTheSeasonOfItsEpisodeWithProgressAndSeenMarks)
{
    // Opened on episode 201, which sits in season "2", so season index 1 is selected and its first
    // row shows "Return".
    DetailScreenState *detail = open(dark(), "201");
    ASSERT_TRUE(detail);
    EXPECT_EQ(textOf("detailKind"), "SERIES");
    EXPECT_EQ(detail->seasonLabels(), (QStringList{"1. Season", "2. Season"}));
    EXPECT_EQ(detail->seasonIndex(), 1);
    EXPECT_TRUE(screen().item("seasonChip1")->property("checked").toBool());
    EXPECT_EQ(textOf("episodeTitle0"), "Return");
    EXPECT_EQ(textOf("detailPlay"), "Resume · 1. Episode");

    // Episode 102 is the last watched in season 1, and 101 has 300 of 2400 seconds saved.
    state->setLastEpisode("1", "102");
    state->savePosition("ep:101", 300, 2400);
    state->touch();
    // revision rises once the state change is applied; qWait(0) lets queued events run before the
    // chip is clicked.
    ASSERT_TRUE(advanceUntil([this] { return state->revision() > 0 && shown("seasonChip0"); }));
    QTest::qWait(0);
    clickOn("seasonChip0");
    ASSERT_EQ(detail->seasonIndex(), 0);
    EXPECT_EQ(textOf("episodeTitle0"), "Secrets");
    EXPECT_EQ(screen().item("episodeMark0")->property("name").toString(), "play_circle");
    // Progress bar width is 128 px scaled by 300/2400: 128 × 0.125 = 16 px, with half a pixel of
    // tolerance.
    EXPECT_NEAR(screen().item("episodeProgress0")->property("width").toDouble(), 128 * 300.0 / 2400, 0.5);
    EXPECT_EQ(screen().item("episodeMark1")->property("name").toString(), "check_circle");

    // Opened with an episode, play starts that one; it is the last, so nothing comes next.
    clickOn("detailPlay");
    ASSERT_TRUE(advanceUntil([this] { return player() != nullptr && !openedUrl().isEmpty(); }));
    EXPECT_EQ(openedUrl(), panel.address() + "/series/u/p/201.mp4");
    EXPECT_EQ(player()->zapping()->title(), "Dark · 2x01");
    EXPECT_FALSE(player()->property("hasNext").toBool());
    // Playing an episode records it as the last one watched under key "1".
    EXPECT_EQ(state->lastEpisode("1"), "201");
    closePlayer();

    // The last episode of season 1 leads on to the first of season 2.
    const PlayerScreen record = detail->episodeRecord(Episode{"102", {}, "mp4", {}, {}, {}, 2});
    EXPECT_EQ(record.title, "Dark · 1x02");
    EXPECT_EQ(record.nextLabel, "2. Season · 1. Episode");
    // Episode positions are stored under "ep:" plus the episode id.
    EXPECT_EQ(record.posKey, "ep:102");
}

TEST_F(DetailScreenTest, withoutAnEpisodeASeriesStartsFromTheLastWatchedElseTheFirst)
{
    DetailScreenState *detail = open(dark());
    ASSERT_TRUE(detail);
    // Without an episode or any watch history, season 1 is shown, play says Watch and no episode
    // is current.
    EXPECT_EQ(detail->seasonIndex(), 0);
    EXPECT_EQ(textOf("detailPlay"), "Watch");
    EXPECT_EQ(detail->currentEpisodeId(), std::nullopt);

    // A last-watched episode in season 2 makes play resume there; the label gives its number
    // within its season.
    state->setLastEpisode("1", "201");
    state->touch();
    ASSERT_TRUE(advanceUntil([this] { return textOf("detailPlay") == "Resume · 1. Episode"; }));
    clickOn("detailPlay");
    ASSERT_TRUE(advanceUntil([this] { return !openedUrl().isEmpty(); }));
    EXPECT_EQ(openedUrl(), panel.address() + "/series/u/p/201.mp4");
}

// A keyboard on a computer reaches play with the arrows, and the other buttons from there.
TEST_F(DetailScreenTest, onAComputerTheArrowsReachPlayAndTheButtons)
{
    open(alpha());
    // Each key press is followed by a check of the focused item's objectName, in this order.
    const std::pair<int, const char *> steps[] = {{Qt::Key_Down, "detailPlay"},
                                                  {Qt::Key_Right, "detailFavourite"},
                                                  {Qt::Key_Left, "detailPlay"},
                                                  {Qt::Key_Up, "detailBack"},
                                                  {Qt::Key_Down, "detailPlay"}};
    for (const auto &[key, expected] : steps) {
        screen().click(key);
        EXPECT_EQ(screen().focusedName(), expected);
    }
}

TEST_F(DetailScreenTest, theFavouriteButtonTogglesTheProfilesList)
{
    DetailScreenState *detail = open(alpha());
    ASSERT_TRUE(detail);
    // The icon follows the profile's favourites: "add" when absent, "check" when present.
    EXPECT_FALSE(detail->favourite());
    EXPECT_EQ(screen().item("detailFavourite")->property("iconName").toString(), "add");
    clickOn("detailFavourite");
    EXPECT_TRUE(state->isFav(alpha()));
    EXPECT_EQ(screen().item("detailFavourite")->property("iconName").toString(), "check");
    clickOn("detailFavourite");
    EXPECT_FALSE(state->isFav(alpha()));
    EXPECT_EQ(screen().item("detailFavourite")->property("iconName").toString(), "add");
}

TEST_F(DetailScreenTest, aTrailerOpensItsWatchPageOverHttps)
{
    // An eleven-character id of allowed characters yields a watch page on the https address.
    setMovieInfo(1, {{"youtube_trailer", "dQw4w9WgXcQ"}});
    ASSERT_TRUE(open(alpha()));
    ASSERT_TRUE(shown("detailTrailer"));
    clickOn("detailTrailer");
    EXPECT_EQ(launcher->opened, QList<QUrl>{QUrl("https://www.youtube.com/watch?v=dQw4w9WgXcQ")});
}

TEST_F(DetailScreenTest, aMalformedTrailerIdAndOtherLengthsShowNoButton)
{
    // Eleven characters, but no id a watch page takes.
    setMovieInfo(1, {{"youtube_trailer", "abc/def?g=h"}});
    // The series id is ten characters, one short, so neither item may offer a trailer.
    setSeriesInfo(1, {{"youtube_trailer", "dQw4w9WgXc"}}, {});
    DetailScreenState *detail = open(alpha());
    ASSERT_TRUE(detail);
    EXPECT_FALSE(shown("detailTrailer"));
    // Calling openTrailer directly must also open nothing, not just hide the button.
    detail->openTrailer();
    EXPECT_TRUE(launcher->opened.isEmpty());

    // Leaves the movie, then opens the series over the same home page.
    Navigator::of(screen().root())->pop();
    ASSERT_TRUE(advanceUntil([this] { return !screen().find("detailScreen"); }));
    fireAndForget(openDetail(screen().item("home"), dark()));
    ASSERT_TRUE(advanceUntil([this] {
        QObject *page = screen().find("detailScreen");
        auto *detail = page ? page->property("detail").value<DetailScreenState *>() : nullptr;
        return detail && detail->loaded();
    }));
    EXPECT_FALSE(shown("detailTrailer"));
}

TEST_F(DetailScreenTest, detailsThatFailToLoadShowTheErrorUnderAWorkingHeaderAndRetryLoadsThem)
{
    setMovieInfo(1, {{"plot", "A plot."}});
    // The source asks twice before it gives up.
    panel.script("get_vod_info", ScriptedReply::json("{}", 500));
    panel.script("get_vod_info", ScriptedReply::json("{}", 500));
    DetailScreenState *detail = open(alpha());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->failed());
    EXPECT_TRUE(shown("detailFailed"));
    EXPECT_FALSE(shown("detailLoading"));
    EXPECT_FALSE(shown("detailPlot"));
    EXPECT_FALSE(shown("detailTrailer"));
    EXPECT_EQ(textOf("detailTitle"), "ALPHA");
    EXPECT_EQ(textOf("detailKind"), "MOVIE");
    EXPECT_EQ(textOf("detailRating"), "7,5");
    EXPECT_EQ(textOf("detailPlay"), "Watch");
    // With the translator on the screen's engine, the QML error text must follow each language
    // change; the loop also saves a screenshot per language.
    I18nTranslator::install(&screen().engine());
    for (const QString code : {"tr", "de", "da", "en"}) {
        state->setLang(code);
        EXPECT_EQ(findByName(screen().item("detailFailed"), "errorMessage")->property("text"), L::t("loading_error"))
            << code.toStdString();
        saveScreenshot("detail_failed_" + code);
    }

    // The header's buttons still work, and a movie plays without its details.
    clickOn("detailFavourite");
    EXPECT_TRUE(state->isFav(alpha()));
    clickOn("detailPlay");
    ASSERT_TRUE(advanceUntil([this] { return player() != nullptr && !openedUrl().isEmpty(); }));
    EXPECT_EQ(openedUrl(), panel.address() + "/movie/u/p/1.mkv");
    closePlayer();

    // Back from the player, the arrows reach the retry under the buttons, and it loads them again.
    ASSERT_EQ(screen().focusedName(), "detailPlay");
    // Down from play reaches the retry, Up from the retry goes to favourite, Down returns to the
    // retry.
    for (const auto &[key, expected] : {std::pair{Qt::Key_Down, "errorRetry"}, std::pair{Qt::Key_Up, "detailFavourite"},
                                        std::pair{Qt::Key_Down, "errorRetry"}}) {
        screen().click(key);
        EXPECT_EQ(screen().focusedName(), expected);
    }
    // Return triggers the focused retry; this answer carries the plot set by setMovieInfo.
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(advanceUntil([&] { return detail->loaded(); }));
    EXPECT_FALSE(shown("detailFailed"));
    EXPECT_EQ(textOf("detailPlot"), "A plot.");
}

TEST_F(DetailScreenTest, playingTwiceWithinTenSecondsRefreshesTheViewersDataOnce)
{
    DetailScreenState *detail = open(alpha());
    ASSERT_TRUE(detail);
    // The count already includes the loads made by open, so only loads made by play are measured.
    const int before = dataLoads();
    detail->play();
    ASSERT_TRUE(advanceUntil([this] { return player() != nullptr; }));
    EXPECT_EQ(dataLoads(), before + 1);
    closePlayer();
    // Five seconds later, still within the ten-second window, the second play must not load the
    // data again.
    clock.advance(5000);
    detail->play();
    ASSERT_TRUE(advanceUntil([this] { return player() != nullptr; }));
    EXPECT_EQ(dataLoads(), before + 1);
}

TEST_F(DetailScreenTest, aFailingTakeOverShowsLoadingErrorForFourSecondsAndPlayWorksAgain)
{
    DetailScreenState *detail = open(alpha());
    ASSERT_TRUE(detail);
    fillTheScreens();
    clickOn("detailPlay");
    ASSERT_TRUE(advanceUntil([this] { return screen().item("screenBusyDialog") != nullptr; }));
    // The forced claim gets no answer: the gate ends the opening with its time-out.
    ScriptedReply hanging;
    hanging.stall = true;
    // Queued for the next POST to /screen: the forced claim never gets an answer.
    service.enqueue("POST", "/screen", hanging);
    clickOn("screenBusyWatchHere");
    // The second request to /screen is the forced claim, so the hanging reply is now pending.
    ASSERT_TRUE(waitFor([this] { return service.requestsTo("/screen").size() == 2; }));
    EXPECT_EQ(shownNotice(), QString());
    // Moves the fake clock past the gate's time-out; the gate gives up, closes the dialog and
    // shows the loading error.
    clock.advance(15000);
    ASSERT_TRUE(waitFor([this] { return shownNotice() == L::t("loading_error"); }));
    EXPECT_TRUE(waitFor([this] { return !screen().item("screenBusyDialog"); }));
    EXPECT_EQ(player(), nullptr);
    EXPECT_FALSE(PlayerGate::busy());
    EXPECT_TRUE(detail->playEnabled());
    EXPECT_TRUE(waitFor([this] { return shown("noticeBar"); }));
    EXPECT_EQ(textOf("noticeText"), L::t("loading_error"));

    // Boundary check of the notice's life: still shown 1 ms before errorNoticeMs, gone at exactly
    // errorNoticeMs.
    clock.advance(DetailScreenState::errorNoticeMs - 1);
    EXPECT_EQ(shownNotice(), L::t("loading_error"));
    clock.advance(1);
    EXPECT_EQ(shownNotice(), QString());
    EXPECT_TRUE(waitFor([this] { return !shown("noticeBar"); }));

    // The screen is still usable: this time the take-over gets its slot and the movie plays.
    clickOn("detailPlay");
    ASSERT_TRUE(advanceUntil([this] { return screen().item("screenBusyDialog") != nullptr; }));
    clickOn("screenBusyWatchHere");
    ASSERT_TRUE(advanceUntil([this] { return player() != nullptr && !openedUrl().isEmpty(); }));
    EXPECT_EQ(openedUrl(), panel.address() + "/movie/u/p/1.mkv");
    // Two /screen requests per attempt: the stalled one and the one that gets its slot give four.
    EXPECT_EQ(service.requestsTo("/screen").size(), 4);
}

class DetailScreenTvTest : public DetailScreenTest
{
protected:
    DetailScreenTvTest() : DetailScreenTest(true) {}

    // The movie's detail screen with play focused as it opens, while the panel holds its details
    // back until panel.server().releaseHeld().
    DetailScreenState *showWithHeldDetails()
    {
        // A details answer with only a plot; holdAfter 0 makes the server hold it until
        // releaseHeld.
        ScriptedReply held =
            ScriptedReply::json(QJsonDocument(QJsonObject{{"info", QJsonObject{{"plot", "A plot."}}}}).toJson());
        held.holdAfter = 0;
        panel.script("get_vod_info", held);
        DetailScreenState *detail = show(alpha());
        // Play has the focus on a television as soon as the screen opens, before its details are
        // there.
        EXPECT_TRUE(screen().waitForFocus("detailPlay"));
        // The details request must be held by now, so the screen is certainly still waiting for
        // it.
        EXPECT_TRUE(waitFor([this] { return panel.server().heldCount() == 1; }));
        EXPECT_FALSE(detail && detail->loaded());
        return detail;
    }
};

TEST_F(DetailScreenTvTest, theDetailsLeaveTheKeysWhereTheViewerPutThemAndBackFromThePlayerThenBackLeaves)
{
    DetailScreenState *detail = showWithHeldDetails();
    ASSERT_TRUE(detail);
    // The details' arrival, and the refresh that disables play meanwhile, leave the viewer's choice.
    screen().click(Qt::Key_Right);
    ASSERT_TRUE(screen().waitForFocus("detailFavourite"));
    panel.server().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return detail->loaded(); }));
    ASSERT_TRUE(advanceUntil([&] { return !detail->refreshing(); }));
    // Lets the refresh after the details end before the focus is checked.
    settle();
    EXPECT_EQ(screen().focusedName(), "detailFavourite");

    // OK on the remote plays; back from the player the focus is on play again.
    screen().click(Qt::Key_Left);
    ASSERT_TRUE(screen().waitForFocus("detailPlay"));
    screen().click(Qt::Key_Select);
    ASSERT_TRUE(advanceUntil([this] { return player() != nullptr; }));
    // On a television the player hands its seek bar the keys a moment after it opens.
    EXPECT_TRUE(advanceUntil([this] { return screen().focusedName() == "seekBar"; }));
    closePlayer();
    EXPECT_TRUE(screen().waitForFocus("detailPlay"));

    // The remote's Back leaves the screen.
    screen().click(Qt::Key_Back);
    EXPECT_TRUE(advanceUntil([this] { return !screen().find("detailScreen"); }));
    EXPECT_TRUE(shown("home"));
}

TEST_F(DetailScreenTvTest, detailsArrivingUnderThePlayerLeaveTheFocusWithThePlayer)
{
    DetailScreenState *detail = showWithHeldDetails();
    ASSERT_TRUE(detail);
    // A movie plays before its details are there.
    screen().click(Qt::Key_Select);
    ASSERT_TRUE(advanceUntil([this] { return player() != nullptr && lastEngine() != nullptr; }));
    // Waits for the navigator's transition to end, so the focus check below is not made
    // mid-animation.
    ASSERT_TRUE(waitFor([this] { return !screen().find("navigatorStack")->property("busy").toBool(); }));
    ASSERT_TRUE(advanceUntil([this] { return screen().focusedName() == "seekBar"; }));
    EXPECT_FALSE(detail->loaded());

    panel.server().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return detail->loaded(); }));
    // One frame and one pass of queued events give the arriving details every chance to move the
    // focus.
    screen().waitForFrame();
    QTest::qWait(0);
    EXPECT_EQ(screen().focusedName(), "seekBar");
}

} // namespace
