#include "engine/project.h"
#include "host/core/host_window.h"
#include "host/core/initial_bounds.h"
#include "host/platform/host_platform.h"
#include "plugins/plugin_registrant.h"

#include <QGuiApplication>
#include <memory>

namespace {

constexpr int windowFailed = 1;

zelto::InitialBounds initialBounds()
{
    const auto area = zelto::platform::PrimaryWorkArea();
    return zelto::ComputeInitialBounds(area, zelto::platform::MonitorScale(area.left, area.top));
}

} // namespace

int main(int argc, char **argv)
{
    zelto::platform::PrepareConsole();
    // The platform names the per-user application-support folder after these.
    QCoreApplication::setOrganizationName(QStringLiteral("Zelto TV"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelto TV"));
    zelto::preparePlugins();
    QGuiApplication application(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    zelto::platform::EnterComApartment();

    zelto::Project project(QStringLiteral("data"));
    project.setArguments(zelto::platform::CommandLineArguments());
    auto window = std::make_unique<zelto::HostWindow>(project);
    const auto bounds = initialBounds();
    if (!window->Create(QStringLiteral("Zelto TV"), {bounds.x, bounds.y}, {bounds.width, bounds.height}))
        return windowFailed;
    window->SetQuitWhenClosed(true);

    const int exitCode = QGuiApplication::exec();
    zelto::platform::LeaveComApartment();
    window.reset();
    return exitCode;
}
