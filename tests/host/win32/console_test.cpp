/*
 * Tests the Windows console helpers by opening CONOUT$ directly. hasConsole tells whether any
 * console is attached, and cursor reads its cursor position, which shows where written text went.
 * The Console fixture saves descriptors 1 and 2 before each test. Afterwards it frees any console
 * and puts them back.
 */
#include "host/platform/win32/console.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

using zelto::win32::AttachOrCreateConsole;
using zelto::win32::PrepareConsole;

namespace {

bool hasConsole()
{
    // Opening CONOUT$ fails when the process has no console, and GetConsoleMode confirms that the
    // handle really is one.
    HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE)
        return false;
    DWORD mode = 0;
    const bool console = GetConsoleMode(output, &mode);
    CloseHandle(output);
    return console;
}

COORD cursor()
{
    HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // With no console the call fails and info stays zeroed, so the position reads (0, 0).
    GetConsoleScreenBufferInfo(output, &info);
    CloseHandle(output);
    return info.dwCursorPosition;
}

// The console functions move the runner's own standard streams; each test gets them back.
class Console : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Buffered text is flushed before the descriptors are copied, so it cannot land on the
        // wrong target later.
        std::fflush(stdout);
        std::fflush(stderr);
        savedOutput = _dup(1);
        savedError = _dup(2);
    }
    void TearDown() override
    {
        std::fflush(stdout);
        std::fflush(stderr);
        FreeConsole();
        _dup2(savedOutput, _fileno(stdout));
        _dup2(savedError, _fileno(stderr));
        _close(savedOutput);
        _close(savedError);
    }

    int savedOutput = -1;
    int savedError = -1;
};

} // namespace

TEST_F(Console, CreatedConsoleReceivesStandardOutputAndError)
{
    FreeConsole();
    ASSERT_FALSE(hasConsole());
    AttachOrCreateConsole();
    ASSERT_TRUE(hasConsole());

    const COORD before = cursor();
    std::fputs("abc", stdout);
    std::fflush(stdout);
    // Moving three columns shows that stdout now writes into the created console; the stderr check
    // expects two more.
    EXPECT_EQ(cursor().X, before.X + 3);
    std::fputs("de", stderr);
    std::fflush(stderr);
    EXPECT_EQ(cursor().X, before.X + 5);
}

TEST_F(Console, WithoutParentConsoleOrDebuggerNoConsoleIsMade)
{
    FreeConsole();
    // The test only means something when no debugger is attached, since a debugger would be a
    // reason to make a console.
    ASSERT_FALSE(IsDebuggerPresent());
    PrepareConsole();
    if (hasConsole()) {
        // Started from a terminal: the parent's console was attached, nothing new was made.
        DWORD processes[4];
        // A count above one means the console is shared with the parent process.
        EXPECT_GT(GetConsoleProcessList(processes, 4), 1u);
    }
}
