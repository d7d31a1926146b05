/*
 * Restricts URLs to web addresses before the desktop opens them, and registers that launcher
 * together with the program launcher.
 */
#include "plugins/url_launcher_plugin.h"

#include "engine/plugin_registrar.h"
#include "plugins/program_launcher_plugin.h"

#include <QDesktopServices>

namespace zelto {

namespace {

bool isWebAddress(const QUrl &url)
{
    // Lower-casing makes the scheme check case-insensitive, so "HTTPS" passes.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

bool DesktopUrlLauncher::open(const QUrl &url)
{
    // Short-circuit evaluation means QDesktopServices is never called for a refused URL; false
    // covers both a refusal and a failure of the desktop.
    return isWebAddress(url) && QDesktopServices::openUrl(url);
}

void registerUrlLauncherPlugin(PluginRegistrar &registrar)
{
    registrar.setUrlLauncher(std::make_shared<DesktopUrlLauncher>());
    registrar.setProgramLauncher(std::make_shared<DesktopProgramLauncher>());
    registrar.noteRegistered(QStringLiteral("url_launcher"));
}

} // namespace zelto
