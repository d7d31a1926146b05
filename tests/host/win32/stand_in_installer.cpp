// Stands in for a downloaded installer: leaves "<its own path>.ran" holding the number of
// arguments it was given, then ends.
#include <cstdio>
#include <string>
#include <windows.h>

int main(int argc, char **)
{
    wchar_t own[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 1;
    const std::wstring mark = std::wstring(own) + L".ran";
    FILE *file = _wfopen(mark.c_str(), L"wb");
    if (!file)
        return 1;
    std::fprintf(file, "%d", argc - 1);
    std::fclose(file);
    return 0;
}
