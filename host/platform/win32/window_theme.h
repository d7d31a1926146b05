#pragma once

#include <optional>

namespace zelto::win32 {

// The user's "AppsUseLightTheme" choice (0 for dark apps), when it can be read.
std::optional<unsigned long> ReadAppsUseLightTheme();

// Dark or light title bar after the user's choice; a choice that cannot be read leaves the
// title bar as the system draws it.
void ApplyTheme(void *window);

} // namespace zelto::win32
