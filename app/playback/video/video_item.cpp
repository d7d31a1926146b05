/*
 * A Qt Quick item that shows an MpvPlayer's video through an OpenGL framebuffer renderer. It draws
 * the subtitle text through VideoItemSubtitles and keeps the screen awake while the player plays.
 * setPlayer detaches the old player's observations and connections before attaching the new one.
 * Changes to sub-text, pause, idle-active and eof-reached then update the subtitles and the wake
 * claim. When the application is hidden or suspended, it can ask the player to pause.
 */
#include "playback/video/video_item.h"

#include "playback/mpv/mpv_player.h"
#include "playback/video/video_item_renderer.h"
#include "playback/video/video_item_repaint.h"
#include "playback/video/video_item_subtitles.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace zelto {

VideoItem::VideoItem(QQuickItem *parent)
    : QQuickFramebufferObject(parent), m_subtitles(new VideoItemSubtitles(this)),
      m_repaint(std::make_shared<VideoItemRepaint>(this))
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &VideoItem::onApplicationStateChanged);
}

VideoItem::~VideoItem()
{
    // Detached first, since m_repaint is a shared_ptr and may outlive this item.
    m_repaint->detach();
    detachPlayer();
}

void VideoItem::setPlayer(MpvPlayer *player)
{
    if (player == m_player)
        return;
    // The old player's observations are removed while m_player still points at it.
    detachPlayer();
    m_player = player;
    attachPlayer();
    // update() schedules a frame so the renderer picks up the new player at the next
    // synchronisation.
    update();
    emit playerChanged();
}

void VideoItem::setSubtitleScale(double scale)
{
    // Near-equal scales count as unchanged, so no signal fires.
    if (qFuzzyCompare(scale, m_subtitleScale))
        return;
    m_subtitleScale = scale;
    m_subtitles->setScale(scale);
    emit subtitleScaleChanged();
}

void VideoItem::setPausesInBackground(bool pauses)
{
    if (pauses == m_pausesInBackground)
        return;
    m_pausesInBackground = pauses;
    emit pausesInBackgroundChanged();
}

QString VideoItem::subtitleText() const
{
    return m_subtitles->text();
}

QQuickFramebufferObject::Renderer *VideoItem::createRenderer() const
{
    return new VideoItemRenderer;
}

void VideoItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickFramebufferObject::geometryChange(newGeometry, oldGeometry);
    m_subtitles->setSize(newGeometry.size());
}

// libmpv renders only through OpenGL: on another scene graph the view stays empty and says why.
QSGNode *VideoItem::updatePaintNode(QSGNode *node, UpdatePaintNodeData *data)
{
    const QSGRendererInterface *renderer = window() ? window()->rendererInterface() : nullptr;
    if (renderer && renderer->graphicsApi() == QSGRendererInterface::OpenGL)
        return QQuickFramebufferObject::updatePaintNode(node, data);
    if (!m_warnedGraphicsApi) {
        m_warnedGraphicsApi = true;
        qWarning("the video view needs the OpenGL scene graph, and another one is active: no picture is shown "
                 "(set QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL) before the first window)");
    }
    // Deleting the old node and returning null leaves nothing drawn.
    delete node;
    return nullptr;
}

// The view draws libmpv's current subtitle text itself and follows whether the video plays;
// when the player goes, so do the picture (at the next synchronisation) and the wake claim.
void VideoItem::attachPlayer()
{
    if (!m_player)
        return;
    // Each observe returns an id, kept for unobserve in detachPlayer.
    for (const char *name : {"sub-text", "pause", "idle-active", "eof-reached"})
        m_observations.append(m_player->observe(name));
    m_playerConnections = {
        connect(m_player, &MpvPlayer::propertyChanged, this, &VideoItem::onPlayerProperty),
        connect(m_player, &QObject::destroyed, this,
                [this] {
                    m_subtitles->setText({});
                    m_awake.setHeld(false);
                    update();
                }),
    };
}

void VideoItem::detachPlayer()
{
    for (const auto &connection : std::as_const(m_playerConnections))
        disconnect(connection);
    m_playerConnections.clear();
    if (m_player) {
        for (const quint64 id : std::as_const(m_observations))
            m_player->unobserve(id);
    }
    m_observations.clear();
    m_player = nullptr;
    m_subtitles->setText({});
    // Reset to paused and idle so the wake claim stays released until a new player reports
    // otherwise.
    m_paused = true;
    m_idle = true;
    m_ended = false;
    m_awake.setHeld(false);
}

void VideoItem::onPlayerProperty(const QByteArray &name, const QVariant &value)
{
    if (name == "sub-text") {
        m_subtitles->setText(value.toString());
        return;
    }
    if (name == "pause")
        m_paused = value.toBool();
    else if (name == "idle-active")
        m_idle = value.toBool();
    else if (name == "eof-reached")
        m_ended = value.toBool();
    // The screen is kept awake only while playing: not paused, not idle and not at the end; every
    // property but sub-text re-evaluates this.
    m_awake.setHeld(!m_paused && !m_idle && !m_ended);
}

void VideoItem::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Only hidden or suspended states pause, not inactive; the request is asynchronous, and
    // nothing here resumes playback when the app returns.
    if (m_player && m_pausesInBackground && (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended))
        m_player->setPropertyAsync("pause", true);
}

} // namespace zelto
