#pragma once

#include <QString>

namespace zelto {

// Starts a program file (the downloaded installer) detached, without arguments, the way the
// system's shell opens it, so that a program that needs elevation gets its prompt.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;
    // program is an absolute path; true when the program was started.
    virtual bool startDetached(const QString &program) = 0;
};

} // namespace zelto
