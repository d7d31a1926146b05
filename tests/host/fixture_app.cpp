#include "engine/app_host.h"
#include "engine/app_lifecycle.h"
#include "engine/plugin_registrar.h"

#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

// A stand-in for data/app.so: like the app it attaches a root view (one plain colour) after its
// entry has returned, and it tells the tests what the host gave it: zelto_fixture_host() for
// tests in the same process, the file named by ZELTO_FIXTURE_REPORT for a whole program.
// ZELTO_FIXTURE_FAIL makes the entry fail.

namespace {

const AppHost *givenHost = nullptr;

void report(const QString &line)
{
    QFile file(qEnvironmentVariable("ZELTO_FIXTURE_REPORT"));
    if (!file.fileName().isEmpty() && file.open(QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

QCoro::Task<void> noteExit()
{
    report(QStringLiteral("exit hook"));
    co_return;
}

void attachRootView(const AppHost *host)
{
    QQmlComponent component(host->qmlEngine);
    component.setData("import QtQuick\nRectangle { objectName: \"fixtureRoot\"; color: \"#2e8b57\" }", QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    root->setParentItem(host->window->contentItem());
    root->setParent(host->window);
    host->rootViewAttached();
}

} // namespace

extern "C" Q_DECL_EXPORT int zelto_app_main(const AppHost *host)
{
    givenHost = host;
    if (qEnvironmentVariableIsSet("ZELTO_FIXTURE_FAIL"))
        return 1;
    report(QStringLiteral("arguments ") + host->arguments.join(QLatin1Char('|')));
    report(QStringLiteral("plugins ") + host->registrar->registrationOrder().join(QLatin1Char(',')));
    host->lifecycle->addExitHook(&noteExit);
    QMetaObject::invokeMethod(
        host->window, [host] { attachRootView(host); }, Qt::QueuedConnection);
    return 0;
}

extern "C" Q_DECL_EXPORT const AppHost *zelto_fixture_host()
{
    return givenHost;
}
