/*
 * Builds the service configuration from service.json and the environment, and checks it. load()
 * reads the file, lets each non-empty environment variable override the file's value, and hands
 * the three texts to the constructor. The constructor either stores a trimmed base and the token
 * or records the first problem it finds. The site is worked out whether or not the base is valid.
 * defaultFilePath finds the file through the path of the loaded library.
 */
#include "service/service_config.h"

#include "support/loopback.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <dlfcn.h>

namespace zelto {

namespace {

const QString notConfigured = QStringLiteral("The service is not configured (service.json beside the app, or "
                                             "ZELTO_SERVICE_BASE and ZELTO_SERVICE_TOKEN).");

QString baseProblem(const QUrl &url)
{
    // A base with user info, a query or a fragment is refused, because endpoint paths are appended
    // to the base as text.
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return QStringLiteral("The service address is not a plain web address.");
    const QString scheme = url.scheme();
    // Plain http is accepted only for a host that isLoopbackHost accepts.
    if (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host())))
        return {};
    return QStringLiteral("The service address must use https (http only for 127.0.0.1 and localhost).");
}

// The token goes into a header: visible ASCII only.
bool isHeaderSafe(const QString &token)
{
    for (const QChar c : token)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    return true;
}

// The given site when it is a plain web address, else the scheme, host and port of the base.
QUrl siteOf(const QString &site, const QString &base)
{
    const QUrl given(site, QUrl::StrictMode);
    const bool web = given.scheme() == QLatin1String("https") || given.scheme() == QLatin1String("http");
    if (web && !given.host().isEmpty() && given.userInfo().isEmpty() && !given.hasQuery() && !given.hasFragment()) {
        QUrl plain = given;
        QString path = plain.path();
        while (path.endsWith(u'/'))
            path.chop(1);
        plain.setPath(path);
        return plain;
    }
    const QUrl service(base, QUrl::StrictMode);
    if (service.host().isEmpty())
        return {};
    return service.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

QString environmentOr(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    // An empty variable counts as unset, so it cannot clear a value taken from the file.
    return value.isEmpty() ? fallback : value;
}

} // namespace

ServiceConfig::ServiceConfig() : m_problem(notConfigured) {}

ServiceConfig::ServiceConfig(const QString &base, const QString &token, const QString &site)
    : m_site(siteOf(site, base))
{
    // An empty base or token reports "not configured" rather than a bad address.
    if (base.isEmpty() || token.isEmpty()) {
        m_problem = notConfigured;
        return;
    }
    m_problem = baseProblem(QUrl(base, QUrl::StrictMode));
    // The token is checked only once the base passes, so problem() names the first failure.
    if (m_problem.isEmpty() && !isHeaderSafe(token))
        m_problem = QStringLiteral("The service access token holds characters a request header cannot carry.");
    // m_base and m_token stay empty whenever m_problem is set.
    if (!m_problem.isEmpty())
        return;
    m_base = base;
    while (m_base.endsWith(u'/'))
        m_base.chop(1);
    m_token = token;
}

ServiceConfig ServiceConfig::load()
{
    return load(defaultFilePath());
}

ServiceConfig ServiceConfig::load(const QString &filePath)
{
    QJsonObject file;
    bool unreadable = false;
    QFile input(filePath);
    // A missing or unopenable file leaves file empty and unreadable false, so only environment
    // variables count and any failure keeps the constructor's message.
    if (input.open(QIODevice::ReadOnly)) {
        const QJsonDocument document = QJsonDocument::fromJson(input.readAll());
        // Text that is not a JSON object is remembered, but it is reported only when the
        // environment does not make the configuration usable.
        unreadable = !document.isObject();
        file = document.object();
    }
    ServiceConfig config(environmentOr("ZELTO_SERVICE_BASE", file.value(u"base").toString()),
                         environmentOr("ZELTO_SERVICE_TOKEN", file.value(u"token").toString()),
                         environmentOr("ZELTO_SERVICE_SITE", file.value(u"site").toString()));
    // Environment values can therefore rescue a broken file. The file message replaces the
    // constructor's only when the result is unusable.
    if (!config.isUsable() && unreadable)
        config.m_problem = QStringLiteral("service.json is not a JSON object.");
    return config;
}

QString ServiceConfig::defaultFilePath()
{
    Dl_info info{};
    // Any object of this library names the file it was loaded from.
    if (dladdr(&notConfigured, &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/service.json");
}

} // namespace zelto
