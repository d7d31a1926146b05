#pragma once

#include "playback/mpv/mpv_player.h"
#include "playback/video/screen_awake.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace zelto {

class VideoItemRepaint;
class VideoItemSubtitles;

// The video view of a player for QML: the picture fitted whole and centred on black, the
// subtitles drawn over it at the given scale. It keeps the screen awake while its video plays
// and pauses the player when the application goes to the background, unless told not to (the
// intro clip plays on). Needs the OpenGL scene graph and says so when another one is active.
class VideoItem : public QQuickFramebufferObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelto::MpvPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(double subtitleScale READ subtitleScale WRITE setSubtitleScale NOTIFY subtitleScaleChanged)
    Q_PROPERTY(
        bool pausesInBackground READ pausesInBackground WRITE setPausesInBackground NOTIFY pausesInBackgroundChanged)

public:
    explicit VideoItem(QQuickItem *parent = nullptr);
    ~VideoItem() override;

    // Read by the renderer while it synchronises with the item.
    MpvPlayer *player() const { return m_player; }
    void setPlayer(MpvPlayer *player);
    double subtitleScale() const { return m_subtitleScale; }
    void setSubtitleScale(double scale);
    QString subtitleText() const;
    bool pausesInBackground() const { return m_pausesInBackground; }
    void setPausesInBackground(bool pauses);
    // Whether this view keeps the screen awake: its player plays (not paused, stopped or ended).
    bool keepsScreenAwake() const { return m_awake.held(); }

    Renderer *createRenderer() const override;
    std::shared_ptr<VideoItemRepaint> repaint() const { return m_repaint; }

signals:
    void playerChanged();
    void subtitleScaleChanged();
    void pausesInBackgroundChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

private:
    void attachPlayer();
    void detachPlayer();
    void onPlayerProperty(const QByteArray &name, const QVariant &value);
    void onApplicationStateChanged(Qt::ApplicationState state);

    QPointer<MpvPlayer> m_player;
    QList<quint64> m_observations;
    // What the player last said; it plays when it is neither paused, idle nor at its end.
    bool m_paused = true;
    bool m_idle = true;
    bool m_ended = false;
    ScreenAwake m_awake;
    QList<QMetaObject::Connection> m_playerConnections;
    VideoItemSubtitles *m_subtitles;
    std::shared_ptr<VideoItemRepaint> m_repaint;
    double m_subtitleScale = 1.0;
    bool m_pausesInBackground = true;
    bool m_warnedGraphicsApi = false;
};

} // namespace zelto
