/*
 * Draws a player's libmpv core into the item's framebuffer on the render thread. synchronize runs
 * while the item is blocked. It takes the item's repaint relay and its player's core, and only
 * when the core changes does it drop the old render context and build a new one in attach. render
 * then draws through that context, or clears to black when there is none.
 */
#include "playback/video/video_item_renderer.h"

#include "playback/mpv/mpv_player.h"
#include "playback/mpv/mpv_render_context.h"
#include "playback/video/native_display.h"
#include "playback/video/video_item.h"
#include "playback/video/video_item_repaint.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <vector>

#include <mpv/render_gl.h>

namespace zelto {

namespace {

// libmpv resolves OpenGL functions through this, using whichever Qt context is current on the
// render thread; without one it gets null.
void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

bool sameCore(const std::weak_ptr<mpv_handle> &drawn, const std::shared_ptr<mpv_handle> &core)
{
    // Equal when neither orders before the other, meaning both share one control block. A new core
    // allocated at a freed core's address is therefore never taken for the old one, and an empty
    // weak pointer matches a null core.
    return !drawn.owner_before(core) && !core.owner_before(drawn);
}

} // namespace

VideoItemRenderer::VideoItemRenderer() = default;

// The render context goes here, on the render thread, before the core can be released.
VideoItemRenderer::~VideoItemRenderer() = default;

QOpenGLFramebufferObject *VideoItemRenderer::createFramebufferObject(const QSize &size)
{
    return new QOpenGLFramebufferObject(size);
}

void VideoItemRenderer::synchronize(QQuickFramebufferObject *item)
{
    auto *video = static_cast<VideoItem *>(item);
    // This is taken before attach, because attach's update callback captures it.
    m_repaint = video->repaint();
    MpvPlayer *player = video->player();
    const std::shared_ptr<mpv_handle> core = player ? player->handle() : nullptr;
    if (sameCore(m_core, core))
        return;
    // The old context goes before a new one is made, so this renderer holds at most one, and a
    // null core leaves none.
    m_context.reset();
    m_core = core;
    if (core)
        attach(core, player);
}

void VideoItemRenderer::attach(const std::shared_ptr<mpv_handle> &core, MpvPlayer *player)
{
    mpv_opengl_init_params gl{&procAddress, nullptr};
    std::vector<mpv_render_param> params{{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
                                         {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl}};
    // Hardware decoding hands its pictures over through the windowing system's display.
    const NativeDisplay display = NativeDisplay::ofApplication();
    if (display.kind == NativeDisplay::Kind::x11)
        params.push_back({MPV_RENDER_PARAM_X11_DISPLAY, display.handle});
    else if (display.kind == NativeDisplay::Kind::wayland)
        params.push_back({MPV_RENDER_PARAM_WL_DISPLAY, display.handle});
    params.push_back({MPV_RENDER_PARAM_INVALID, nullptr});
    m_context = std::make_unique<MpvRenderContext>(core, params.data());
    // A context libmpv refuses is dropped, so render falls back to black.
    if (!m_context->isValid()) {
        m_context.reset();
        return;
    }
    m_context->setUpdateCallback([repaint = m_repaint] { repaint->request(); });
    // This is queued because it runs on the render thread.
    QMetaObject::invokeMethod(player, &MpvPlayer::noteRenderContext, Qt::QueuedConnection);
}

void VideoItemRenderer::render()
{
    QOpenGLFramebufferObject *target = framebufferObject();
    if (!m_context) {
        QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    mpv_opengl_fbo fbo{static_cast<int>(target->handle()), target->width(), target->height(), 0};
    int flipY = 0;
    mpv_render_param params[]{
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo}, {MPV_RENDER_PARAM_FLIP_Y, &flipY}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    m_context->render(params);
    // libmpv leaves its own OpenGL state behind, and Qt Quick's renderer needs its state back
    // before it draws on.
    QQuickOpenGLUtils::resetOpenGLState();
}

} // namespace zelto
