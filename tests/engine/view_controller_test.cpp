/*
 * Tests ViewController against a fixture app library. Loading must fail with a message when the
 * library or its entry point is missing. A successful run must give the app a host that refers to
 * the controller's own engine, window, messenger, registrar, lifecycle and arguments. Destruction
 * must tear down the root view first, then the QML engine, then the plug-ins. The fixture library
 * exports a function that returns the host it was given, and the tests read it back through
 * QLibrary.
 */
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "engine/plugin_registrar.h"
#include "engine/view_controller.h"

#include <QLibrary>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

using zelto::testing::waitFor;

using zelto::Project;
using zelto::ViewController;

namespace {

// The fixture app (tests/host/fixture_app.cpp) and a library without the entry.
const QString fixtureFolder = QStringLiteral(ZELTO_FIXTURE_APP_FOLDER);
const QString noEntryFolder = QStringLiteral(ZELTO_FIXTURE_NO_ENTRY_FOLDER);

// Resolves zelto_fixture_host in the fixture's app.so and calls it; the result is null when the
// symbol cannot be resolved.
const AppHost *fixtureHost()
{
    using HostGetter = const AppHost *(*)();
    auto getter = reinterpret_cast<HostGetter>(QLibrary::resolve(fixtureFolder + "/app.so", "zelto_fixture_host"));
    return getter ? getter() : nullptr;
}

// A plug-in service that notes when the registrar lets it go.
class ReleaseRecorder final : public zelto::SecureStorage
{
public:
    explicit ReleaseRecorder(std::shared_ptr<QStringList> order) : m_order(std::move(order)) {}
    ~ReleaseRecorder() override { m_order->append(QStringLiteral("plug-ins")); }
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<void> write(QString, QString) override { co_return; }
    QCoro::Task<void> remove(QString) override { co_return; }

private:
    std::shared_ptr<QStringList> m_order;
};

// Builds a project with its arguments set, returned by value to hand to the controller's
// constructor.
Project projectWith(const QString &folder, const QStringList &arguments = {})
{
    Project project(folder);
    project.setArguments(arguments);
    return project;
}

} // namespace

TEST(ViewController, MissingLibraryOrEntryIsAFailure)
{
    // Two cases: a folder with no library, and a library without the entry. Both must leave the
    // controller not ready, with a failure message, and run must refuse.
    for (const QString &folder : {QStringLiteral("/nonexistent/zelto/data"), noEntryFolder}) {
        QQuickWindow window;
        ViewController controller(&window, Project(folder));
        EXPECT_FALSE(controller.isReady()) << folder.toStdString();
        EXPECT_FALSE(controller.failure().isEmpty());
        EXPECT_FALSE(controller.run([] {}));
    }
}

TEST(ViewController, RunsTheAppEntryWithTheHostAndReportsTheRootView)
{
    QQuickWindow window;
    // The argument containing a space checks that arguments reach the host as separate, unchanged
    // list items.
    ViewController controller(&window, projectWith(fixtureFolder, {"a b", "c"}));
    ASSERT_TRUE(controller.isReady()) << controller.failure().toStdString();
    bool attached = false;
    // The callback is only recorded here; it runs after run returns and is waited for further
    // down.
    ASSERT_TRUE(controller.run([&] { attached = true; }));

    const AppHost *host = fixtureHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->qmlEngine, controller.engine());
    EXPECT_EQ(host->window, &window);
    EXPECT_EQ(host->messenger, controller.messenger());
    EXPECT_EQ(host->registrar, controller.registrar());
    EXPECT_EQ(host->lifecycle, controller.lifecycle());
    EXPECT_EQ(host->arguments, (QStringList{"a b", "c"}));
    EXPECT_TRUE(waitFor([&] { return attached; }, zelto::testing::eventBoundMs));
    // The app's root view must be the single child of the window's content item.
    EXPECT_EQ(window.contentItem()->childItems().size(), 1);
}

TEST(ViewController, ShutsDownTheAppsViewsThenTheEngineThenThePlugins)
{
    QQuickWindow window;
    auto order = std::make_shared<QStringList>();
    {
        ViewController controller(&window, Project(fixtureFolder));
        // The recorder is held by the controller's registrar, so its destructor marks the moment
        // the plug-ins are released.
        controller.registrar()->setSecureStorage(std::make_shared<ReleaseRecorder>(order));
        ASSERT_TRUE(controller.run([] {}));
        ASSERT_TRUE(
            waitFor([&] { return !window.contentItem()->childItems().isEmpty(); }, zelto::testing::eventBoundMs));
        // These connections record when the root view and the engine are destroyed. The lambdas
        // hold the shared order list, so they can still write after the controller's scope ends.
        QObject::connect(window.contentItem()->childItems().first(), &QObject::destroyed,
                         [order] { order->append(QStringLiteral("root view")); });
        QObject::connect(controller.engine(), &QObject::destroyed,
                         [order] { order->append(QStringLiteral("engine")); });
    }
    EXPECT_EQ(*order, (QStringList{"root view", "engine", "plug-ins"}));
    // The window outlives the controller, and its content item must be left without children.
    EXPECT_TRUE(window.contentItem()->childItems().isEmpty());
}
