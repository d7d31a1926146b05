#pragma once

#include "playback/engine.h"
#include "playback/mpv/mpv_player.h"
#include "playback/video/screen_awake.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <memory>

namespace zelto {

class VideoItemRepaint;
class VideoItemSubtitles;

// The video view of an engine for QML: the picture fitted whole and centred on black, the
// subtitles drawn over it at the given scale. It keeps the screen awake while its video plays
// and pauses the engine when the application goes to the background. Needs the OpenGL scene
// graph.
class VideoItem : public QQuickFramebufferObject
{
    Q_OBJECT
    Q_PROPERTY(zelto::Engine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(double subtitleScale READ subtitleScale WRITE setSubtitleScale NOTIFY subtitleScaleChanged)

public:
    // Registers VideoItem in the QML module "ZeltoTV.Playback" 1.0; call before loading QML.
    static void registerQmlTypes();

    explicit VideoItem(QQuickItem *parent = nullptr);
    ~VideoItem() override;

    Engine *engine() const { return m_engine; }
    void setEngine(Engine *engine);
    // A player driven directly, without an engine (the intro clip); in place of the engine.
    void setPlayer(MpvPlayer *player);
    double subtitleScale() const { return m_subtitleScale; }
    void setSubtitleScale(double scale);
    QString subtitleText() const;
    // Whether this view keeps the screen awake: its player plays (not paused, stopped or ended).
    bool keepsScreenAwake() const { return m_awake.held(); }

    Renderer *createRenderer() const override;
    // Read by the renderer while it synchronises with the item.
    MpvPlayer *player() const { return m_player; }
    std::shared_ptr<VideoItemRepaint> repaint() const { return m_repaint; }

signals:
    void engineChanged();
    void subtitleScaleChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void attachPlayer(MpvPlayer *player);
    void detachPlayer();
    void onPlayerProperty(const QByteArray &name, const QVariant &value);
    void onApplicationStateChanged(Qt::ApplicationState state);

    QPointer<Engine> m_engine;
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
};

} // namespace zelto
