#pragma once

#include <QQuickFramebufferObject>
#include <memory>

struct mpv_handle;

namespace zelto {

class MpvPlayer;
class MpvRenderContext;
class VideoItemRepaint;

// Draws the item's libmpv player into the item's framebuffer on the render thread. The
// libmpv render context is created and freed here, with the graphics context current.
class VideoItemRenderer : public QQuickFramebufferObject::Renderer
{
public:
    VideoItemRenderer();
    ~VideoItemRenderer() override;

    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override;
    void synchronize(QQuickFramebufferObject *item) override;
    void render() override;

private:
    void attach(const std::shared_ptr<mpv_handle> &core, MpvPlayer *player);

    std::weak_ptr<mpv_handle> m_core; // the core drawn, compared by identity
    std::shared_ptr<VideoItemRepaint> m_repaint;
    std::unique_ptr<MpvRenderContext> m_context;
};

} // namespace zelto
