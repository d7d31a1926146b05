/*
 * Prepares the host's QML engine and builds ZeltoRoot.qml into the host window in two phases. It
 * returns 1 when the host lacks an engine or a window, or when the root is not a QQuickItem, and 0
 * otherwise.
 */
#include "engine/app_host.h"
#include "net_image_factory.h"
#include "widgets_module.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUrl>

// The one C entry the host calls after loading data/app.so.
extern "C" Q_DECL_EXPORT int zelto_app_main(const AppHost *host)
{
    if (!host || !host->qmlEngine || !host->window)
        return 1;
    zelto::registerUiModule();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    zelto::NetImageFactory::install(host->qmlEngine, zelto::NetImageFactory::defaultCacheDir());
    host->qmlEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(host->qmlEngine, QUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/qml/ZeltoRoot.qml")));
    auto *root = qobject_cast<QQuickItem *>(component.beginCreate(host->qmlEngine->rootContext()));
    if (!root)
        return 1;
    // The item joins the window's scene before completeCreate, so QML completion handlers already
    // see it placed. The QObject parent on the next line ties the item's lifetime to the window.
    root->setParentItem(host->window->contentItem());
    root->setParent(host->window);
    component.completeCreate();
    if (host->rootViewAttached)
        host->rootViewAttached();
    return 0;
}
