#pragma once

#include <string>

namespace zelto::win32 {

// Strict conversion of a UTF-16 text (at most its first 32,767 units) to UTF-8. Nothing, an
// invalid text (a lone surrogate) or a failed conversion gives an empty text.
std::string WideToUtf8(const wchar_t *text);

} // namespace zelto::win32
