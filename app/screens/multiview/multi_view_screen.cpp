/*
 * Opens the multi-view page with a state object that this coroutine owns. C++ ownership keeps the
 * QML engine from deleting it while the page holds it.
 */
#include "screens/multiview/multi_view_screen.h"

#include "screens/multiview/multi_view_state.h"
#include "ui/navigator/navigator.h"

#include <QQmlEngine>
#include <memory>

namespace zelto {

namespace {

const QUrl multiViewPage(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/multiview/MultiViewScreen.qml"));

} // namespace

QCoro::Task<void> pushMultiView(QObject *context, MultiViewScreen screen)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    const std::unique_ptr<MultiViewState> state = std::make_unique<MultiViewState>(std::move(screen));
    QQmlEngine::setObjectOwnership(state.get(), QQmlEngine::CppOwnership);
    const QVariantMap properties{{QStringLiteral("multiView"), QVariant::fromValue(state.get())}};
    co_await navigator->open(multiViewPage, properties);
    // After the page has gone, the tiles are stopped, and the wait for every engine release runs
    // before the unique_ptr frees the state.
    state->dispose();
    co_await state->released();
}

} // namespace zelto
