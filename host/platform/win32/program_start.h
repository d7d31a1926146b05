#pragma once

#include <string>

namespace zelto::win32 {

// Starts the program file at an absolute path through the shell, detached and without
// arguments, in its own folder; a program whose manifest asks for elevation gets the system's
// prompt. A bare or relative name is refused, so no search path can choose the program.
// True when the program was started.
bool StartDetachedProgram(const std::wstring &path);

} // namespace zelto::win32
