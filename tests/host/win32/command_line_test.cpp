#include "host/platform/win32/command_line.h"

#include <gtest/gtest.h>

using zelto::win32::CommandLineArguments;
using Arguments = std::vector<std::string>;

TEST(CommandLineArguments, SplitsLikeTheShellAndDropsTheProgramPath)
{
    struct Case {
        const wchar_t *commandLine;
        Arguments expected;
    };
    const Case cases[] = {
        {L"ZeltoTV.exe a b", {"a", "b"}},
        {L"\"C:\\Program Files\\Zelto TV\\ZeltoTV.exe\" \"a b\" c", {"a b", "c"}},
        {L"ZeltoTV.exe", {}},
        {L"ZeltoTV.exe \u00fc \"\"", {"\xc3\xbc", ""}},
        {L"ZeltoTV.exe \xD800 b", {"", "b"}}, // not valid UTF-16: an empty text
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommandLineArguments(c.commandLine), c.expected);
}

TEST(CommandLineArguments, ReadsTheProcessCommandLine)
{
    // The test runner itself is started without arguments or with GoogleTest's own.
    for (const auto &argument : CommandLineArguments())
        EXPECT_EQ(argument.rfind("--gtest", 0), 0u) << argument;
}
