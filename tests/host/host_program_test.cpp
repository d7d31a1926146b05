/*
 * Runs the built program, or a copy of it beside a fixture library, as a child process on the
 * test's X display and checks what it shows and how it ends. The fixture gives each run a
 * throw-away home and a report file that the fixture library appends to. Tests find the window by
 * process and title, grab it until a picture check holds, save that picture, then request a close
 * and check the exit status and code. Screens are told apart by the first row of gold from
 * topOfGold and by whether hasGoldRun finds a 300-pixel gold run.
 */
#include "common/event_bound.h"
#include "common/task_wait.h"
#include "common/wait_for.h"
#include "fakes/service/fake_service.h"
#include "plugins/keychain_storage.h"
#include "secret_service_session.h"
#include "window_pictures.h"
#include "x11_display.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// ZeltoTV as the viewer starts it, on the test's X display.

namespace {

using zelto::testing::eventBoundMs;
using zelto::testing::pollUntil;
using zelto::testing::waitFor;
// Paths given to the test as macros at compile time.
const QString builtProgram = QStringLiteral(ZELTO_PROGRAM);
const QString fixtureApp = QStringLiteral(ZELTO_FIXTURE_APP);
const QString noEntryLibrary = QStringLiteral(ZELTO_FIXTURE_NO_ENTRY);

using Picture = std::function<bool(const QImage &)>;

// The default check: a grab whose centre pixel is not pure black counts as drawn.
bool centreIsDrawn(const QImage &picture)
{
    return picture.pixelColor(picture.rect().center()) != QColor(Qt::black);
}

// The splash: the logo alone, centred.
bool showsTheSplash(const QImage &picture)
{
    const std::optional<int> top = topOfGold(picture);
    return top && *top >= picture.height() / 2 - 36;
}

// The sign-in screen: the logo above its title, the wide gold sign-in button below.
bool showsTheSignInScreen(const QImage &picture)
{
    const std::optional<int> top = topOfGold(picture);
    // With showsTheSplash, e.g. for a 720-row picture the splash needs gold to start at row 324 or
    // lower and the sign-in screen above row 320, so a start at 320 to 323 matches neither.
    return top && *top < picture.height() / 2 - 40 && hasGoldRun(picture, 300);
}

// A screen with the small logo in its top left corner, such as the profile chooser.
bool showsTheLogoInTheCorner(const QImage &picture)
{
    const std::optional<int> top = topOfGold(picture);
    // Gold starting within the top 60 rows without a 300-pixel run separates this from the sign-in
    // screen, whose wide button has one.
    return top && *top < 60 && !hasGoldRun(picture, 300);
}

// Whether the process has the library mapped.
bool hasLoaded(qint64 pid, const QByteArray &library)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    // The leading slash makes the name match only as a whole file name in a mapped path; a process
    // that is gone or a maps file that cannot be opened counts as not loaded.
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains('/' + library);
}

// A folder with a copy of the program and, when given, the library as its data/app.so.
class Installation
{
public:
    // The temporary folder, and with it both copies, is removed when the Installation is
    // destroyed; without a library there is no data folder at all.
    explicit Installation(const QString &appLibrary)
    {
        QFile::copy(builtProgram, m_folder.filePath(QStringLiteral("ZeltoTV")));
        if (!appLibrary.isEmpty()) {
            QDir(m_folder.path()).mkpath(QStringLiteral("data"));
            QFile::copy(appLibrary, m_folder.filePath(QStringLiteral("data/app.so")));
        }
    }
    QString program() const { return m_folder.filePath(QStringLiteral("ZeltoTV")); }

private:
    QTemporaryDir m_folder;
};

class HostProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test here needs the X display, so none runs without it.
        ASSERT_TRUE(display.isOpen());
        // The program's own settings and caches stay in a throw-away home.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        // The fixture library appends what the host gave it to this file, which report() reads
        // back.
        environment.insert(QStringLiteral("ZELTO_FIXTURE_REPORT"), home.filePath(QStringLiteral("report")));
        // Removed so the window uses its own scene graph rather than one chosen by the test's
        // environment.
        environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
        process.setProcessEnvironment(environment);
        // The program's output goes straight into the test log; nothing reads it through the
        // QProcess.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    void TearDown() override
    {
        // A test that stopped early can leave the program running; it is killed so the next test
        // starts with no process.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(eventBoundMs);
        }
    }

    std::optional<xcb_window_t> waitForWindow()
    {
        std::optional<xcb_window_t> window;
        const bool settled = waitFor(
            [&] {
                // Looks for a shown window of this process with the title on each poll; an exit
                // ends the wait early with no window.
                window = display.findShownWindow(process.processId(), "Zelto TV");
                return window || process.state() == QProcess::NotRunning;
            },
            eventBoundMs);
        // Not settled means the bound passed with the process still running and no window shown.
        EXPECT_TRUE(settled) << "neither a window nor an exit";
        return window;
    }

    // Waits until the window shows the expected picture, keeps it beside the test's build
    // folder and names it in the test log.
    QImage photograph(xcb_window_t window, const QString &name, const Picture &expected = centreIsDrawn)
    {
        QImage picture;
        // Grabs every grabEveryMs until a non-null grab passes the check; on timeout the last grab
        // is still saved and returned, so the failure leaves a picture to look at.
        const bool drawn = pollUntil(
            [&] {
                picture = display.grab(window);
                return !picture.isNull() && expected(picture);
            },
            eventBoundMs, X11Display::grabEveryMs);
        EXPECT_TRUE(drawn) << "the window never showed " << name.toStdString();
        QDir().mkpath(QStringLiteral(ZELTO_SCREENSHOTS));
        const QString file = QStringLiteral(ZELTO_SCREENSHOTS "/") + name + QStringLiteral(".png");
        picture.save(file);
        std::printf("screenshot: %s\n", qPrintable(file));
        return picture;
    }

    int closeAndWait(xcb_window_t window)
    {
        // Asks for a close through the display, as a user would, then expects a normal exit within
        // the bound and hands back its code.
        display.requestClose(window);
        EXPECT_TRUE(process.waitForFinished(eventBoundMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return process.exitCode();
    }

    QStringList report() const
    {
        // A run that wrote nothing leaves no file; the open fails and the list comes back empty.
        QFile file(home.filePath(QStringLiteral("report")));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    X11Display display;
    QTemporaryDir home;
    QProcess process;
};

} // namespace

TEST_F(HostProgramTest, ShowsTheAppsRootViewAndEndsWithZeroWhenClosed)
{
    // The fixture library goes in as data/app.so, so the window shows its single-colour rectangle.
    Installation installation(fixtureApp);
    // A planted data/app.so in the start folder must not be the one that is loaded.
    QTemporaryDir startFolder;
    QDir(startFolder.path()).mkpath(QStringLiteral("data"));
    QFile::copy(noEntryLibrary, startFolder.filePath(QStringLiteral("data/app.so")));
    // Starting inside a folder that holds its own data/app.so checks that the library beside the
    // program is the one loaded.
    process.setWorkingDirectory(startFolder.path());

    // The argument with a space has to arrive whole, which the report line shows as a b|c.
    process.start(installation.program(), {QStringLiteral("a b"), QStringLiteral("c")});
    const auto window = waitForWindow();
    ASSERT_TRUE(window) << "no window shown; exit code " << process.exitCode();
    const QImage picture = photograph(*window, QStringLiteral("fixture-root-view"));
    // The fixture's colour at the centre and two pixels from the corner shows the root view covers
    // the window.
    EXPECT_EQ(picture.pixelColor(picture.rect().center()), QColor(0x2e, 0x8b, 0x57));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(0x2e, 0x8b, 0x57)) << "the root view fills the window";

    EXPECT_EQ(closeAndWait(*window), 0);
    // The entry writes the arguments and the plug-in order at start; the exit hook line appears
    // only once the close has run the hooks.
    EXPECT_EQ(report(), (QStringList{"arguments a b|c",
                                     "plugins secure_storage,media_libraries,url_launcher,video_output", "exit hook"}));
}

TEST_F(HostProgramTest, StartsTheBuiltAppAndEndsWithZeroWhenClosed)
{
    process.start(builtProgram, {});
    const auto window = waitForWindow();
    ASSERT_TRUE(window) << "no window shown; exit code " << process.exitCode();
    const QImage picture = photograph(*window, QStringLiteral("app-root-view"));
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(closeAndWait(*window), 0);
}

// The built app with its secure store in the test's Secret Service and its service at a
// loopback address that takes requests and never answers.
TEST_F(HostProgramTest, ShowsTheSplashWhileTheSessionIsRenewedAndTheSignInScreenWithoutOne)
{
    SecretServiceSession keyring;
    ASSERT_TRUE(keyring.failure().isEmpty()) << keyring.failure().toStdString();
    zelto::KeychainStorage secure(QStringLiteral("Zelto TV"));
    // A stored refresh token makes the program try to renew its session at start.
    zelto::testing::awaitTask(secure.write(QStringLiteral("refresh"), QStringLiteral("rt-stored")));
    QTcpServer silentService;
    // The server accepts connections but never answers, so the renewal stays pending.
    ASSERT_TRUE(silentService.listen(QHostAddress::LocalHost));
    auto environment = process.processEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("ZELTO_SERVICE_BASE"),
                       QStringLiteral("http://127.0.0.1:%1/api/v1").arg(silentService.serverPort()));
    environment.insert(QStringLiteral("ZELTO_SERVICE_TOKEN"), QStringLiteral("test-access"));
    process.setProcessEnvironment(environment);

    process.start(builtProgram, {});
    auto window = waitForWindow();
    ASSERT_TRUE(window) << "no window shown; exit code " << process.exitCode();
    photograph(*window, QStringLiteral("splash"), showsTheSplash);
    // The renewal has reached the service, which holds it without an answer.
    QList<QTcpSocket *> held;
    QByteArray received;
    // Each poll takes new connections and reads what they sent, until the renewal's request line
    // has arrived; only then is the splash checked again.
    ASSERT_TRUE(waitFor(
        [&] {
            while (QTcpSocket *next = silentService.nextPendingConnection())
                held.append(next);
            for (QTcpSocket *socket : held)
                received += socket->readAll();
            return received.contains("POST /api/v1/auth/refresh ");
        },
        eventBoundMs));
    EXPECT_TRUE(showsTheSplash(display.grab(*window))) << "the splash stays while the service does not answer";
    EXPECT_EQ(closeAndWait(*window), 0);

    // Removing the stored token makes the second start find no session.
    zelto::testing::awaitTask(secure.remove(QStringLiteral("refresh")));
    process.start(builtProgram, {});
    window = waitForWindow();
    ASSERT_TRUE(window) << "no window shown; exit code " << process.exitCode();
    // Without a stored session the sign-in screen follows the splash.
    photograph(*window, QStringLiteral("sign-in"), showsTheSignInScreen);
    // Checked while the sign-in screen shows, before any player has been opened.
    EXPECT_FALSE(hasLoaded(process.processId(), "libmpv.so.2")) << "the player library comes with the first player";
    EXPECT_EQ(closeAndWait(*window), 0);
}

