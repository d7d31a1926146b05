#include "common/wait_for.h"
#include "demo_catalogue.h"
#include "demo_service_process.h"
#include "player_window.h"
#include "secret_service_session.h"
#include "window_pictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using zelto::testing::waitFor;

// The whole road as a viewer takes it: the built player against the built demo service, in
// its real window, driven by the keyboard.

namespace {

// Generous: the run shares a loaded machine with other builds, under the sanitizers.
constexpr int boundMs = 60000;

using Key = X11Keyboard::Key;
using Motion = PlayerWindow::Motion;

// The brand's gold, which the first profile colour and the chosen tab's pill share.
const QColor gold(0xff, 0xc2, 0x1a);

// The sign-in screen: the logo above its title, the wide gold sign-in button below.
bool showsTheSignInScreen(const QImage &picture)
{
    const std::optional<int> top = topOfGold(picture);
    return top && *top < picture.height() / 2 - 40 && hasGoldRun(picture, 300);
}

// A screen with the small logo in its top left corner: the line picker, the profile chooser.
bool showsTheLogoInTheCorner(const QImage &picture)
{
    const std::optional<int> top = topOfGold(picture);
    return top && *top < 60;
}

// The profile chooser with its tiles drawn: the first avatar is a square of the first profile
// colour.
bool showsTheProfileTiles(const QImage &picture)
{
    return showsTheLogoInTheCorner(picture) && shareOfColour(picture, gold, 8) > 0.01;
}

// The PIN pad over the dimmed chooser, its first key focused in gold.
bool showsTheFocusedPinKey(const QImage &picture)
{
    return hasGoldRun(picture, 60);
}

// Anything but an empty window.
bool isDrawn(const QImage &picture)
{
    return shareOfColour(picture, picture.pixelColor(picture.rect().center()), 4) < 0.99;
}

// The line form with its wide gold save button.
bool showsTheFocusedSaveButton(const QImage &picture)
{
    return hasGoldRun(picture, 300);
}

// The shell on a wide window: the gold pill of the chosen tab in the rail, left of where any
// page draws.
bool showsTheRail(const QImage &picture)
{
    return shareOfColour(picture.copy(20, 60, 28, picture.height() - 60), gold, 8) > 0.015;
}

// What must hold still where the rest of the window may move. The rail of the shell, while
// its page fills or plays its banner's clips.
QRegion theRail(const QImage &picture)
{
    return QRect(0, 0, 90, picture.height());
}

// All but the live dots of channel tiles and rows, which pulse while they are shown.
QRegion outsideTheLiveDots(const QImage &picture)
{
    return QRegion(picture.rect()) - aroundLiveRed(picture, 16);
}

// The id of the first stream a line's server was asked for in the log, by its path's pattern,
// other than the one being left; -1 when there is none.
qint64 firstStreamAsked(const QString &log, const QRegularExpression &path, qint64 leaving)
{
    for (auto matches = path.globalMatch(log); matches.hasNext();) {
        const qint64 id = matches.next().captured(1).toLongLong();
        if (id != leaving)
            return id;
    }
    return -1;
}

template <typename Title> std::optional<Title> withId(const QList<Title> &titles, qint64 id)
{
    const auto found = std::find_if(titles.begin(), titles.end(), [id](const Title &title) { return title.id == id; });
    return found == titles.end() ? std::nullopt : std::optional<Title>(*found);
}

// A live stream's playlist is asked for again and again while it plays: the channel zapped to
// is the first other one.
std::optional<zelto::demo::DemoChannel> firstChannelAsked(const QString &log, qint64 leaving)
{
    static const QRegularExpression asked(QStringLiteral(R"(\] GET /live/[^/]+/[^/]+/(\d+)\.m3u8)"));
    return withId(zelto::demo::DemoCatalogue::content().channels, firstStreamAsked(log, asked, leaving));
}

std::optional<zelto::demo::DemoMovie> firstMovieAsked(const QString &log)
{
    static const QRegularExpression asked(QStringLiteral(R"(\] GET /movie/[^/]+/[^/]+/(\d+)\.\w+)"));
    return withId(zelto::demo::DemoCatalogue::content().movies, firstStreamAsked(log, asked, -1));
}

// The player's picture of a clip or channel in this colour: it fills most of the window.
PlayerWindow::Picture fills(const QColor &colour)
{
    return [colour](const QImage &picture) { return shareOfColour(picture, colour, 24) > 0.5; };
}

// The live tab with its banner: the rail and a channel's large picture.
bool showsTheLiveBanner(const QImage &picture)
{
    const auto &channels = zelto::demo::DemoCatalogue::content().channels;
    return showsTheRail(picture) && std::any_of(channels.begin(), channels.end(), [&](const auto &channel) {
               return shareOfColour(picture, channel.look.colour, 24) > 0.04;
           });
}

// The movies tab with the posters of its rows drawn below its banner.
bool showsMoviePosters(const QImage &picture)
{
    const QImage rows = picture.copy(0, picture.height() / 2, picture.width(), picture.height() / 2);
    const auto &movies = zelto::demo::DemoCatalogue::content().movies;
    return showsTheRail(picture) && std::any_of(movies.begin(), movies.end(), [&](const auto &movie) {
               return shareOfColour(rows, movie.look.colour, 24) > 0.01;
           });
}

// Whether some band of wide gold runs is a thin bar.
bool hasThinGoldBar(const QImage &picture, int minWidth)
{
    const QList<int> bands = goldBandHeights(picture, minWidth);
    return std::any_of(bands.begin(), bands.end(), [](int height) { return height <= 6; });
}

// The movie's detail screen: its wide gold play button with the thin gold bar of how much of
// the movie was watched under it (wider than the kind's badge).
bool showsWatchedProgress(const QImage &picture)
{
    const QList<int> bands = goldBandHeights(picture, 150);
    return hasThinGoldBar(picture, 150) &&
           std::any_of(bands.begin(), bands.end(), [](int height) { return height > 30; });
}

// The player's controls over the movie with the seek bar's gold filled to at least a third of
// the window's width, and the time left of the bar white again: a seek still to be made shows
// its time there in gold.
bool showsTheSeekBarPastAThird(const QImage &picture)
{
    const QImage controls = picture.copy(0, picture.height() / 2, picture.width(), picture.height() / 2);
    const QImage elapsed = controls.copy(0, 0, picture.width() / 16, controls.height());
    return hasThinGoldBar(controls, picture.width() / 3) && !topOfGold(elapsed);
}

class DemoRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isOpen());
        ASSERT_TRUE(keyboard.isReady()) << "no XTest on the display";
        ASSERT_TRUE(keyring.failure().isEmpty()) << keyring.failure().toStdString();
        ASSERT_TRUE(service.start(boundMs)) << service.log().toStdString();
        for (const QString &secret : service.secrets())
            ASSERT_FALSE(secret.isEmpty()) << service.log().toStdString();
    }

    QProcessEnvironment playerEnvironment() const
    {
        auto environment = service.playerEnvironment(home.path());
        // The scene names the item that has the keys at every move and tells of every frame.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), PlayerWindow::loggingRules());
        return environment;
    }

    void startPlayer()
    {
        ASSERT_TRUE(player.start(QStringLiteral(ZELTO_PROGRAM), playerEnvironment(), boundMs))
            << player.log().toStdString();
    }

    // Closes the player and keeps what it logged for the scan.
    void closePlayer()
    {
        EXPECT_EQ(player.close(boundMs), 0) << player.log().toStdString();
        logs += player.log();
        ++runs;
        keep(QStringLiteral("e2e-run%1-player.log").arg(runs), player.log());
        keep(QStringLiteral("e2e-run%1-service.log").arg(runs), service.log());
    }

    // The folder of this case's screenshots and logs: the cases run side by side, and each
    // program's output goes to a file there.
    static QString caseFolder()
    {
        return QStringLiteral(ZELTO_SCREENSHOTS "/") +
               QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Keeps a log beside the screenshots.
    static void keep(const QString &name, const QString &log)
    {
        QFile kept(caseFolder() + QLatin1Char('/') + name);
        EXPECT_TRUE(kept.open(QIODevice::WriteOnly) && kept.write(log.toUtf8()) >= 0) << name.toStdString();
    }

    QString screenshot(const char *name)
    {
        return QStringLiteral("e2e-%1-%2").arg(++shots, 2, 10, QChar(u'0')).arg(name);
    }

    // Signs in with the printed demo account, picks the Xtream line and enters the locked
    // profile with its PIN, all with keys, and waits for the shell.
    void signInToTheShell()
    {
        ASSERT_TRUE(player.waitForFocus(QStringLiteral("loginScreen"), boundMs)) << focus();
        ASSERT_FALSE(player.photograph(screenshot("sign-in"), showsTheSignInScreen, boundMs).isNull());
        ASSERT_TRUE(player.press({Key::Tab}));
        ASSERT_TRUE(player.waitForFocus(QStringLiteral("loginField"), boundMs)) << focus();
        ASSERT_TRUE(player.type(QStringLiteral("demo")));
        ASSERT_TRUE(player.press({Key::Return}));
        ASSERT_TRUE(player.waitForFocus(QStringLiteral("passwordField"), boundMs)) << focus();
        ASSERT_TRUE(player.type(service.password()));
        ASSERT_FALSE(
            player.photograph(screenshot("sign-in-typed"), showsTheSignInScreen, boundMs, Motion::Changed).isNull());
        ASSERT_TRUE(player.press({Key::Return}));

        // Three lines: the picker comes first, the Xtream line on top.
        ASSERT_TRUE(player.waitForFocus(QStringLiteral("lineCard0"), boundMs)) << focus();
        ASSERT_TRUE(service.waitForLog(QStringLiteral("[service] POST /api/v1/auth/login"), boundMs));
        ASSERT_FALSE(player.photograph(screenshot("line-picker"), showsTheLogoInTheCorner, boundMs).isNull());
        const qsizetype picked = service.log().size();
        ASSERT_TRUE(player.press({Key::Return}));

        // The chooser gives the keys to the header first; the locked profile is the first tile.
        ASSERT_TRUE(service.waitForLog(QStringLiteral("[service] GET /api/v1/profiles"), boundMs, picked));
        ASSERT_FALSE(player.photograph(screenshot("profiles"), showsTheProfileTiles, boundMs).isNull());
        ASSERT_TRUE(player.press({Key::Tab}));
        ASSERT_TRUE(player.waitForFocus(QStringLiteral("changeSubButton"), boundMs)) << focus();
        ASSERT_TRUE(player.press({Key::Down}));
        ASSERT_TRUE(player.waitForFocus(QStringLiteral("addProfileTile"), boundMs)) << focus();
        ASSERT_TRUE(player.press({Key::Left, Key::Left}));
        ASSERT_TRUE(player.waitForFocus(QStringLiteral("profileTile0"), boundMs)) << focus();
        ASSERT_FALSE(
            player.photograph(screenshot("profile-focused"), showsTheProfileTiles, boundMs, Motion::Changed).isNull());
        ASSERT_TRUE(player.press({Key::Return}));
        ASSERT_TRUE(player.waitForFocus(QStringLiteral("pinKey1"), boundMs)) << focus();
        ASSERT_FALSE(player.photograph(screenshot("pin"), showsTheFocusedPinKey, boundMs).isNull());
        const qsizetype locked = service.log().size();
        ASSERT_TRUE(player.type(service.pin()));
        ASSERT_TRUE(service.waitForLog(QStringLiteral("[service] POST /api/v1/profiles/select"), boundMs, locked));
        ASSERT_TRUE(service.waitForLog(QStringLiteral("[service] GET /api/v1/webtv/extra"), boundMs, locked));
        ASSERT_FALSE(player.photograph(screenshot("shell"), showsTheRail, boundMs, Motion::Still, theRail).isNull());
    }

    // From the shell: the live tab through the rail, the banner's first channel played, one
    // zap to the next channel and back to the tab.
    void watchLiveAndZap()
    {
        ASSERT_TRUE(openTab(1)) << focus();
        ASSERT_FALSE(
            player.photograph(screenshot("live-tab"), showsTheLiveBanner, boundMs, Motion::Still, outsideTheLiveDots)
                .isNull());
        // The banner may have turned to another channel already.
        ASSERT_TRUE(player.press({Key::Right}));
        ASSERT_FALSE(
            player.waitForFocusMatching(QRegularExpression(QStringLiteral(R"(^liveHeroWatch\d+$)")), boundMs).isEmpty())
            << focus();
        ASSERT_FALSE(player
                         .photograph(screenshot("live-banner-focused"), showsTheLiveBanner, boundMs, Motion::Changed,
                                     outsideTheLiveDots)
                         .isNull());

        const auto first = watchWith(Key::Return, "live-playing");
        ASSERT_TRUE(first);
        // Zapping asks for another channel's stream, and the picture shows it.
        ASSERT_TRUE(watchWith(Key::PageUp, "live-zapped", first->id));

        // The back key leaves the player and the full screen it took (Escape would leave the
        // full screen first).
        // The banner may have turned to another channel meanwhile.
        ASSERT_TRUE(player.press({Key::Back}));
        ASSERT_FALSE(
            player.waitForFocusMatching(QRegularExpression(QStringLiteral(R"(^liveHeroWatch\d+$)")), boundMs).isEmpty())
            << focus();
        EXPECT_FALSE(
            player.photograph(screenshot("live-back"), showsTheRail, boundMs, Motion::Still, outsideTheLiveDots)
                .isNull());
    }

    // From the shell: the movies tab through the rail, once it shows what is expected, and the
    // detail screen of the first card that matches below the banner, its play button focused.
    void openAMovie(const PlayerWindow::Picture &tab, const QRegularExpression &card, const char *shot,
                    const PlayerWindow::Picture &expected)
    {
        ASSERT_TRUE(openTab(2)) << focus();
        // Its banner may play a clip; until its rows are in, the keys stay with the rail.
        ASSERT_FALSE(player.photograph(screenshot("movies-tab"), tab, boundMs, Motion::Moving).isNull());
        ASSERT_TRUE(player.press({Key::Right}));
        static const QRegularExpression inTheTab(
            QStringLiteral(R"(^(hero|categoryChip|rowCard|pickCard|continueCard)\w*$)"));
        ASSERT_FALSE(player.waitForFocusMatching(inTheTab, boundMs).isEmpty()) << focus();
        ASSERT_FALSE(player.moveToMatching(Key::Down, card, 8, boundMs).isEmpty()) << focus();
        ASSERT_TRUE(player.press({Key::Return}));
        ASSERT_TRUE(player.waitForFocus(QStringLiteral("detailScreen"), boundMs)) << focus();
        // Once the details are in and the gold play button is on in full: until then the Tab key
        // passes it. Its backdrop zooms slowly for many seconds.
        const auto withThePlayButton = [&](const QImage &picture) {
            return hasGoldRun(picture, 300) && expected(picture);
        };
        ASSERT_FALSE(player.photograph(screenshot(shot), withThePlayButton, boundMs, Motion::Moving).isNull());
        ASSERT_TRUE(player.tabTo(QStringLiteral("detailPlay"), 6, boundMs)) << focus();
    }

    // On the movie's detail screen: plays it (after the intro clip), moves on past a third
    // with the keys and leaves with the back key; gives the movie played.
    std::optional<zelto::demo::DemoMovie> watchTheMovieAndLeaveHalfWay()
    {
        const qsizetype from = service.log().size();
        const bool asked = player.press({Key::Return}) && player.waitForFocus(QStringLiteral("player"), boundMs) &&
                           service.waitForLog(QStringLiteral("] GET /movie/"), boundMs, from);
        const auto movie = asked ? firstMovieAsked(service.log().mid(from)) : std::nullopt;
        if (!movie) {
            ADD_FAILURE() << "no movie played; " << focus() << '\n' << service.log().mid(from).toStdString();
            return std::nullopt;
        }
        EXPECT_FALSE(
            player.photograph(screenshot("movie-playing"), fills(movie->look.colour), boundMs, Motion::Moving).isNull())
            << movie->name.toStdString();
        // Six steps of ten seconds into two minutes.
        for (int step = 0; step < 6; ++step)
            EXPECT_TRUE(player.press({Key::Right}));
        // The seek is made once the keys rest; the back key before that would only call it off.
        // The movie plays under the controls.
        EXPECT_FALSE(player.photograph(screenshot("movie-moved-on"), showsTheSeekBarPastAThird, boundMs, Motion::Moving)
                         .isNull());
        EXPECT_TRUE(player.press({Key::Back}));
        EXPECT_FALSE(player.waitForFocusMatching(QRegularExpression(QStringLiteral("^detail")), boundMs).isEmpty())
            << focus();
        return movie;
    }

    // Presses the key that plays a channel or zaps to one and waits for the player's picture
    // of the channel whose stream the line's server is asked for, other than the one left;
    // gives that channel.
    std::optional<zelto::demo::DemoChannel> watchWith(xcb_keysym_t key, const char *shot, qint64 leaving = -1)
    {
        const qsizetype from = service.log().size();
        std::optional<zelto::demo::DemoChannel> channel;
        const bool asked = player.press({key}) && player.waitForFocus(QStringLiteral("player"), boundMs) &&
                           waitFor(
                               [&] {
                                   channel = firstChannelAsked(service.log().mid(from), leaving);
                                   return channel.has_value();
                               },
                               boundMs);
        if (!asked) {
            ADD_FAILURE() << "no channel played; " << focus() << '\n' << service.log().mid(from).toStdString();
            return std::nullopt;
        }
        EXPECT_FALSE(player.photograph(screenshot(shot), fills(channel->look.colour), boundMs, Motion::Moving).isNull())
            << channel->name.toStdString();
        return channel;
    }

    // Opens the tab through the rail, which comes first in the Tab chain: forwards from the
    // page or a tab itself, backwards from an item in a tab.
    bool openTab(int index)
    {
        static const QRegularExpression railItem(QStringLiteral(R"(^railItem(\d+)$)"));
        const QString focused = player.focusedName();
        const bool inTab = !focused.isEmpty() && focused != QLatin1String("rootStack");
        const QString reached = player.moveToMatching(inTab ? Key::BackTab : Key::Tab, railItem, 40, boundMs);
        if (reached.isEmpty())
            return false;
        const int at = railItem.match(reached).captured(1).toInt();
        return player.moveTo(at < index ? Key::Down : Key::Up, QStringLiteral("railItem%1").arg(index),
                             std::abs(index - at), boundMs) &&
               player.press({Key::Return});
    }

    // Where the keys are, for a failure; and how the player ended if it did.
    std::string focus()
    {
        std::string where = "the keys are with " + player.focusedItem().toStdString();
        if (!player.isRunning())
            where += "; the player has ended, its log ending with:\n" + player.log().right(6000).toStdString();
        return where;
    }

    X11Display display;
    X11Keyboard keyboard;
    SecretServiceSession keyring;
    QTemporaryDir home;
    DemoServiceProcess service{QStringLiteral(ZELTO_DEVSERVICE)};
    PlayerWindow player{display, keyboard, caseFolder()};
    QString logs;
    int shots = 0;
    int runs = 0;
};

