#include "screens/browse/browse_pages.h"

#include "settings/translations.h"
#include "ui/navigator/navigator.h"

#include <QUrl>
#include <QVariantMap>

namespace zelto {

namespace {

// The search and category screens take these places as they land.
QCoro::Task<void> openPlace(QObject *context, QString title)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    const QUrl place(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/placeholder/RoutePlaceholder.qml"));
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), title);
    properties.insert(QStringLiteral("closable"), true);
    co_await navigator->open(place, properties);
}

} // namespace

QCoro::Task<void> openSearch(QObject *context)
{
    co_await openPlace(context, L::t(QStringLiteral("search")));
}

QCoro::Task<void> openSettings(QObject *context)
{
    if (Navigator *navigator = Navigator::of(context))
        co_await navigator->open(QUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/settings/SettingsScreen.qml")), {});
}

QCoro::Task<void> openCategoryGrid(QObject *context, Kind, Category category)
{
    co_await openPlace(context, category.title);
}

QCoro::Task<void> openCategoryEditor(QObject *context, Kind)
{
    co_await openPlace(context, L::t(QStringLiteral("edit_categories")));
}

} // namespace zelto
