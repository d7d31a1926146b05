/*
 * Runs the demo service as a child process and gathers its standard output, so tests can wait for
 * log text, read the configuration it printed at start, build a player environment pointed at it
 * and search a player's text for secrets. Every read goes through log(), which appends newly
 * arrived output to m_log. printed() and the accessors built on it only see what an earlier log()
 * call gathered, so start() has to succeed before base(), accessToken() or secrets() give
 * anything.
 */
#include "demo_service_process.h"
#include "common/wait_for.h"

#include <QTest>

using zelto::testing::waitFor;

namespace {

// Tokens the service and the portal issue while the player runs.
const QRegularExpression issuedToken(QStringLiteral(R"(\b((ut|rt|pt)-\d+-[0-9a-f]{32}|tok-\d+)\b)"));

// The text as a word of its own: a PIN of four digits may well be part of a port number, or the
// fraction of a coordinate that Qt's focus log prints ("geometry=-23.4297,56").
bool holds(const QString &text, const QString &secret)
{
    // The lookarounds reject a neighbouring letter or digit and a decimal point with a digit on
    // its far side: with secret 4297, "-23.4297,56" does not match, while "PIN 4297." does, since
    // the point there has no digit after it.
    const QRegularExpression word(QStringLiteral("(?<![0-9A-Za-z])(?<![0-9]\\.)%1(?![0-9A-Za-z])(?!\\.[0-9])")
                                      .arg(QRegularExpression::escape(secret)));
    return word.match(text).hasMatch();
}

} // namespace

DemoServiceProcess::DemoServiceProcess(const QString &program) : m_program(program)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    // Leak detection is turned off for the child, so a sanitizer build of the service does not
    // print a leak report when it is killed.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    m_process.setProcessEnvironment(environment);
}

DemoServiceProcess::~DemoServiceProcess()
{
    // Killed and then waited for up to 30 seconds, so the process has ended before the QProcess
    // member is destroyed.
    m_process.kill();
    m_process.waitForFinished(30000);
}

bool DemoServiceProcess::start(int boundMs)
{
    m_process.start(m_program, {});
    // The configuration is printed last, in one piece.
    return waitFor([&] { return log().contains(QStringLiteral("ZELTO_SERVICE_TOKEN=")) && m_log.endsWith(u'\n'); },
                   boundMs);
}

const QString &DemoServiceProcess::log()
{
    // Appends only what arrived since the previous call, so polling log() in a wait loop grows the
    // text step by step; each chunk is decoded on its own.
    m_log += QString::fromLocal8Bit(m_process.readAllStandardOutput());
    return m_log;
}

bool DemoServiceProcess::waitForLog(const QString &text, int boundMs, qsizetype from)
{
    // Each poll calls log(), so output is read while waiting; a caller can pass the log size taken
    // before an action as from to skip older lines.
    return waitFor([&] { return log().indexOf(text, from) >= 0; }, boundMs);
}

bool DemoServiceProcess::waitForMatch(const QRegularExpression &pattern, int boundMs, qsizetype from)
{
    return waitFor([&] { return pattern.match(log(), from).hasMatch(); }, boundMs);
}

QString DemoServiceProcess::printed(const QString &pattern) const
{
    // Reads m_log as already gathered without draining the process; when nothing matches, the
    // first capture is an empty string.
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(m_log).captured(1);
}

QProcessEnvironment DemoServiceProcess::playerEnvironment(const QString &home) const
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    // Passes this process's session bus on, so the player reaches the same Secret Service as the
    // test.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("ZELTO_SERVICE_BASE"), base());
    environment.insert(QStringLiteral("ZELTO_SERVICE_TOKEN"), accessToken());
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // The window's own scene graph: the video needs OpenGL.
    environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    return environment;
}

QStringList DemoServiceProcess::secrets() const
{
    // Joins the accessors with credentials taken from the printed start text and two fixed names.
    return {password(),
            pin(),
            accessToken(),
            printed(QStringLiteral(R"(user \S+, password ([^ ,]+))")),
            printed(QStringLiteral(R"(password=([^&\s]+))")),
            printed(QStringLiteral(R"(MAC (\S+)$)")),
            QStringLiteral("demo-m3u"),
            QStringLiteral("demo-mag")};
}

QString DemoServiceProcess::secretIn(const QString &text, const QStringList &further) const
{
    // The listed secrets are tried first, so one of them is returned ahead of an issued token;
    // only then does the token pattern decide, giving its whole match or an empty string.
    for (const QString &secret : secrets() + further) {
        if (holds(text, secret))
            return secret;
    }
    return issuedToken.match(text).captured();
}
