#pragma once

#include "engine/program_launcher.h"

namespace zelto {

// Starts a program file by its absolute path: through the shell on Windows, so that an
// installer that asks for elevation gets its prompt; as a detached process elsewhere.
class DesktopProgramLauncher final : public ProgramLauncher
{
public:
    bool startDetached(const QString &program) override;
};

} // namespace zelto
