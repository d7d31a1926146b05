/*
 * Reads the running test program's own resources and exports through the Win32 API to check what
 * the program is built with. It checks the version strings and fixed version numbers, a single
 * icon group of seven sizes, a window class that keeps the icons it is given, a per-monitor
 * DPI-aware manifest running asInvoker, and two exported GPU flags. versionBlock loads the version
 * resource once per test and versionText queries strings from it. IconGroupEntry and IconGroup
 * describe the raw group-icon resource so its entries can be read in place.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

// The test program carries the same icon, manifest, version block and exports as ZeltoTV.exe.

namespace {

// Returns the whole version resource of the running executable, or an empty vector when the size
// query gives zero or the load fails; callers treat empty as a missing block.
std::vector<char> versionBlock()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    // A size of zero means the file has no version resource, which leaves the vector empty and
    // takes the early return.
    std::vector<char> block(GetFileVersionInfoSizeW(path, &ignored));
    if (block.empty() || !GetFileVersionInfoW(path, 0, static_cast<DWORD>(block.size()), block.data()))
        return {};
    return block;
}

// Looks up one named string under the single language and code page block 040904e4; an absent
// field or a failed query gives an empty string.
std::wstring versionText(std::vector<char> &block, const wchar_t *field)
{
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + field;
    wchar_t *value = nullptr;
    UINT length = 0;
    // value points into block; the return builds a std::wstring from it, so the result does not
    // depend on block staying alive.
    if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void **>(&value), &length) || !value)
        return {};
    return value;
}

#pragma pack(push, 2)
// One entry of a group-icon resource as stored: pack 2 keeps it at 14 bytes, where default
// alignment would pad it to 16 and shift every entry after the first when indexed as an array.
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitsPerPixel;
    DWORD bytes;
    WORD id;
};
// Header followed by count entries; entries[1] names only the first, and the loop below indexes
// past it into the resource data.
struct IconGroup {
    WORD reserved;
    WORD type;
    WORD count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

// Qt's window classes take the program's icon by this name, and the generic one without it.
const wchar_t *const windowIconName = L"IDI_ICON1";

// Enumeration callback: the last argument carries a pointer to the counter, bumped once per group
// name, and returning TRUE keeps the enumeration going.
BOOL CALLBACK countIconGroup(HMODULE, LPCWSTR, LPWSTR, LONG_PTR count)
{
    ++*reinterpret_cast<int *>(count);
    return TRUE;
}

} // namespace

TEST(ProgramResources, VersionBlockNamesTheProduct)
{
    auto block = versionBlock();
    ASSERT_FALSE(block.empty());
    const struct {
        const wchar_t *field;
        const wchar_t *value;
    } fields[] = {
        {L"CompanyName", L"Zelto TV"},     {L"FileDescription", L"Zelto TV"},     {L"FileVersion", L"1.2.10+21"},
        {L"InternalName", L"ZeltoTV"},     {L"OriginalFilename", L"ZeltoTV.exe"}, {L"ProductName", L"Zelto TV"},
        {L"ProductVersion", L"1.2.10+21"},
    };
    for (const auto &f : fields)
        EXPECT_EQ(versionText(block, f.field), f.value);
    EXPECT_FALSE(versionText(block, L"LegalCopyright").empty());

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(2, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(21, 10));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(2, 1));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(21, 10));
}

TEST(ProgramResources, OneIconWithEverySize)
{
    HMODULE self = GetModuleHandleW(nullptr);
    int groups = 0;
    EnumResourceNamesW(self, MAKEINTRESOURCEW(14), countIconGroup,
                       reinterpret_cast<LONG_PTR>(&groups)); // RT_GROUP_ICON
    // Exactly one group, so the icon found by name below is the only icon the program carries.
    EXPECT_EQ(groups, 1);
    HRSRC found = FindResourceW(self, windowIconName, MAKEINTRESOURCEW(14));
    ASSERT_NE(found, nullptr);
    const auto *group = static_cast<const IconGroup *>(LockResource(LoadResource(self, found)));
    std::vector<int> sizes;
    for (WORD i = 0; i < group->count; ++i)
        sizes.push_back(group->entries[i].width == 0 ? 256 : group->entries[i].width);
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
    // Asks for the 48 by 48 image of the named group; null would mean the group cannot give an
    // icon at that size.
    EXPECT_NE(LoadImageW(self, windowIconName, IMAGE_ICON, 48, 48, 0), nullptr);
}

// The window class registered the way Qt registers its own: the title bar, the task bar and
// Alt-Tab show what it gets.
TEST(ProgramResources, WindowClassGetsTheProgramsIcon)
{
    HMODULE self = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = self;
    windowClass.lpszClassName = L"ZeltoIconCheck";
    // Zero sizes with LR_DEFAULTSIZE load at the system's large icon size, which the width check
    // further down compares with SM_CXICON.
    windowClass.hIcon = static_cast<HICON>(LoadImageW(self, windowIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    const int small = GetSystemMetrics(SM_CXSMICON);
    // The small icon is loaded at the system's small icon width, for both sides.
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(self, windowIconName, IMAGE_ICON, small, small, 0));
    ASSERT_NE(windowClass.hIcon, nullptr);
    ASSERT_NE(windowClass.hIconSm, nullptr);
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Zelto TV", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200,
                                  nullptr, nullptr, self, nullptr);
    ASSERT_NE(window, nullptr);
    // The class must keep the very handles it was registered with, since windows of the class draw
    // from them.
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON)), windowClass.hIcon);
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM)), windowClass.hIconSm);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(windowClass.hIcon, &info));
    BITMAP picture{};
    // GetIconInfo hands back bitmaps the caller must delete, which the two DeleteObject calls
    // below do.
    GetObjectW(info.hbmColor, sizeof(picture), &picture);
    EXPECT_EQ(picture.bmWidth, GetSystemMetrics(SM_CXICON));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // Window first, then class, then icons: a class cannot be unregistered while a window of it
    // exists, and the icons are destroyed only once nothing holds them.
    DestroyWindow(window);
    UnregisterClassW(windowClass.lpszClassName, self);
    DestroyIcon(windowClass.hIcon);
    DestroyIcon(windowClass.hIconSm);
}

TEST(ProgramResources, ManifestMakesTheProcessPerMonitorDpiAware)
{
    // Either the V2 context exactly or any per-monitor awareness passes, so a system that reports
    // per-monitor awareness without V2 still counts.
    EXPECT_TRUE(
        AreDpiAwarenessContextsEqual(GetThreadDpiAwarenessContext(), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
        GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()) == DPI_AWARENESS_PER_MONITOR_AWARE);
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    // The resource is not null-terminated text, so its length comes from SizeofResource.
    const std::string manifest(static_cast<const char *>(LockResource(LoadResource(self, found))),
                               SizeofResource(self, found));
    // Both searches look for exact substrings of the raw manifest, so a change in quoting, spacing
    // or attribute order fails them even when the meaning is the same.
    EXPECT_NE(manifest.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
}

TEST(ProgramResources, ExportsTheDiscreteGpuPreference)
{
    HMODULE self = GetModuleHandleW(nullptr);
    for (const char *name : {"NvOptimusEnablement", "AmdPowerXpressRequestHighPerformance"}) {
        // Each export is a DWORD variable, so GetProcAddress gives its address and the flag is
        // read through it; 1 is the value that asks for the high-performance GPU.
        const auto *value = reinterpret_cast<const DWORD *>(GetProcAddress(self, name));
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(*value, 1u) << name;
    }
}
