#include "engine/app_host.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

// The one C entry the host calls after loading data/app.so.
extern "C" Q_DECL_EXPORT int zelto_app_main(const AppHost *host)
{
    if (!host || !host->qmlEngine || !host->window)
        return 1;
    host->qmlEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(host->qmlEngine, QUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/qml/ZeltoRoot.qml")));
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root)
        return 1;
    root->setParentItem(host->window->contentItem());
    root->setParent(host->window);
    if (host->rootViewAttached)
        host->rootViewAttached();
    return 0;
}
