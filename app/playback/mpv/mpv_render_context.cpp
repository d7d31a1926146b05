/*
 * Wraps one libmpv render context: the constructor creates it from a shared core handle and leaves
 * it null on failure, so every other method first checks it and does nothing without it.
 * setUpdateCallback sends libmpv's update notifications through the static onUpdate trampoline
 * into the stored std::function, and render asks libmpv to update and then draws the current frame
 * into the target given by the caller's parameters.
 */
#include "playback/mpv/mpv_render_context.h"

#include <QDebug>

#include <mpv/render.h>

namespace zelto {

MpvRenderContext::MpvRenderContext(std::shared_ptr<mpv_handle> handle, mpv_render_param *params)
    : m_handle(std::move(handle))
{
    if (!m_handle)
        return;
    // On a negative code m_context is set back to null, so isValid() reports false and every later
    // call is a no-op.
    const int error = mpv_render_context_create(&m_context, m_handle.get(), params);
    if (error < 0) {
        qWarning().noquote() << "libmpv render context failed:" << mpv_error_string(error);
        m_context = nullptr;
    }
}

// The callback goes first, so that libmpv never calls into a context being freed; the core
// reference goes last, after the context.
MpvRenderContext::~MpvRenderContext()
{
    if (!m_context)
        return;
    mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
    mpv_render_context_free(m_context);
}

void MpvRenderContext::setUpdateCallback(std::function<void()> callback)
{
    if (!m_context)
        return;
    // Unregistering first means libmpv cannot call onUpdate while m_callback is being replaced.
    mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
    m_callback = std::move(callback);
    mpv_render_context_set_update_callback(m_context, &MpvRenderContext::onUpdate, this);
}

void MpvRenderContext::render(mpv_render_param *params)
{
    if (!m_context)
        return;
    mpv_render_context_update(m_context);
    mpv_render_context_render(m_context, params);
}

void MpvRenderContext::onUpdate(void *self)
{
    // self is the this pointer registered in setUpdateCallback.
    static_cast<MpvRenderContext *>(self)->m_callback();
}

} // namespace zelto
