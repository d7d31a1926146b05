/*
 * Draws an MpvPlayer's video with no display: the constructor makes a software render context on
 * the player's handle, libmpv's update callback queues at most one draw onto the view's thread,
 * and draw renders into a 320x240 image and counts it. Tests read picture() and framesDrawn().
 */
#include "software_view.h"

#include "playback/mpv/mpv_player.h"
#include "playback/mpv/mpv_render_context.h"

#include <mpv/render.h>

namespace zelto::testing {

SoftwareView::SoftwareView(MpvPlayer *player)
{
    // The software API type selects libmpv's CPU renderer; the list ends with the INVALID entry
    // libmpv expects.
    mpv_render_param params[]{{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
                              {MPV_RENDER_PARAM_INVALID, nullptr}};
    m_context = std::make_unique<MpvRenderContext>(player->handle(), params);
    // libmpv may call this from its own threads; exchange lets only the first update since the
    // last draw post a queued call.
    m_context->setUpdateCallback([this] {
        if (!m_drawQueued.exchange(true))
            QMetaObject::invokeMethod(this, &SoftwareView::draw, Qt::QueuedConnection);
    });
    player->noteRenderContext();
}

SoftwareView::~SoftwareView() = default;

void SoftwareView::draw()
{
    // Cleared before rendering, so an update that arrives during render queues another draw
    // instead of being lost.
    m_drawQueued = false;
    int size[2]{m_picture.width(), m_picture.height()};
    size_t stride = m_picture.bytesPerLine();
    int block = 0;
    // libmpv writes straight into the image's bytes; "bgr0" on a little-endian machine matches
    // Format_RGB32, and a block of 0 renders at once without waiting for the frame's time.
    mpv_render_param params[]{{MPV_RENDER_PARAM_SW_SIZE, size},
                              {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>("bgr0")},
                              {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                              {MPV_RENDER_PARAM_SW_POINTER, m_picture.bits()},
                              {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                              {MPV_RENDER_PARAM_INVALID, nullptr}};
    m_context->render(params);
    ++m_frames;
}

} // namespace zelto::testing
