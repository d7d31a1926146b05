/*
 * Runs the built demo service program as a child process and checks what it prints and how it
 * exits. The fixture's start() reads standard output until the configuration lines are complete,
 * printed() pulls single values out of that text with a pattern, and run() runs the program to its
 * end and keeps both of its output streams for the test to search. Each test makes a fresh
 * fixture, whose destructor kills the process and waits for it.
 */
#include "common/event_bound.h"
#include "common/printers.h"
#include "common/task_wait.h"
#include "common/wait_for.h"
#include "service/zelto_api.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <gtest/gtest.h>

// The built demo service as scripts/run --demo starts it.

namespace zelto::testing {
namespace {

constexpr int boundMs = eventBoundMs;
const QString program = QStringLiteral(ZELTO_DEVSERVICE);

class DevserviceProgramTest : public ::testing::Test
{
protected:
    DevserviceProgramTest()
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        // Turns off AddressSanitizer's leak check at exit, which could otherwise change the exit
        // code that run() compares.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        process.setProcessEnvironment(environment);
    }
    ~DevserviceProgramTest() override
    {
        // Killing and then waiting lets the process end before the QProcess that owns it is
        // destroyed.
        process.kill();
        process.waitForFinished(boundMs);
    }

    // Starts the program and waits until it has printed its configuration lines or ended.
    bool start(const QStringList &arguments)
    {
        process.start(program, arguments);
        return waitFor(
            [&] {
                output += QString::fromLocal8Bit(process.readAllStandardOutput());
                // The token line comes last, and the trailing newline means that line has been
                // read in full, not cut off mid-read.
                return output.contains(QStringLiteral("ZELTO_SERVICE_TOKEN=")) && output.endsWith(u'\n');
            },
            boundMs);
    }
    bool waitForOutput(const QString &text)
    {
        return waitFor(
            [&] {
                output += QString::fromLocal8Bit(process.readAllStandardOutput());
                return output.contains(text);
            },
            boundMs);
    }
    QString printed(const QString &pattern) const
    {
        // MultilineOption lets ^ and $ anchor at each printed line; the result is group 1 of the
        // first match, or empty when nothing matches.
        return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(output).captured(1);
    }
    // Runs the program to its end and gives its exit code.
    int run(const QStringList &arguments)
    {
        process.start(program, arguments);
        // The ten-minute bound leaves room for the media-making run, which may have to produce
        // every file.
        EXPECT_TRUE(process.waitForFinished(10 * 60 * 1000));
        output = QString::fromLocal8Bit(process.readAllStandardOutput());
        errors = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitCode();
    }

    QProcess process;
    QString output;
    QString errors;
};

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Port 0 lets the system choose a free port; the probe closes on return, so the program can
    // then listen there.
    return probe.serverPort();
}

TEST_F(DevserviceProgramTest, PrintsWhereItServesAndADemoSignInThatWorksThere)
{
    const quint16 port = freePort();
    ASSERT_TRUE(start({QStringLiteral("--port"), QString::number(port)})) << output.toStdString();
    const QString base = printed(QStringLiteral("^ZELTO_SERVICE_BASE=(.*)$"));
    EXPECT_EQ(base, QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port));
    const QString token = printed(QStringLiteral("^ZELTO_SERVICE_TOKEN=(.*)$"));
    // The whole token must fit the pattern, so a line with extra text after the token fails.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]{2}_[0-9a-f]{12}\\.[0-9a-f]{40}$")).match(token).hasMatch())
        << token.toStdString();
    // Captures the last word of the line that ends with "password".
    const QString password = printed(QStringLiteral("password (\\S+)$"));
    ASSERT_FALSE(password.isEmpty()) << output.toStdString();

    ZeltoApi api{ServiceConfig(base, token)};
    const Session session = awaitTask(api.login(QStringLiteral("demo"), password));
    EXPECT_EQ(session.subscriptions.size(), 3);
    // The service writes each request it answers to its output, which shows that the login reached
    // this service.
    EXPECT_TRUE(waitForOutput(QStringLiteral("[service] POST /api/v1/auth/login")));
}

TEST_F(DevserviceProgramTest, EndsWithTheReasonWhenItCannotServe)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    // Each case must end with a nonzero code and name its reason on either output stream.
    const struct {
        const char *name;
        QStringList arguments;
        QString reason;
    } cases[] = {
        {"a taken port", {"--port", QString::number(taken.serverPort())}, "cannot listen on 127.0.0.1"},
        {"no media", {"--media", "/nonexistent/media"}, "make the media with"},
        {"a port that is none", {"--port", "http"}, "--port"},
    };
    for (const auto &c : cases) {
        EXPECT_NE(run(c.arguments), 0) << c.name;
        EXPECT_TRUE(errors.contains(c.reason) || output.contains(c.reason)) << c.name << ": " << errors.toStdString();
    }
}

TEST_F(DevserviceProgramTest, MakingTheMediaAgainKeepsWhatIsMade)
{
    // The media folder already exists here, so making it again must keep every file and report
    // that none were made.
    ASSERT_EQ(run({QStringLiteral("--make-media"), QStringLiteral(ZELTO_DEMO_MEDIA)}), 0) << errors.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral(": 0 made"))) << output.toStdString();
}

} // namespace
} // namespace zelto::testing
