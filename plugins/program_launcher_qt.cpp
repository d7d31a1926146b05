#include "plugins/program_launcher_plugin.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace zelto {

bool DesktopProgramLauncher::startDetached(const QString &program)
{
    if (!QDir::isAbsolutePath(program) || !QFileInfo(program).isFile())
        return false;
    return QProcess::startDetached(program, {});
}

} // namespace zelto
