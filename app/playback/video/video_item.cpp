#include "playback/video/video_item.h"

#include "playback/mpv/mpv_player.h"
#include "playback/video/video_item_renderer.h"
#include "playback/video/video_item_repaint.h"
#include "playback/video/video_item_subtitles.h"
#include "playback/zelto_engine.h"
#include "support/async.h"

#include <QGuiApplication>
#include <QQmlEngine>

namespace zelto {

void VideoItem::registerQmlTypes()
{
    qmlRegisterAnonymousType<Engine>("ZeltoTV.Playback", 1);
    qmlRegisterType<VideoItem>("ZeltoTV.Playback", 1, 0, "VideoItem");
}

VideoItem::VideoItem(QQuickItem *parent)
    : QQuickFramebufferObject(parent), m_subtitles(new VideoItemSubtitles(this)),
      m_repaint(std::make_shared<VideoItemRepaint>(this))
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &VideoItem::onApplicationStateChanged);
}

VideoItem::~VideoItem()
{
    m_repaint->detach();
    detachPlayer();
}

void VideoItem::setEngine(Engine *engine)
{
    if (engine == m_engine)
        return;
    detachPlayer();
    m_engine = engine;
    auto *zelto = qobject_cast<ZeltoEngine *>(engine);
    attachPlayer(zelto ? zelto->player() : nullptr);
    update();
    emit engineChanged();
}

void VideoItem::setPlayer(MpvPlayer *player)
{
    if (player == m_player && !m_engine)
        return;
    detachPlayer();
    if (m_engine) {
        m_engine = nullptr;
        emit engineChanged();
    }
    attachPlayer(player);
    update();
}

void VideoItem::setSubtitleScale(double scale)
{
    if (qFuzzyCompare(scale, m_subtitleScale))
        return;
    m_subtitleScale = scale;
    m_subtitles->setScale(scale);
    emit subtitleScaleChanged();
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

// The view draws libmpv's current subtitle text itself and follows whether the video plays;
// when the player goes, so do the picture (at the next synchronisation) and the wake claim.
void VideoItem::attachPlayer(MpvPlayer *player)
{
    m_player = player;
    if (!m_player)
        return;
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
    m_awake.setHeld(!m_paused && !m_idle && !m_ended);
}

void VideoItem::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (m_engine && (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended))
        fireAndForget(m_engine->pause());
}

} // namespace zelto