TEST_F(DemoRunTest, ASignedInViewerWatchesAndFindsTheSessionAgainAfterARestart)
{
    startPlayer();
    ASSERT_NO_FATAL_FAILURE(signInToTheShell());
    ASSERT_NO_FATAL_FAILURE(watchLiveAndZap());
    // The first movie of the first category row.
    ASSERT_NO_FATAL_FAILURE(
        openAMovie(showsMoviePosters, QRegularExpression(QStringLiteral(R"(^rowCard0_0$)")), "movie-detail", isDrawn));
    const auto movie = watchTheMovieAndLeaveHalfWay();
    ASSERT_TRUE(movie);
    // The detail screen's backdrop may still be zooming.
    EXPECT_FALSE(player.photograph(screenshot("movie-left"), showsWatchedProgress, boundMs, Motion::Moving).isNull());

    closePlayer();

    // The stored session is renewed and the same profile on the same line entered: the shell
    // again, without the sign-in, the picker or the chooser.
    const qsizetype restarted = service.log().size();
    startPlayer();
    ASSERT_TRUE(service.waitForLog(QStringLiteral("[service] POST /api/v1/auth/refresh"), boundMs, restarted));
    ASSERT_TRUE(service.waitForLog(QStringLiteral("[service] GET /api/v1/webtv/extra"), boundMs, restarted));
    EXPECT_FALSE(
        player.photograph(screenshot("shell-restored"), showsTheRail, boundMs, Motion::Still, theRail).isNull());
    // The movie left half way offers to go on where it was.
    ASSERT_NO_FATAL_FAILURE(openAMovie(showsMoviePosters, QRegularExpression(QStringLiteral("^rowCard0_0$")),
                                       "movie-resumable", showsWatchedProgress));

    closePlayer();
    const QString after = service.log().mid(restarted);
    EXPECT_FALSE(after.contains(QStringLiteral("POST /api/v1/auth/login"))) << after.toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("POST /api/v1/profiles/select"))) << after.toStdString();
    EXPECT_FALSE(player.log().contains(QStringLiteral("name=\"loginScreen\"")));

    const QString secret = service.secretIn(logs);
    EXPECT_TRUE(secret.isEmpty()) << secret.toStdString() << " in the player's log:\n" << logs.toStdString();
}

