#pragma once

#include <functional>
#include <memory>

struct mpv_handle;
struct mpv_render_context;
struct mpv_render_param;

namespace zelto {

// The render context of one libmpv core (OpenGL for the video item). Created, used and
// destroyed on one thread, with the graphics context current; it keeps the core alive, so
// the core is never destroyed before it. The update callback runs on libmpv's threads.
class MpvRenderContext
{
public:
    MpvRenderContext(std::shared_ptr<mpv_handle> handle, mpv_render_param *params);
    ~MpvRenderContext();
    MpvRenderContext(const MpvRenderContext &) = delete;
    MpvRenderContext &operator=(const MpvRenderContext &) = delete;

    bool isValid() const { return m_context != nullptr; }
    void setUpdateCallback(std::function<void()> callback);
    // Renders the current picture with the target's parameters.
    void render(mpv_render_param *params);

private:
    static void onUpdate(void *self);

    std::shared_ptr<mpv_handle> m_handle;
    mpv_render_context *m_context = nullptr;
    std::function<void()> m_callback;
};

} // namespace zelto
