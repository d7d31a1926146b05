/*
 * Opens a title's placeholder page on the context's navigator, titled with the cleaned name and
 * closable. A title of category "__hero" is first passed through the app state's resolveHero.
 */
#include "ui/navigator/detail_route.h"

#include "sources/catalog_names.h"
#include "state/app_state.h"
#include "ui/navigator/navigator.h"
#include "ui/root/app_scope.h"

#include <QPointer>

namespace zelto {

namespace {

const QUrl placeholderPage(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/placeholder/RoutePlaceholder.qml"));
const QString serviceCategory = QStringLiteral("__hero");

} // namespace

QCoro::Task<void> DetailRoute::open(QObject *context, Item item)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    const QVariantMap properties{{QStringLiteral("title"), cleanName(item.name)}, {QStringLiteral("closable"), true}};
    // Completes when the page goes away; what it was closed with is dropped.
    co_await navigator->open(placeholderPage, properties);
}

QCoro::Task<void> DetailRoute::openHero(QObject *context, Item item)
{
    // Guards the context across the awaited resolve: if the context is destroyed meanwhile,
    // nothing opens.
    const QPointer<QObject> mounted(context);
    AppState *app = AppScope::read();
    // Without an app state, a hero title opens as it is, unresolved.
    if (item.category == serviceCategory && app) {
        const Item resolved = co_await app->resolveHero(item);
        if (!mounted)
            co_return;
        // open() looks up the navigator again from the same context.
        co_await open(context, resolved);
        co_return;
    }
    co_await open(context, item);
}

} // namespace zelto
