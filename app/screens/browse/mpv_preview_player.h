#pragma once

#include "screens/browse/preview_player.h"

#include <QMetaObject>
#include <memory>

#include <qcorotask.h>

namespace zelto {

// A preview player over a libmpv core of its own: hardened as every core, the engine's
// protocols and scheme allow-list, a demuxer buffer of 4 MiB and none of the engine's presets.
class MpvPreviewPlayer final : public PreviewPlayer
{
    Q_OBJECT
public:
    static constexpr qint64 demuxerBytes = 4194304;
    // An open waits this long for the view's render context; without one libmpv would play
    // the clip without its picture.
    static constexpr int renderContextWaitMs = 3000;

    explicit MpvPreviewPlayer(bool hardwareDecoding);
    ~MpvPreviewPlayer() override;

    MpvPlayer *player() const override { return m_player.get(); }
    void play(const QString &url, bool sound) override;
    void stop() override;
    void setSound(bool on) override;

private:
    QCoro::Task<void> open(QString url);
    QCoro::Task<void> halt();
    void onProperty(const QByteArray &name, const QVariant &value);

    std::unique_ptr<MpvPlayer> m_player;
    QMetaObject::Connection m_properties;
    quint64 m_widthObservation = 0;
};

} // namespace zelto
