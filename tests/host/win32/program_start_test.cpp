/*
 * Starts a copy of the stand_in_installer program through StartDetachedProgram and waits for the
 * mark file it writes, then checks that empty, bare, relative, missing and folder paths are
 * refused. Each test gets its own temp folder from SetUp, removed in TearDown, and a ComApartment
 * that lives as long as the test.
 */
#include "host/platform/win32/com_apartment.h"
#include "host/platform/win32/program_start.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <windows.h>

using zelto::win32::StartDetachedProgram;
namespace fs = std::filesystem;

namespace {

fs::path ownFolder()
{
    wchar_t own[MAX_PATH];
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    return fs::path(own).parent_path();
}

std::string fileText(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file as bytes; a missing file gives an empty string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Polls for a file the started program writes, for at most boundMs.
bool appears(const fs::path &path, int boundMs)
{
    // Checks every 50 ms, so a bound of 30000 makes 600 checks; a file that exists but is still
    // empty is not counted, since the program may not have written its number yet.
    for (int waited = 0; waited < boundMs; waited += 50) {
        if (fs::exists(path) && fs::file_size(path) > 0)
            return true;
        Sleep(50);
    }
    return false;
}

class ProgramStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // A folder per test: a started program may still hold its folder after the test.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and test name keep folders apart between test runs and between the tests
        // of one run.
        folder = fs::path(temp) / ("ZeltoTV-updates-" + std::to_string(GetCurrentProcessId()) + "-" + test);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code form never throws, so a folder still held by a started program does not
        // fail the test.
        fs::remove_all(folder, ignored);
    }

    // Built with the fixture, before SetUp, so the tests' calls run while the apartment exists.
    zelto::win32::ComApartment apartment;
    fs::path folder;
};

} // namespace

TEST_F(ProgramStart, StartsAnInstallerDetachedWithoutArguments)
{
    const fs::path installer = folder / "ZeltoTV-Setup-1.3.0.exe";
    fs::copy_file(ownFolder() / "stand_in_installer.exe", installer);

    ASSERT_TRUE(StartDetachedProgram(installer.wstring()));
    const fs::path mark = folder / "ZeltoTV-Setup-1.3.0.exe.ran";
    ASSERT_TRUE(appears(mark, 30000)) << "the stand-in installer did not run";
    // The program writes its argument count, so "0" shows it was started without arguments.
    EXPECT_EQ(fileText(mark), "0");
}

TEST_F(ProgramStart, RefusesWhatIsNoProgramFileAtAFullPath)
{
    // Only an existing file at a full path may start: the empty string, a bare name, a relative
    // path, a missing file and a folder are all refused.
    const std::wstring refused[] = {L"", L"cmd.exe", L"updates\\ZeltoTV-Setup.exe", (folder / "missing.exe").wstring(),
                                    folder.wstring()};
    for (const auto &path : refused)
        EXPECT_FALSE(StartDetachedProgram(path)) << fs::path(path).string();
}
