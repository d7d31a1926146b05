#include "common/printers.h"
#include "common/task_wait.h"
#include "plugins/keychain_storage.h"
#include "secret_service_session.h"
#include "service/zelto_api.h"
#include "settings/ini_preference_store.h"
#include "x11_display.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The built player against the built demo service, started as a viewer who signed in before
// would find it: the session renewed, the profile entered, the line checked, the socket open.
// Nothing the run hands out may show in the player's log.

namespace zelto::testing {
namespace {

constexpr int boundMs = 30000;

// The text as a word of its own: a PIN of four digits may well be part of a port number.
bool holds(const QString &log, const QString &secret)
{
    const QRegularExpression word(
        QStringLiteral("(?<![0-9A-Za-z])%1(?![0-9A-Za-z])").arg(QRegularExpression::escape(secret)));
    return word.match(log).hasMatch();
}

// Tokens the service and the portal issue while the player runs.
const QRegularExpression issuedToken(QStringLiteral(R"(\b((ut|rt|pt)-\d+-[0-9a-f]{32}|tok-\d+)\b)"));

class PlayerLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isOpen());
        ASSERT_TRUE(keyring.failure().isEmpty()) << keyring.failure().toStdString();
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        service.setProcessEnvironment(environment);
        service.start(QStringLiteral(ZELTO_DEVSERVICE), {});
        ASSERT_TRUE(waitForServiceLog(QStringLiteral("ZELTO_SERVICE_TOKEN="))) << serviceLog.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return readServiceLog().endsWith(u'\n'); }, boundMs));
        base = printed(QStringLiteral("^ZELTO_SERVICE_BASE=(.*)$"));
        accessToken = printed(QStringLiteral("^ZELTO_SERVICE_TOKEN=(.*)$"));
        password = printed(QStringLiteral(R"(password (\S+)$)"));
        pin = printed(QStringLiteral(R"(PIN (\d+))"));
        secrets << password << pin << accessToken << printed(QStringLiteral(R"(user \S+, password ([^ ,]+))"))
                << printed(QStringLiteral(R"(password=([^&\s]+))")) << printed(QStringLiteral(R"(MAC (\S+)$)"))
                << QStringLiteral("demo-m3u") << QStringLiteral("demo-mag");
        for (const QString &secret : std::as_const(secrets))
            ASSERT_FALSE(secret.isEmpty()) << serviceLog.toStdString();
    }
    void TearDown() override
    {
        for (QProcess *process : {&player, &service}) {
            process->kill();
            process->waitForFinished(boundMs);
        }
    }

    QString readServiceLog()
    {
        serviceLog += QString::fromLocal8Bit(service.readAllStandardOutput());
        return serviceLog;
    }
    bool waitForServiceLog(const QString &text, qsizetype from = 0)
    {
        return QTest::qWaitFor([&] { return readServiceLog().indexOf(text, from) >= 0; }, boundMs);
    }
    QString printed(const QString &pattern) const
    {
        return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(serviceLog).captured(1);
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
        secrets << awaitTask(api.rtConfig(session.userToken)).value(QStringLiteral("tok")).toString();
        KeychainStorage secure(QStringLiteral("Zelto TV"));
        awaitTask(secure.write(QStringLiteral("refresh"), *session.refreshToken));
        awaitTask(secure.write(QStringLiteral("ptok_%1").arg(session.user.id), profileToken));
        IniPreferenceStore preferences(home.filePath(QStringLiteral("data/Zelto TV/Zelto TV/preferences.ini")));
        awaitTask(preferences.setInt(QStringLiteral("pid_%1").arg(session.user.id), locked->id));
        awaitTask(preferences.setInt(QStringLiteral("sub"), lineId));
    }

    void startPlayer()
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("ZELTO_SERVICE_BASE"), base);
        environment.insert(QStringLiteral("ZELTO_SERVICE_TOKEN"), accessToken);
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        // Everything Qt and the player can say.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
        environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
        player.setProcessEnvironment(environment);
        player.setProcessChannelMode(QProcess::MergedChannels);
        player.start(QStringLiteral(ZELTO_PROGRAM), {});
    }

    // Closes the player's window as a window manager would and gives everything it logged.
    QString closePlayer()
    {
        std::optional<xcb_window_t> window;
        EXPECT_TRUE(QTest::qWaitFor(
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
    QProcess service;
    QProcess player;
    QString serviceLog;
    QString base;
    QString accessToken;
    QString password;
    QString pin;
    QStringList secrets;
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
    int devices = 0;
    for (const auto &c : cases) {
        storeASignedInViewer(c.lineId);
        const qsizetype from = readServiceLog().size();
        startPlayer();
        EXPECT_TRUE(waitForServiceLog(QStringLiteral("[realtime] device %1 signed in").arg(devices++), from)) << c.name;
        for (const QString &text : c.awaited)
            EXPECT_TRUE(waitForServiceLog(text, from)) << c.name << ": " << text.toStdString();
        const QString log = closePlayer();
        std::printf("%s: the player logged %lld lines, %lld of them redacted\n", c.name, qlonglong(log.count(u'\n')),
                    qlonglong(log.count(QStringLiteral("***"))));
        for (const QString &secret : std::as_const(secrets))
            EXPECT_FALSE(holds(log, secret)) << c.name << ": " << secret.toStdString() << " in\n" << log.toStdString();
        const QRegularExpressionMatch token = issuedToken.match(log);
        EXPECT_FALSE(token.hasMatch()) << c.name << ": " << token.captured().toStdString() << " in\n"
                                       << log.toStdString();
    }
}

} // namespace
} // namespace zelto::testing
