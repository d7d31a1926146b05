/*
 * Thin coroutines that open the browse tab's screens. Each awaits its screen's own opener, so the
 * caller's task lasts as long as that opener does.
 */
#include "screens/browse/browse_pages.h"

#include "screens/category_editor/category_editor_state.h"
#include "screens/category_grid/category_grid_state.h"
#include "screens/search/search_screen_state.h"
#include "ui/navigator/navigator.h"

#include <QUrl>

namespace zelto {

QCoro::Task<void> openSearch(QObject *context)
{
    co_await SearchScreenState::open(context);
}

QCoro::Task<void> openSettings(QObject *context)
{
    // With no navigator found for context, nothing opens and the task ends at once.
    if (Navigator *navigator = Navigator::of(context))
        co_await navigator->open(QUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/settings/SettingsScreen.qml")), {});
}

QCoro::Task<void> openCategoryGrid(QObject *context, Kind kind, Category category)
{
    co_await CategoryGridState::open(context, kind, std::move(category));
}

QCoro::Task<void> openCategoryEditor(QObject *context, Kind kind)
{
    co_await CategoryEditorState::open(context, kind);
}

} // namespace zelto
