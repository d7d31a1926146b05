/*
 * Opens a title's detail screen on the calling screen's navigator, keeping the screen's state
 * alive until the navigator's open task completes. openHero first lets the app state resolve the
 * title, then opens the result only if the calling item still exists.
 */
#include "screens/detail/open_detail.h"

#include "screens/detail/detail_screen_state.h"
#include "state/app_state.h"
#include "ui/navigator/navigator.h"
#include "ui/root/app_scope.h"

#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

namespace zelto {

namespace {

const QUrl detailPage(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/detail/DetailScreen.qml"));

} // namespace

QCoro::Task<void> openDetail(QObject *context, Item item, std::optional<QString> episodeId)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    // The unique_ptr ends the state when the open task completes, and CppOwnership keeps the QML
    // engine from deleting it first.
    const std::unique_ptr<DetailScreenState> detail =
        std::make_unique<DetailScreenState>(std::move(item), std::move(episodeId));
    QQmlEngine::setObjectOwnership(detail.get(), QQmlEngine::CppOwnership);
    const QVariantMap properties{{QStringLiteral("detail"), QVariant::fromValue(detail.get())}};
    co_await navigator->open(detailPage, properties);
}

QCoro::Task<void> openHero(QObject *context, Item item)
{
    AppState *state = AppScope::read();
    // Without app state the title opens unresolved.
    if (!state) {
        co_await openDetail(context, std::move(item));
        co_return;
    }
    // A title of the source itself comes back at once.
    const QPointer<QObject> screen(context);
    const Item resolved = co_await state->resolveHero(std::move(item));
    if (screen)
        co_await openDetail(screen, resolved);
}

} // namespace zelto
