#include "playback/preset.h"

#include "playback/mpv/hardware_decoding.h"

#include <QThread>
#include <algorithm>

namespace zelto {

namespace {

// The network protocols ffmpeg may open. Every demuxer-lavf-o a preset sets carries them, since
// setting that option replaces all of its pairs.
const QString allowedProtocols = QStringLiteral("udp,rtp,tcp,tls,data,file,http,https,crypto");

// Counted as libmpv does, one more than the processors, but at most eight, not sixteen: enough
// for a 4K stream, and fewer to stop and start at every channel change.
int decoderThreads()
{
    return std::min(QThread::idealThreadCount() + 1, 8);
}

QString mib(int value)
{
    return QString::number(value) + QStringLiteral("MiB");
}

MpvPlayer::Options lowLatencyOptions()
{
    return {
        {"profile", QStringLiteral("low-latency")},
        {"cache", QStringLiteral("no")},
        {"cache-pause", QStringLiteral("no")},
        {"demuxer-lavf-o", QVariantMap{{QStringLiteral("protocol_whitelist"), allowedProtocols},
                                       {QStringLiteral("fflags"), QStringLiteral("+nobuffer")}}},
        {"demuxer-lavf-analyzeduration", QStringLiteral("0.5")},
        {"audio-buffer", QStringLiteral("0.1")},
        {"video-sync", QStringLiteral("audio")},
        {"interpolation", QStringLiteral("no")},
        {"network-timeout", QStringLiteral("15")},
        {"stream-lavf-o", QStringLiteral("reconnect=1,reconnect_streamed=1,reconnect_delay_max=3")},
    };
}

MpvPlayer::Options cachedOptions(EngineKind kind, MpvBuffer cache)
{
    const QString seconds = QString::number(cache.cacheSeconds);
    MpvPlayer::Options options{
        {"cache", QStringLiteral("yes")},
        {"cache-secs", seconds},
        {"demuxer-readahead-secs", seconds},
        {"demuxer-max-bytes", mib(cache.demuxerMiB)},
        {"demuxer-max-back-bytes", mib(std::clamp(cache.demuxerMiB / 4, 8, 64))},
        {"network-timeout", QStringLiteral("20")},
        {"stream-lavf-o", QStringLiteral("reconnect=1,reconnect_streamed=1,reconnect_delay_max=5")},
    };
    if (kind == EngineKind::zeltoCinema) {
        options.append({"scale", QStringLiteral("spline36")});
        options.append({"cscale", QStringLiteral("spline36")});
        options.append({"dscale", QStringLiteral("mitchell")});
        options.append({"correct-downscaling", QStringLiteral("yes")});
    }
    return options;
}

} // namespace

MpvBuffer engineCache(EngineKind kind)
{
    switch (kind) {
    case EngineKind::zeltoCinema:
        return {120, 500};
    case EngineKind::zeltoZero:
    case EngineKind::exoZero:
        return {2, 16};
    default:
        return Settings::mpvBuffer();
    }
}

MpvPlayer::Options engineStartOptions(MpvBuffer cache, bool hardwareDecoding)
{
    return {
        {"title", QStringLiteral("Zelto TV")},
        {"demuxer-max-bytes", static_cast<qint64>(cache.demuxerMiB) * 1048576},
        {"demuxer-lavf-o", QVariantMap{{QStringLiteral("protocol_whitelist"), allowedProtocols}}},
        {"osc", QStringLiteral("no")},
        {"audio-pitch-correction", QStringLiteral("no")},
        {"mute", QStringLiteral("no")},
        {"vo", QStringLiteral("libmpv")},
        {"hwdec", hardwareDecodingMode(hardwareDecoding)},
        // A channel change starts the new stream once the old one has let go: its pictures
        // reach the view when they are due, not up to 50 ms ahead, where they held the view's
        // render thread and the new stream's video set-up until then; and its decoder has no
        // more threads to stop and start than a stream needs.
        {"video-timing-offset", QStringLiteral("0")},
        {"vd-lavc-threads", decoderThreads()},
        // The core waits paused without media, keeps the last picture at the end (that is
        // when "eof-reached" is set) and leaves subtitles to the view.
        {"idle", QStringLiteral("yes")},
        {"pause", QStringLiteral("yes")},
        {"keep-open", QStringLiteral("yes")},
        {"sub-visibility", QStringLiteral("no")},
    };
}

MpvPlayer::Options enginePresetOptions(EngineKind kind, MpvBuffer cache)
{
    if (kind == EngineKind::zeltoZero || kind == EngineKind::exoZero)
        return lowLatencyOptions();
    return cachedOptions(kind, cache);
}

} // namespace zelto
