#pragma once

#include "engine/url_launcher.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace zelto {

// The service's web pages (privacy policy, terms of use, contact), opened in the system
// browser through the platform's URL launcher. A page that cannot be opened is not reported.
class WebPages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit WebPages(QObject *parent = nullptr);

    // Who opens the pages and the site they belong to; the app entry gives both, tests a fake
    // launcher. Without a launcher or a site nothing opens.
    static void install(std::shared_ptr<UrlLauncher> launcher, QUrl site);

    // path: a page of the site, such as "/gizlilik-politikasi".
    Q_INVOKABLE void open(const QString &path) const;
    // An address of another site (a trailer's watch page) through the same launcher.
    static void openOutside(const QUrl &address);
};

} // namespace zelto
