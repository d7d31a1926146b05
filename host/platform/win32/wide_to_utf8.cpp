/*
 * Converts UTF-16 to UTF-8 with WideCharToMultiByte in two passes: one measures, one fills a
 * string of exactly that size.
 */
#include "host/platform/win32/wide_to_utf8.h"

#include <cwchar>
#include <windows.h>

namespace zelto::win32 {

namespace {

// wcsnlen reads at most this many units, so a text without a terminator inside that span is cut
// off there.
constexpr std::size_t maxUnits = 32767;

int utf8Length(const wchar_t *text, int units, char *buffer, int bufferLength)
{
    return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, buffer, bufferLength, nullptr, nullptr);
}

} // namespace

std::string WideToUtf8(const wchar_t *text)
{
    if (!text)
        return {};
    // With an explicit unit count the terminator is not converted, so the result holds no trailing
    // NUL.
    const int units = static_cast<int>(wcsnlen(text, maxUnits));
    const int length = utf8Length(text, units, nullptr, 0);
    // WC_ERR_INVALID_CHARS makes the measuring pass return 0 on a lone surrogate; an empty input
    // also returns 0 here.
    if (length <= 0)
        return {};
    std::string result(static_cast<std::size_t>(length), '\0');
    if (utf8Length(text, units, result.data(), length) <= 0)
        return {};
    return result;
}

} // namespace zelto::win32
