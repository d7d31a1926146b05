#include "engine/app_host.h"
#include "engine/plugin_registrar.h"
#include "support/async.h"
#include "ui/root/app_main.h"

#include <QtQml/qqmlextensionplugin.h>

// The app's QML modules live in this library: their static plug-ins register them when the
// QML engine first imports them.
Q_IMPORT_QML_PLUGIN(ZeltoTVPlugin)
Q_IMPORT_QML_PLUGIN(ZeltoTV_PlaybackPlugin)

// The one C entry the host calls after loading data/app.so. The app's entry goes on on the
// event loop; the host shows its window once the root view is attached.
extern "C" Q_DECL_EXPORT int zelto_app_main(const AppHost *host)
{
    const bool complete = host && host->qmlEngine && host->window && host->messenger && host->registrar &&
                          host->lifecycle && host->registrar->secureStorage();
    if (!complete)
        return 1;
    zelto::fireAndForget(zelto::main(host));
    return 0;
}
