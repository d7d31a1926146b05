/*
 * Checks WideToUtf8 on null, empty, ASCII, accented and surrogate-pair input, that a lone
 * surrogate of either kind empties the whole result rather than giving part of it, and that longer
 * input is cut at 32767 UTF-16 units.
 */
#include "host/platform/win32/wide_to_utf8.h"

#include <gtest/gtest.h>

using zelto::win32::WideToUtf8;

TEST(WideToUtf8, ConvertsValidTextAndRefusesInvalidText)
{
    struct Case {
        const wchar_t *text;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, ""},
        {L"", ""},
        {L"Zelto TV", "Zelto TV"},
        {L"T\u00fcrk\u00e7e \u00e5", "T\xc3\xbcrk\xc3\xa7"
                                     "e \xc3\xa5"},
        {L"\U0001F600", "\xf0\x9f\x98\x80"}, // a surrogate pair
        {L"a\xD800"
         L"b",
         ""},            // lone high surrogate
        {L"\xDC00", ""}, // lone low surrogate
    };
    for (const auto &c : cases)
        EXPECT_EQ(WideToUtf8(c.text), c.expected);
}

TEST(WideToUtf8, CutsLongTextAt32767Units)
{
    const std::wstring text(40000, L'a');
    // 40000 units in, 32767 one-byte characters out.
    EXPECT_EQ(WideToUtf8(text.c_str()), std::string(32767, 'a'));
}