// The built app renews its stored session with the fake service and shows the account's three
// profiles to choose from.
TEST_F(HostProgramTest, WithAStoredSessionShowsTheProfileChooser)
{
    SecretServiceSession keyring;
    ASSERT_TRUE(keyring.failure().isEmpty()) << keyring.failure().toStdString();
    zelto::testing::FakeService service;
    // One account with one line of two screens and three profiles; the refresh token of a session
    // opened for it is stored where the program reads it.
    const qint64 account = service.addAccount("ayse", "ayse@example.com", "secret");
    service.addLine(account,
                    {{"label", "Zelto"},
                     {"status", "active"},
                     {"screens", 2},
                     {"xtream", QJsonObject{{"server", "http://127.0.0.1:9"}, {"username", "z"}, {"password", "p"}}}});
    for (const char *name : {"Ayşe", "Can", "Deniz"})
        service.addProfile(account, {{"name", QString::fromUtf8(name)}, {"kids", false}, {"adult", false}});
    zelto::KeychainStorage secure(QStringLiteral("Zelto TV"));
    zelto::testing::awaitTask(secure.write(QStringLiteral("refresh"), service.openSession(account).refresh));
    auto environment = process.processEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("ZELTO_SERVICE_BASE"), service.baseUrl());
    environment.insert(QStringLiteral("ZELTO_SERVICE_TOKEN"), zelto::testing::FakeService::accessToken);
    process.setProcessEnvironment(environment);

    process.start(builtProgram, {});
    const auto window = waitForWindow();
    ASSERT_TRUE(window) << "no window shown; exit code " << process.exitCode();
    // The picture is only checked once the program has asked the fake service for profiles, so it
    // follows the renewal.
    ASSERT_TRUE(waitFor([&] { return !service.requestsTo("/profiles").isEmpty(); }, eventBoundMs));
    photograph(*window, QStringLiteral("profile-chooser"), showsTheLogoInTheCorner);
    EXPECT_EQ(closeAndWait(*window), 0);
}

TEST_F(HostProgramTest, WithoutAUsableAppLibraryEndsWithOneAndShowsNothing)
{
    // Three ways the app library can be unusable: none installed, one without the entry, and the
    // fixture with ZELTO_FIXTURE_FAIL set so its entry returns 1.
    const struct {
        const char *name;
        QString library;
        bool entryFails;
    } cases[] = {
        {"no data/app.so", QString(), false},
        {"a library without the entry", noEntryLibrary, false},
        {"an entry that fails", fixtureApp, true},
    };
    for (const auto &c : cases) {
        Installation installation(c.library);
        auto environment = process.processEnvironment();
        // Set or removed on every round, so one case's setting cannot carry into the next through
        // the shared environment.
        if (c.entryFails)
            environment.insert(QStringLiteral("ZELTO_FIXTURE_FAIL"), QStringLiteral("1"));
        else
            environment.remove(QStringLiteral("ZELTO_FIXTURE_FAIL"));
        process.setProcessEnvironment(environment);
        process.start(installation.program(), {});
        bool shown = false;
        const bool ended = waitFor(
            [&] {
                // A window shown even once is remembered, since it may be gone by the time the
                // process has ended.
                shown = shown || display.findShownWindow(process.processId(), "Zelto TV");
                return process.state() == QProcess::NotRunning;
            },
            eventBoundMs);
        EXPECT_TRUE(ended) << c.name;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.name;
        // Each case has to end normally with code 1 and never show a window.
        EXPECT_EQ(process.exitCode(), 1) << c.name;
        EXPECT_FALSE(shown) << c.name;
    }
}
