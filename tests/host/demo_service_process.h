#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The built demo service (tools/devservice) as scripts/run --demo starts it, with what it
// printed at start and the requests it has logged since.
class DemoServiceProcess
{
public:
    explicit DemoServiceProcess(const QString &program);
    ~DemoServiceProcess();
    DemoServiceProcess(const DemoServiceProcess &) = delete;
    DemoServiceProcess &operator=(const DemoServiceProcess &) = delete;

    // Starts the service and waits until it has printed its configuration; false if it did not.
    bool start(int boundMs);
    // Everything the service printed so far.
    const QString &log();
    // Whether the text appears in the log at or after the offset within the bound.
    bool waitForLog(const QString &text, int boundMs, qsizetype from = 0);
    // Whether the pattern matches in the log at or after the offset within the bound.
    bool waitForMatch(const QRegularExpression &pattern, int boundMs, qsizetype from = 0);

    // The first capture of the pattern in the printed start text, one line at a time.
    QString printed(const QString &pattern) const;
    QString base() const { return printed(QStringLiteral("^ZELTO_SERVICE_BASE=(.*)$")); }
    QString accessToken() const { return printed(QStringLiteral("^ZELTO_SERVICE_TOKEN=(.*)$")); }
    QString password() const { return printed(QStringLiteral(R"(password (\S+)$)")); }
    QString pin() const { return printed(QStringLiteral(R"(PIN (\d+))")); }
    // The environment of a player pointed at this service, with its settings, caches and the
    // session bus of this process in the home folder.
    QProcessEnvironment playerEnvironment(const QString &home) const;

    // What the run hands out that no log of the player may hold: the sign-in, the PIN, the
    // app's token, the lines' credentials and the MAC.
    QStringList secrets() const;
    // The first of the secrets, the further ones or a token the service or the portal issued
    // that the text holds as a word of its own; empty when it holds none.
    QString secretIn(const QString &text, const QStringList &further = {}) const;

private:
    QProcess m_process;
    QString m_program;
    QString m_log;
};
