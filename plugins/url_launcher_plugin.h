#pragma once

#include "engine/url_launcher.h"

namespace zelto {

class PluginRegistrar;

// Opens web addresses in the system browser; any scheme but http and https is refused, so a
// service text can never start a local program or open a file.
class DesktopUrlLauncher final : public UrlLauncher
{
public:
    bool open(const QUrl &url) override;
};

// Registers the URL launcher and, beside it, the program launcher.
void registerUrlLauncherPlugin(PluginRegistrar &registrar);

} // namespace zelto
