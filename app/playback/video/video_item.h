#pragma once

#include "playback/engine.h"
#include "playback/mpv/mpv_player.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <memory>

namespace zelto {

class VideoItemRepaint;
class VideoItemSubtitles;

// The video view of an engine for QML: the picture fitted whole and centred on black, the
// subtitles drawn over it at the given scale. It pauses the engine when the application goes
// to the background. Needs the OpenGL scene graph.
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
    void onApplicationStateChanged(Qt::ApplicationState state);

    QPointer<Engine> m_engine;
    QPointer<MpvPlayer> m_player;
    quint64 m_subtitleObservation = 0;
    QList<QMetaObject::Connection> m_playerConnections;
    VideoItemSubtitles *m_subtitles;
    std::shared_ptr<VideoItemRepaint> m_repaint;
    double m_subtitleScale = 1.0;
};

} // namespace zelto
