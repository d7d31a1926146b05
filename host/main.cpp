#include "engine/project.h"
#include "host/core/host_window.h"
#include "host/core/initial_bounds.h"
#include "host/platform/host_platform.h"
#include "plugins/plugin_registrant.h"

#include <QGuiApplication>
#include <memory>

namespace {

constexpr int windowFailed = 1;

// Qt sizes the atlas of small pictures after the window, 8 MiB for one of 1280 x 760, and holds
// all of it from the first picture on; with a software renderer such as Mesa's llvmpipe that is
// the program's own memory. The app's small pictures (the logo, channel logos, avatars) fit into
// 1 MiB, and larger ones get textures of their own, as they do beyond half the atlas anyway.
void sizePictureAtlas()
{
    for (const char *side : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"}) {
        if (!qEnvironmentVariableIsSet(side))
            qputenv(side, "512");
    }
}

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
    sizePictureAtlas();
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
