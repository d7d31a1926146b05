#pragma once

#include "common/event_bound.h"
#include "common/wait_for.h"
#include "screen_harness.h"
#include "state/state_fixture.h"
#include "ui/navigator/navigator.h"
#include "ui/root/app_scope.h"
#include "ui/root/root_router.h"

#include <QQmlComponent>
#include <memory>

namespace zelto::testing {

// The app's root view in a window of its own, over the state of the fixture.
class RootViewTest : public StateTest
{
protected:
    ~RootViewTest() override
    {
        screen.reset();
        AppScope::install(nullptr);
    }

    // The root view over the current state, on a computer or a television.
    void showApp(QSize size = {1280, 720}, bool tv = false)
    {
        AppScope::install(state.get());
        screen = std::make_unique<ScreenHarness>(size, tv);
        ASSERT_TRUE(screen->loadFile(QStringLiteral("ui/root/ZeltoApp.qml")));
    }

    RootRouter &router() const { return *qobject_cast<RootRouter *>(screen->find(QStringLiteral("rootRouter"))); }
    Navigator &navigator() const { return *Navigator::of(screen->root()); }

    // Opens a page above the root view; its task ends when the page goes.
    RunningTask<QVariant> pushPage(const QByteArray &qml = "import QtQuick\nItem { objectName: \"pushedPage\" }")
    {
        auto *component = new QQmlComponent(&screen->engine(), screen->root());
        component->setData(qml, QUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/tests/Pushed.qml")));
        return RunningTask<QVariant>(navigator().open(QVariant::fromValue(component), {}));
    }

    bool shows(const char *objectName) const
    {
        return waitFor(
            [&] {
                const QQuickItem *item = screen->item(QString::fromLatin1(objectName));
                return item && item->isVisible();
            },
            eventBoundMs);
    }
    bool hidden(const char *objectName) const
    {
        return waitFor(
            [&] {
                const QQuickItem *item = screen->item(QString::fromLatin1(objectName));
                return !item || !item->isVisible();
            },
            eventBoundMs);
    }
    bool gone(const char *objectName) const
    {
        return waitFor([&] { return screen->find(QString::fromLatin1(objectName)) == nullptr; }, eventBoundMs);
    }

    std::unique_ptr<ScreenHarness> screen;
};

} // namespace zelto::testing
