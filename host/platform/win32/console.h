#pragma once

namespace zelto::win32 {

// Start-up: use the console of the process that started us; under a debugger without one,
// open a console of our own.
void PrepareConsole();

// Opens a new console and sends standard output and error there. Nothing happens when no
// console can be made.
void AttachOrCreateConsole();

} // namespace zelto::win32
