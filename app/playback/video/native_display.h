#pragma once

namespace zelto {

// The application's connection to its windowing system, which libmpv needs so that hardware
// decoding can hand its pictures to OpenGL (VA-API, VDPAU): the X11 Display or the Wayland
// wl_display; none on other platforms.
struct NativeDisplay {
    enum class Kind { none, x11, wayland };

    Kind kind = Kind::none;
    void *handle = nullptr;

    static NativeDisplay ofApplication();
};

} // namespace zelto
