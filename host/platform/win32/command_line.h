#pragma once

#include <string>
#include <vector>

namespace zelto::win32 {

// The program's arguments after its own path, split the way the shell splits them and each
// converted with WideToUtf8. An empty list when the command line cannot be split.
std::vector<std::string> CommandLineArguments();
std::vector<std::string> CommandLineArguments(const wchar_t *commandLine);

} // namespace zelto::win32
