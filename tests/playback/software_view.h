#pragma once

#include <QImage>
#include <QObject>
#include <atomic>
#include <memory>

namespace zelto {
class MpvPlayer;
class MpvRenderContext;
} // namespace zelto

namespace zelto::testing {

// A view without a display for headless tests: libmpv's software renderer draws the player
// into an image on this thread, the way the video item draws it with OpenGL.
class SoftwareView : public QObject
{
    Q_OBJECT
public:
    explicit SoftwareView(MpvPlayer *player);
    ~SoftwareView() override;

    int framesDrawn() const { return m_frames; }
    const QImage &picture() const { return m_picture; }

private:
    void draw();

    std::unique_ptr<MpvRenderContext> m_context;
    std::atomic_bool m_drawQueued = false;
    QImage m_picture{320, 240, QImage::Format_RGB32};
    int m_frames = 0;
};

} // namespace zelto::testing
