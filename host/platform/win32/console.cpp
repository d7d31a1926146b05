#include "host/platform/win32/console.h"

#include <cstdio>
#include <io.h>
#include <iostream>
#include <windows.h>

namespace zelto::win32 {

namespace {

void reopenOnConsole(FILE *stream, int descriptor)
{
    FILE *reopened = nullptr;
    // Points the C stream at the new console; if that fails, the descriptor is made a copy of
    // stdout's.
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0)
        _dup2(_fileno(stdout), descriptor);
}

} // namespace

void PrepareConsole()
{
    // When attaching to the parent's console fails and a debugger is present, a console of our own
    // is made; otherwise no console is opened.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        AttachOrCreateConsole();
}

void AttachOrCreateConsole()
{
    if (!AllocConsole())
        return;
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    std::ios::sync_with_stdio();
}

} // namespace zelto::win32
