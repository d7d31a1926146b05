#include "plugins/program_launcher_plugin.h"

#include "host/platform/win32/program_start.h"

#include <QDir>

namespace zelto {

bool DesktopProgramLauncher::startDetached(const QString &program)
{
    return win32::StartDetachedProgram(QDir::toNativeSeparators(program).toStdWString());
}

} // namespace zelto
