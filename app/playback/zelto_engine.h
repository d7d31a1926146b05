#pragma once

#include "playback/engine.h"

#include <QMetaObject>
#include <QVariant>

namespace zelto {

class MpvPlayer;

// The engine over one libmpv player, configured by its preset, with its state mirrored from
// libmpv's events on the UI event loop.
class ZeltoEngine final : public Engine
{
    Q_OBJECT
public:
    // An open waits this long for the view's render context; without one libmpv would play
    // the stream without its picture.
    static constexpr int renderContextWaitMs = 3000;

    ZeltoEngine(EngineKind kind, bool hardwareDecoding, QObject *parent = nullptr);
    ~ZeltoEngine() override;

    // The player the video view draws; none after dispose.
    MpvPlayer *player() const override { return m_player.get(); }

    QCoro::Task<void> open(QString url, std::optional<qint64> startMs = std::nullopt) override;
    QCoro::Task<void> play() override;
    QCoro::Task<void> pause() override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> seek(qint64 positionMs) override;
    QCoro::Task<void> setRate(double rate) override;
    QCoro::Task<void> mute(bool muted) override;
    QCoro::Task<EngineTracks> tracks() override;
    QCoro::Task<void> selectAudio(QString id) override;
    QCoro::Task<void> selectSub(QString id) override;
    QCoro::Task<std::optional<QByteArray>> frame() override;
    void dispose() override;

private:
    void subscribe();
    void unsubscribe();
    void onProperty(const QByteArray &name, const QVariant &value);
    void onPlaybackRestarted();
    QCoro::Task<void> readPosition();
    void onPosition(double seconds);
    void onDuration(double seconds);
    void onVideoSize(const QByteArray &name, qint64 pixels);
    void onFileEnded(bool failed);
    QCoro::Task<void> set(QByteArray name, QVariant value);

    std::unique_ptr<MpvPlayer> m_player;
    QList<quint64> m_observations;
    QList<QMetaObject::Connection> m_connections;
    std::optional<qint64> m_pendingStart;
    bool m_opening = false; // positions now still belong to the previous media
    qint64 m_videoWidth = 0;
    qint64 m_videoHeight = 0;
};

} // namespace zelto
