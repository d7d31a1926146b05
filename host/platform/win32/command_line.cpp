#include "host/platform/win32/command_line.h"

#include "host/platform/win32/wide_to_utf8.h"

#include <windows.h>

#include <shellapi.h>

namespace zelto::win32 {

std::vector<std::string> CommandLineArguments()
{
    return CommandLineArguments(GetCommandLineW());
}

// CommandLineToArgvW splits the text by the shell's rules. Index 0 is the program path and is
// skipped, and the array it allocates is released with LocalFree.
std::vector<std::string> CommandLineArguments(const wchar_t *commandLine)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(commandLine, &count);
    if (!arguments)
        return {};
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i)
        result.push_back(WideToUtf8(arguments[i]));
    LocalFree(arguments);
    return result;
}

} // namespace zelto::win32