// A guest adds the demo playlist with its guide as a line of this device on the sign-in
// screen's line form, all with keys, and watches with it.
TEST_F(DemoRunTest, AGuestWatchesWithThePlaylistLineAndItsGuide)
{
    const QString playlist = service.printed(QStringLiteral(R"(playlist (\S+)$)"));
    const QString guide = service.printed(QStringLiteral(R"(guide (\S+)$)"));
    ASSERT_FALSE(playlist.isEmpty() || guide.isEmpty()) << service.log().toStdString();
    startPlayer();
    ASSERT_TRUE(player.waitForFocus(QStringLiteral("loginScreen"), boundMs)) << focus();
    ASSERT_FALSE(player.photograph(screenshot("guest-sign-in"), showsTheSignInScreen, boundMs).isNull());
    ASSERT_TRUE(player.tabTo(QStringLiteral("otherIptvButton"), 12, boundMs)) << focus();
    ASSERT_TRUE(player.press({Key::Return}));
    ASSERT_TRUE(player.waitForFocus(QStringLiteral("lineForm"), boundMs)) << focus();
    // The form once it has settled.
    ASSERT_FALSE(
        player.photograph(screenshot("guest-line-form-empty"), showsTheFocusedSaveButton, boundMs, Motion::Changed)
            .isNull());
    // The kinds are a row of chips, the first in the Tab chain.
    ASSERT_TRUE(player.tabTo(QStringLiteral("kindChip_xtream"), 12, boundMs)) << focus();
    ASSERT_TRUE(player.press({Key::Right}));
    ASSERT_TRUE(player.waitForFocus(QStringLiteral("kindChip_m3u"), boundMs)) << focus();
    ASSERT_TRUE(player.press({Key::Return}));
    const struct {
        const char *field;
        QString text;
    } fields[] = {
        {"lineNameField", QStringLiteral("Demo M3U")}, {"lineServerField", playlist}, {"lineEpgField", guide}};
    for (const auto &field : fields) {
        ASSERT_TRUE(player.tabTo(QString::fromLatin1(field.field), 12, boundMs)) << focus();
        ASSERT_TRUE(player.type(field.text)) << field.field;
    }
    ASSERT_TRUE(player.tabTo(QStringLiteral("lineSaveButton"), 12, boundMs)) << focus();
    ASSERT_FALSE(player.photograph(screenshot("guest-line-form"), showsTheFocusedSaveButton, boundMs).isNull());
    const qsizetype saved = service.log().size();
    ASSERT_TRUE(player.press({Key::Return}));

    // The device's own line: the playlist is read from its server, and nothing of it goes to
    // the service.
    ASSERT_TRUE(service.waitForLog(QStringLiteral("[playlist] GET /get.php?"), boundMs, saved));
    ASSERT_FALSE(player.photograph(screenshot("guest-shell"), showsTheRail, boundMs, Motion::Still, theRail).isNull());

    // The line's channels in the live tab; all of them in the list, with their programmes from
    // the line's guide; the first one played from there.
    ASSERT_TRUE(openTab(1)) << focus();
    ASSERT_FALSE(
        player.photograph(screenshot("guest-live"), showsTheRail, boundMs, Motion::Still, outsideTheLiveDots).isNull());
    ASSERT_TRUE(player.press({Key::Right}));
    static const QRegularExpression chipOrTile(QStringLiteral(R"(^(liveChip|liveRow\d+Tile|liveRowMore\d)\w*$)"));
    const QString reached = player.waitForFocusMatching(chipOrTile, boundMs);
    ASSERT_FALSE(reached.isEmpty()) << focus();
    if (!reached.startsWith(QLatin1String("liveChip"))) {
        ASSERT_TRUE(player.press({Key::Up}));
        ASSERT_FALSE(player.waitForFocusMatching(QRegularExpression(QStringLiteral("^liveChip")), boundMs).isEmpty())
            << focus();
    }
    ASSERT_TRUE(player.moveTo(Key::Left, QStringLiteral("liveChipAll"), 8, boundMs)) << focus();
    const qsizetype listed = service.log().size();
    ASSERT_TRUE(player.press({Key::Return}));
    // The list takes the keys and hands them to its first row as soon as the rows are there,
    // which may come before the list's own focus is read.
    static const QRegularExpression listOrRow(QStringLiteral(R"(^(liveListScreen|channelRow\d+)$)"));
    ASSERT_FALSE(player.waitForFocusMatching(listOrRow, boundMs).isEmpty()) << focus();
    EXPECT_TRUE(service.waitForLog(QStringLiteral("[playlist] GET /xmltv.php?"), boundMs, saved))
        << service.log().mid(listed).toStdString();
    // The list once it has settled over the tab.
    ASSERT_FALSE(
        player.photograph(screenshot("guest-channel-list"), isDrawn, boundMs, Motion::Changed, outsideTheLiveDots)
            .isNull());
    static const QRegularExpression channelRow(QStringLiteral(R"(^channelRow\d+$)"));
    // The first row has the keys once the rows are there.
    ASSERT_TRUE(player.waitForFocus(QStringLiteral("channelRow0"), boundMs)) << focus();
    ASSERT_FALSE(player.photograph(screenshot("guest-channel-row"), isDrawn, boundMs, Motion::Still, outsideTheLiveDots)
                     .isNull());
    ASSERT_TRUE(watchWith(Key::Return, "guest-playing"));
    // Back and at once the row again, while the player's page is still going away: it plays
    // once the player left has stopped.
    ASSERT_TRUE(player.press({Key::Back}));
    ASSERT_TRUE(watchWith(Key::Return, "guest-playing-again"));
    ASSERT_TRUE(player.press({Key::Back}));
    ASSERT_FALSE(player.waitForFocusMatching(channelRow, boundMs).isEmpty()) << focus();
    closePlayer();
    EXPECT_FALSE(service.log().mid(saved).contains(QStringLiteral("/api/v1/lines"))) << service.log().toStdString();
    const QString secret = service.secretIn(logs);
    EXPECT_TRUE(secret.isEmpty()) << secret.toStdString() << " in the player's log:\n" << logs.toStdString();
}

} // namespace
