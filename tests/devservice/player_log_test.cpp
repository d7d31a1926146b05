#include "common/event_bound.h"
#include "common/printers.h"
#include "common/task_wait.h"
#include "common/wait_for.h"
#include "demo_service_process.h"
#include "plugins/keychain_storage.h"
#include "secret_service_session.h"
#include "service/zelto_api.h"
#include "settings/ini_preference_store.h"
#include "x11_display.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The built player against the built demo service, started as a viewer who signed in before
// would find it: the session renewed, the profile entered, the line checked, the socket open.
// Nothing the run hands out may show in the player's log.

namespace zelto::testing {
namespace {

constexpr int boundMs = eventBoundMs;
// From the start of the program to its socket signed in: the whole start of a sanitised player
// that logs everything Qt can say, which on a machine loaded three times over took 47 s.
constexpr int startBoundMs = 4 * eventBoundMs;

class PlayerLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isOpen());
        ASSERT_TRUE(keyring.failure().isEmpty()) << keyring.failure().toStdString();
        ASSERT_TRUE(service.start(boundMs)) << service.log().toStdString();
        base = service.base();
        accessToken = service.accessToken();
        password = service.password();
        pin = service.pin();
        for (const QString &secret : service.secrets())
            ASSERT_FALSE(secret.isEmpty()) << service.log().toStdString();
    }
    void TearDown() override
    {
        player.kill();
        player.waitForFinished(boundMs);
    }

    // What a viewer who signed in and entered the locked profile on this line leaves stored.
    void storeASignedInViewer(qint64 lineId)
    {
        ZeltoApi api{ServiceConfig(base, accessToken)};
        const Session session = awaitTask(api.login(QStringLiteral("demo"), password));
        const ProfileList list = awaitTask(api.profiles(session.userToken));
        const auto locked = std::find_if(list.profiles.begin(), list.profiles.end(),
                                         [](const Profile &profile) { return profile.locked; });
        ASSERT_NE(locked, list.profiles.end());
        const QString profileToken = awaitTask(api.selectProfile(session.userToken, locked->id, pin));
        realtimeTokens << awaitTask(api.rtConfig(session.userToken)).value(QStringLiteral("tok")).toString();
        KeychainStorage secure(QStringLiteral("Zelto TV"));
        awaitTask(secure.write(QStringLiteral("refresh"), *session.refreshToken));
        awaitTask(secure.write(QStringLiteral("ptok_%1").arg(session.user.id), profileToken));
        IniPreferenceStore preferences(home.filePath(QStringLiteral("data/Zelto TV/Zelto TV/preferences.ini")));
        awaitTask(preferences.setInt(QStringLiteral("pid_%1").arg(session.user.id), locked->id));
        awaitTask(preferences.setInt(QStringLiteral("sub"), lineId));
    }

    void startPlayer()
    {
        auto environment = service.playerEnvironment(home.path());
        // Everything Qt and the player can say.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
        player.setProcessEnvironment(environment);
        player.setProcessChannelMode(QProcess::MergedChannels);
        player.start(QStringLiteral(ZELTO_PROGRAM), {});
    }

    // Closes the player's window as a window manager would and gives everything it logged.
    QString closePlayer()
    {
        std::optional<xcb_window_t> window;
        EXPECT_TRUE(waitFor(
            [&] { return (window = display.findShownWindow(player.processId(), "Zelto TV")).has_value(); }, boundMs));
        if (window)
            display.requestClose(*window);
        EXPECT_TRUE(player.waitForFinished(boundMs));
        EXPECT_EQ(player.exitCode(), 0);
        return QString::fromLocal8Bit(player.readAll());
    }

    X11Display display;
    SecretServiceSession keyring;
    QTemporaryDir home;
    DemoServiceProcess service{QStringLiteral(ZELTO_DEVSERVICE)};
    QProcess player;
    QString base;
    QString accessToken;
    QString password;
    QString pin;
    QStringList realtimeTokens;
};

TEST_F(PlayerLogTest, ARunOnEveryLineLogsNoneOfItsSecrets)
{
    const struct {
        const char *name;
        qint64 lineId;
        QStringList awaited; // what the service has seen once the player settled
    } cases[] = {
        {"Xtream line", 11, {"[service] GET /api/v1/webtv/extra"}},
        {"M3U line", 12, {"[playlist] GET /get.php?", "[service] POST /api/v1/lines/status"}},
        {"MAG line", 13, {"action=get_profile", "[service] POST /api/v1/lines/status"}},
    };
    // The service numbers every socket it ever took, also one that a loaded player gave up on
    // before it signed in and opened again: any number that signs in during this run counts.
    const QRegularExpression signedIn(QStringLiteral(R"(\[realtime\] device \d+ signed in)"));
    for (const auto &c : cases) {
        storeASignedInViewer(c.lineId);
        const qsizetype from = service.log().size();
        startPlayer();
        EXPECT_TRUE(service.waitForMatch(signedIn, startBoundMs, from)) << c.name;
        for (const QString &text : c.awaited)
            EXPECT_TRUE(service.waitForLog(text, boundMs, from)) << c.name << ": " << text.toStdString();
        const QString log = closePlayer();
        std::printf("%s: the player logged %lld lines, %lld of them redacted\n", c.name, qlonglong(log.count(u'\n')),
                    qlonglong(log.count(QStringLiteral("***"))));
        const QString secret = service.secretIn(log, realtimeTokens);
        EXPECT_TRUE(secret.isEmpty()) << c.name << ": " << secret.toStdString() << " in\n" << log.toStdString();
    }
}

// The log scan finds a secret standing as a word of its own, not the same digits inside a number
// that the log prints for other reasons.
TEST(PlayerLogScan, TellsTheSecretsFromNumbersThatHoldTheirDigits)
{
    DemoServiceProcess service{QStringLiteral(ZELTO_DEVSERVICE)};
    ASSERT_TRUE(service.start(boundMs)) << service.log().toStdString();
    const QString pin = service.pin();
    ASSERT_FALSE(pin.isEmpty());
    struct Case {
        QString text;
        QString found;
    };
    const QList<Case> cases = {
        {QStringLiteral("geometry=-23.%1,56 94.8594x25").arg(pin), QString()},
        {QStringLiteral("position %1.5 s").arg(pin), QString()},
        {QStringLiteral("http://127.0.0.1:1%1/").arg(pin), QString()},
        {QStringLiteral("entered with the PIN %1.").arg(pin), pin},
        {QStringLiteral("pin=%1&x=1").arg(pin), pin},
        {QStringLiteral("\"%1\"").arg(pin), pin},
    };
    for (const Case &scan : cases)
        EXPECT_EQ(service.secretIn(scan.text), scan.found) << scan.text.toStdString();
}

} // namespace
} // namespace zelto::testing
