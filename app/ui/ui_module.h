#pragma once

namespace zelto {

// Registers what the QML module "ZeltoTV" needs beside its own types, which its static plug-in
// registers: the awaitable task type its functions return and the brand fonts. Call it before
// the first engine loads the module.
void registerUiModule();

} // namespace zelto
