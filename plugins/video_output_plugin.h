#pragma once

namespace zelto {

class PluginRegistrar;

// libmpv draws only through OpenGL (or in software), so the scene graph must use OpenGL. Qt
// fixes the graphics API when the first window is made: call this before that.
void prepareVideoOutput();

// The video item itself ships in the app's QML module; the plug-in gives the wake lock that
// keeps the screen on while video plays.
void registerVideoOutputPlugin(PluginRegistrar &registrar);

} // namespace zelto
