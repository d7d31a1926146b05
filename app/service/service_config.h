#pragma once

#include <QString>
#include <QUrl>

namespace zelto {

// Where the service lives and the access token that names this application to it. Read from
// "service.json" beside the app library ({"base": ..., "token": ...}); ZELTO_SERVICE_BASE and
// ZELTO_SERVICE_TOKEN override either value. The base must be https, plain http only for
// 127.0.0.1 and localhost. A configuration that cannot be used says why in problem(); service
// calls then fail and the app still runs in guest mode. The service's web site, whose pages
// the app opens in the browser, is "site" (ZELTO_SERVICE_SITE), an http or https address; without
// one it is the origin of the base.
class ServiceConfig
{
public:
    // Not configured.
    ServiceConfig();
    ServiceConfig(const QString &base, const QString &token, const QString &site = {});

    static ServiceConfig load();
    static ServiceConfig load(const QString &filePath);
    // service.json in the folder of the loaded app library.
    static QString defaultFilePath();

    bool isUsable() const { return m_problem.isEmpty(); }
    const QString &problem() const { return m_problem; }
    // Without a trailing "/"; endpoint paths are appended to it.
    const QString &base() const { return m_base; }
    const QString &token() const { return m_token; }
    // Without a trailing "/"; empty when neither a site nor a base is known.
    const QUrl &site() const { return m_site; }

private:
    QString m_base;
    QString m_token;
    QUrl m_site;
    QString m_problem;
};

} // namespace zelto
