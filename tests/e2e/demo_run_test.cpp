#include "demo_service_process.h"
#include "player_window.h"
#include "secret_service_session.h"
#include "window_pictures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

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

// The line form with its wide gold save button.
bool showsTheFocusedSaveButton(const QImage &picture)
{
    return hasGoldRun(picture, 300);
}

// The shell on a wide window: the gold pill of the chosen tab in the rail at the left.
bool showsTheRail(const QImage &picture)
{
    return shareOfColour(picture.copy(0, 60, 96, picture.height() - 60), gold, 8) > 0.015;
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
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("ZELTO_SERVICE_BASE"), service.base());
        environment.insert(QStringLiteral("ZELTO_SERVICE_TOKEN"), service.accessToken());
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        // The scene names the item that has the keys at every move and tells of every frame.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), PlayerWindow::loggingRules());
        environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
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
        ASSERT_FALSE(player.photograph(screenshot("shell"), showsTheRail, boundMs).isNull());
    }

    std::string focus() const { return "the keys are with " + player.focusedItem().toStdString(); }

    X11Display display;
    X11Keyboard keyboard;
    SecretServiceSession keyring;
    QTemporaryDir home;
    DemoServiceProcess service{QStringLiteral(ZELTO_DEVSERVICE)};
    PlayerWindow player{display, keyboard, QStringLiteral(ZELTO_SCREENSHOTS)};
    QString logs;
    int shots = 0;
};

TEST_F(DemoRunTest, ASignedInViewerWatchesAndFindsTheSessionAgainAfterARestart)
{
    startPlayer();
    signInToTheShell();
    closePlayer();

    // The stored session is renewed and the same profile on the same line entered: the shell
    // again, without the sign-in, the picker or the chooser.
    const qsizetype restarted = service.log().size();
    startPlayer();
    ASSERT_TRUE(service.waitForLog(QStringLiteral("[service] POST /api/v1/auth/refresh"), boundMs, restarted));
    ASSERT_TRUE(service.waitForLog(QStringLiteral("[service] GET /api/v1/webtv/extra"), boundMs, restarted));
    EXPECT_FALSE(player.photograph(screenshot("shell-restored"), showsTheRail, boundMs).isNull());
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
    // Once the form has settled: while it slides in, the Tab chain still reaches the sign-in
    // screen below.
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
    ASSERT_FALSE(player.photograph(screenshot("guest-shell"), showsTheRail, boundMs).isNull());
    closePlayer();
    EXPECT_FALSE(service.log().mid(saved).contains(QStringLiteral("/api/v1/lines"))) << service.log().toStdString();
    const QString secret = service.secretIn(logs);
    EXPECT_TRUE(secret.isEmpty()) << secret.toStdString() << " in the player's log:\n" << logs.toStdString();
}

} // namespace
