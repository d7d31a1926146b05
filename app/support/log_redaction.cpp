#include "support/log_redaction.h"

#include <QRegularExpression>
#include <cstdio>

namespace zelto {

namespace {

struct Rule {
    QRegularExpression pattern;
    QString replacement;
};

const QList<Rule> &rules()
{
    static const QList<Rule> all = [] {
        const auto ci = QRegularExpression::CaseInsensitiveOption;
        return QList<Rule>{
            // Query and form values whose key ends in a credential word: play_token=, refresh_token=,
            // X-Auth-Token=, stb_mac= as well as token= itself.
            {QRegularExpression(QStringLiteral(R"(\b([\w.-]*(?:username|password|mac|token|pin))=([^&\s#"']*))"), ci),
             QStringLiteral("\\1=***")},
            // Xtream stream paths: /live/u/p/, /movie/u/p/, /series/u/p/ and /timeshift/u/p/.
            {QRegularExpression(QStringLiteral(R"(/(live|movie|series|timeshift)/[^/\s?#"']+/[^/\s?#"']+/)"), ci),
             QStringLiteral("/\\1/***/***/")},
            // Short live paths right after the host: http://host/u/p/123.ts
            {QRegularExpression(
                 QStringLiteral(
                     R"((\b[a-z][a-z0-9+.-]*://[^/\s"']+)/[^/\s?#"']+/[^/\s?#"']+/(\d+(\.[a-z0-9]+)?)(?=$|[\s?#"']))"),
                 ci),
             QStringLiteral("\\1/***/***/\\2")},
            // Bearer tokens in headers.
            {QRegularExpression(QStringLiteral(R"(\b(Bearer)\s+[^\s"']+)"), ci), QStringLiteral("\\1 ***")},
            // MAC addresses anywhere (a MAG line's credential).
            {QRegularExpression(QStringLiteral(R"(\b([0-9a-f]{2}[:-]){5}[0-9a-f]{2}\b)"), ci),
             QStringLiteral("**:**:**:**:**:**")},
        };
    }();
    return all;
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "log";
}

void redactingHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const QByteArray line = redactSecrets(message).toLocal8Bit();
    std::fprintf(stderr, "[%s] %s\n", levelName(type), line.constData());
    std::fflush(stderr);
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

QString redactSecrets(const QString &line)
{
    QString out = line;
    for (const Rule &rule : rules())
        out.replace(rule.pattern, rule.replacement);
    return out;
}

void installRedactingMessageHandler()
{
    qInstallMessageHandler(redactingHandler);
}

} // namespace zelto
