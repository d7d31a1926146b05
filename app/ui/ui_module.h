#pragma once

namespace zelto {

// Registers the QML module "ZeltoTV" and the awaitable task type its functions return. The
// module lives in a static library, so its types are registered by this call rather than by a
// plug-in; call it before the first engine loads the module.
void registerUiModule();

} // namespace zelto
