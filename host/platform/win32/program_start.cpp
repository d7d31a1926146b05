#include "host/platform/win32/program_start.h"

#include <filesystem>
#include <system_error>
#include <windows.h>

#include <shellapi.h>

namespace zelto::win32 {

// Checks that the path is absolute and names an existing regular file, then starts it with
// ShellExecuteExW; on success the process handle is closed at once, since nothing waits on the
// child.
bool StartDetachedProgram(const std::wstring &path)
{
    const std::filesystem::path program(path);
    std::error_code failure;
    // The error_code overload makes a failed filesystem query return false instead of throwing, so
    // an unreadable path is refused.
    if (path.empty() || !program.is_absolute() || !std::filesystem::is_regular_file(program, failure))
        return false;
    const std::wstring folder = program.parent_path().wstring();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // Synchronous start, no error dialog of the shell's own: the app shows the failure.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info))
        return false;
    // SEE_MASK_NOCLOSEPROCESS hands back a process handle only when one was made, hence the check
    // before closing it.
    if (info.hProcess)
        CloseHandle(info.hProcess);
    return true;
}

} // namespace zelto::win32
