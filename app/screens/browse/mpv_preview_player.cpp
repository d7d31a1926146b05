/*
 * Wraps one MpvPlayer for the banner. The options set at creation keep it silent and idle, looping
 * its playlist, with a small demuxer buffer. play sets the volume and loop properties, then opens
 * the url once a render context is ready, and unpauses only on a successful load. The width
 * property is observed, and a width above zero raises pictureStarted.
 */
#include "screens/browse/mpv_preview_player.h"

#include "playback/mpv/hardware_decoding.h"
#include "playback/mpv/mpv_player.h"
#include "support/async.h"

#include <QPointer>

namespace zelto {

namespace {

MpvPlayer::Options previewOptions(bool hardwareDecoding)
{
    return {
        {"title", QStringLiteral("Zelto TV")},
        {"demuxer-max-bytes", MpvPreviewPlayer::demuxerBytes},
        {"demuxer-max-back-bytes", MpvPreviewPlayer::demuxerBytes},
        {"demuxer-lavf-o", QVariantMap{{QStringLiteral("protocol_whitelist"),
                                        QStringLiteral("udp,rtp,tcp,tls,data,file,http,https,crypto")}}},
        {"osc", QStringLiteral("no")},
        {"vo", QStringLiteral("libmpv")},
        {"hwdec", hardwareDecodingMode(hardwareDecoding)},
        {"idle", QStringLiteral("yes")},
        {"loop-file", QStringLiteral("no")},
        {"loop-playlist", QStringLiteral("yes")},
        {"volume", 0},
    };
}

} // namespace

MpvPreviewPlayer::MpvPreviewPlayer(bool hardwareDecoding)
    : m_player(std::make_unique<MpvPlayer>(previewOptions(hardwareDecoding)))
{
    m_properties = connect(m_player.get(), &MpvPlayer::propertyChanged, this, &MpvPreviewPlayer::onProperty);
    m_widthObservation = m_player->observe("width");
}

MpvPreviewPlayer::~MpvPreviewPlayer()
{
    // The connection and the observation are dropped before the player is handed to
    // stopAndRelease, so no property event reaches this object while it is being destroyed.
    disconnect(m_properties);
    m_player->unobserve(m_widthObservation);
    fireAndForget(MpvPlayer::stopAndRelease(std::move(m_player)));
}

void MpvPreviewPlayer::play(const QString &url, bool sound)
{
    setSound(sound);
    m_player->setPropertyAsync("loop-file", QStringLiteral("no"));
    m_player->setPropertyAsync("loop-playlist", QStringLiteral("yes"));
    fireAndForget(open(url));
}

QCoro::Task<void> MpvPreviewPlayer::open(QString url)
{
    // self is checked after each await, since the owner may destroy this player meanwhile. The
    // wait's result is not used, so the file loads even when no render context came in time.
    QPointer<MpvPreviewPlayer> self(this);
    co_await m_player->waitForRenderContext(renderContextWaitMs);
    if (!self)
        co_return;
    if (co_await m_player->loadFile(url, {}) == MpvLoad::opened && self)
        m_player->setPropertyAsync("pause", false);
}

void MpvPreviewPlayer::stop()
{
    fireAndForget(halt());
}

QCoro::Task<void> MpvPreviewPlayer::halt()
{
    // Stops the current file; the core stays open for the next play.
    QVariantList stop;
    stop.append(QStringLiteral("stop"));
    co_await m_player->command(stop);
}

void MpvPreviewPlayer::setSound(bool on)
{
    // Full volume or silent, with nothing in between.
    m_player->setPropertyAsync("volume", on ? 100 : 0);
}

void MpvPreviewPlayer::onProperty(const QByteArray &name, const QVariant &value)
{
    // A width of 0, as before the first frame, raises nothing.
    if (name == "width" && value.toLongLong() > 0)
        emit pictureStarted();
}

} // namespace zelto
