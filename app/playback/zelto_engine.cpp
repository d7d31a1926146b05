/*
 * Runs one libmpv player behind the Engine interface. The constructor starts the player with its
 * start options, applies the preset's properties and subscribes to a fixed set of properties and
 * events. onProperty and the event handlers turn each change into Engine state followed by a
 * notify. The commands are coroutines over the player's asynchronous calls, and they recheck this
 * object and the player after awaits, since either can be gone by then. dispose unsubscribes and
 * hands the player to stopAndRelease; after that player() is null and the commands do nothing.
 */
#include "playback/zelto_engine.h"

#include "playback/mpv/mpv_player.h"
#include "playback/preset.h"
#include "playback/start_options.h"
#include "playback/tracks.h"
#include "support/app_version.h"
#include "support/async.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

namespace zelto {

namespace {

qint64 toMs(double seconds)
{
    // Rounded to the nearest millisecond: 12.3456 s gives 12346.
    return qRound64(seconds * 1000.0);
}

const QList<QByteArray> &observedProperties()
{
    // Each name is observed in subscribe, and the ids are kept so unsubscribe can undo them.
    static const QList<QByteArray> names{
        "time-pos", "duration", "demuxer-cache-time", "pause", "paused-for-cache", "eof-reached", "speed",
        "width",    "height"};
    return names;
}

// libmpv's raw screenshot is "bgr0": in memory the layout of QImage::Format_RGB32.
std::optional<QByteArray> jpegOf(const QVariantMap &shot)
{
    const int width = shot.value(QStringLiteral("w")).toInt();
    const int height = shot.value(QStringLiteral("h")).toInt();
    const qsizetype stride = shot.value(QStringLiteral("stride")).toLongLong();
    const QByteArray pixels = shot.value(QStringLiteral("data")).toByteArray();
    // Rejects a shot that cannot hold its rows. At four bytes per pixel, 1920 × 1080 needs a
    // stride of at least 7680 and at least 7680 × 1080 bytes of data.
    if (shot.value(QStringLiteral("format")).toString() != QLatin1String("bgr0") || width <= 0 || height <= 0 ||
        stride < width * 4 || pixels.size() < stride * height)
        return std::nullopt;
    // The image reads the pixels in place; pixels lives until this function returns, so the save
    // still sees them.
    const QImage image(reinterpret_cast<const uchar *>(pixels.constData()), width, height, stride,
                       QImage::Format_RGB32);
    QByteArray jpeg;
    QBuffer out(&jpeg);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "JPG"))
        return std::nullopt;
    return jpeg;
}

// Commands are built outside the coroutines: g++ 12 cannot keep a braced list across co_await.
QVariant stopCommand()
{
    return QVariantList{QStringLiteral("stop")};
}

QVariant seekCommand(qint64 positionMs)
{
    // Negative positions clamp to 0, and milliseconds become seconds: 90500 gives 90.5, sent as an
    // absolute seek.
    return QVariantList{QStringLiteral("seek"), std::max<qint64>(positionMs, 0) / 1000.0, QStringLiteral("absolute")};
}

QVariant screenshotCommand()
{
    return QVariantList{QStringLiteral("screenshot-raw"), QStringLiteral("video")};
}

QVariantMap openOptions(std::optional<qint64> startMs)
{
    QVariantMap options{{QStringLiteral("user-agent"), QString::fromLatin1(appUserAgent)}};
    if (startMs)
        options.insert(QStringLiteral("start"), QString::number(*startMs / 1000.0, 'f', 3));
    return options;
}

} // namespace

ZeltoEngine::ZeltoEngine(EngineKind kind, bool hardwareDecoding, QObject *parent) : Engine(kind, parent)
{
    const MpvBuffer cache = engineCache(kind);
    m_player = std::make_unique<MpvPlayer>(engineStartOptions(cache, hardwareDecoding));
    for (const auto &[name, value] : enginePresetOptions(kind, cache))
        m_player->setPropertyAsync(name, value);
    subscribe();
}

ZeltoEngine::~ZeltoEngine()
{
    if (!disposed())
        ZeltoEngine::dispose();
}

void ZeltoEngine::subscribe()
{
    for (const QByteArray &name : observedProperties())
        m_observations.append(m_player->observe(name));
    m_connections = {
        connect(m_player.get(), &MpvPlayer::propertyChanged, this, &ZeltoEngine::onProperty),
        connect(m_player.get(), &MpvPlayer::playbackRestarted, this, &ZeltoEngine::onPlaybackRestarted),
        connect(m_player.get(), &MpvPlayer::fileEnded, this, &ZeltoEngine::onFileEnded),
    };
}

void ZeltoEngine::unsubscribe()
{
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    for (const quint64 id : std::as_const(m_observations))
        m_player->unobserve(id);
    m_connections.clear();
    m_observations.clear();
}

void ZeltoEngine::onProperty(const QByteArray &name, const QVariant &value)
{
    // A property without a value (no media) leaves the last media's figures in place.
    if (!value.isValid())
        return;
    // Position, duration and size return here because their handlers notify for themselves; every
    // other name falls through to the single notify below.
    if (name == "time-pos")
        return onPosition(value.toDouble());
    if (name == "duration")
        return onDuration(value.toDouble());
    if (name == "width" || name == "height")
        return onVideoSize(name, value.toLongLong());
    if (name == "demuxer-cache-time")
        setBuffer(toMs(value.toDouble()));
    else if (name == "pause")
        setPlaying(!value.toBool());
    else if (name == "paused-for-cache")
        setBuffering(value.toBool());
    else if (name == "eof-reached")
        setCompleted(value.toBool());
    else if (name == "speed")
        setPlaybackRate(value.toDouble());
    notify();
}

// libmpv tells of a new position only with the next picture it hands on; the one playback
// restarts from is asked for at once, so that a start is known with the first picture.
void ZeltoEngine::onPlaybackRestarted()
{
    setBuffering(false);
    notify();
    // The end of buffering is published at once; the position follows when libmpv answers.
    fireAndForget(readPosition());
}

QCoro::Task<void> ZeltoEngine::readPosition()
{
    QPointer self(this);
    const MpvReply position = co_await m_player->getProperty("time-pos");
    // The engine may have been destroyed or disposed while waiting. The answer goes through
    // onProperty, so a reply without a value is ignored as an event would be.
    if (self && !disposed() && position.ok())
        onProperty("time-pos", position.value);
}

void ZeltoEngine::onPosition(double seconds)
{
    setPosition(toMs(seconds));
    // A start counts only past position 0 and not while an open is in flight, since positions then
    // still belong to the previous media.
    if (seconds > 0 && !started() && !m_opening) {
        setStarted(true);
        fireAndForget(Settings::hwWatch());
    }
    notify();
}

void ZeltoEngine::onDuration(double seconds)
{
    setDuration(toMs(seconds));
    // When takeStartSeek yields a position for the pending start and the new duration, a seek to
    // it is sent.
    if (const std::optional<qint64> start = takeStartSeek(m_pendingStart, duration()))
        fireAndForget(seek(*start));
    notify();
}

void ZeltoEngine::onVideoSize(const QByteArray &name, qint64 pixels)
{
    (name == "width" ? m_videoWidth : m_videoHeight) = pixels;
    if (m_videoWidth > 0 && m_videoHeight > 0) {
        noteTracks();
        notify();
    }
}

// libmpv reconnects by itself once a stream has played, so only early failures count.
void ZeltoEngine::onFileEnded(bool failed)
{
    if (failed && !started())
        reportError();
}

QCoro::Task<void> ZeltoEngine::open(QString url, std::optional<qint64> startMs)
{
    QPointer self(this);
    setStarted(false);
    setCompleted(false);
    setBuffering(true);
    m_pendingStart = startMs;
    // This is published before the first await, so the view shows a fresh, buffering,
    // not-yet-started state while the open proceeds.
    notify();
    if (!m_player)
        co_return;
    // Holds off the started flag in onPosition until the file is loaded.
    m_opening = true;
    co_await m_player->waitForRenderContext(renderContextWaitMs);
    if (!self || !m_player)
        co_return;
    co_await m_player->setProperty("pause", true);
    if (!self || !m_player)
        co_return;
    const MpvLoad load = co_await m_player->loadFile(url, openOptions(startMs));
    if (!self || disposed())
        co_return;
    m_opening = false;
    restartCatchUp();
    // A load libmpv refused is reported at once; later failures come through onFileEnded.
    if (load == MpvLoad::refused)
        reportError();
}

QCoro::Task<void> ZeltoEngine::set(QByteArray name, QVariant value)
{
    if (m_player)
        co_await m_player->setProperty(name, value);
}

QCoro::Task<void> ZeltoEngine::play()
{
    // play, pause, setRate and mute are single property writes through set, which does nothing
    // once the player is gone.
    return set("pause", false);
}

QCoro::Task<void> ZeltoEngine::pause()
{
    return set("pause", true);
}

QCoro::Task<void> ZeltoEngine::stop()
{
    QPointer self(this);
    // Sets volume to 0, then pauses, then sends the stop command. A failed step, or a vanished
    // engine or player, ends the chain.
    if (!m_player || !(co_await m_player->setProperty("volume", 0.0)).ok())
        co_return;
    if (!self || !m_player || !(co_await m_player->setProperty("pause", true)).ok())
        co_return;
    if (self && m_player)
        co_await m_player->command(stopCommand());
}

QCoro::Task<void> ZeltoEngine::seek(qint64 positionMs)
{
    if (m_player)
        co_await m_player->command(seekCommand(positionMs));
}

QCoro::Task<void> ZeltoEngine::setRate(double rate)
{
    return set("speed", rate);
}

QCoro::Task<void> ZeltoEngine::mute(bool muted)
{
    return set("volume", muted ? 0.0 : 100.0);
}

QCoro::Task<EngineTracks> ZeltoEngine::tracks()
{
    QPointer self(this);
    if (!m_player)
        co_return EngineTracks{};
    // Three reads in turn; a missing player before any of them gives empty tracks.
    const MpvReply list = co_await m_player->getProperty("track-list");
    if (!self || !m_player)
        co_return EngineTracks{};
    const MpvReply audio = co_await m_player->getProperty("aid");
    if (!self || !m_player)
        co_return EngineTracks{};
    const MpvReply sub = co_await m_player->getProperty("sid");
    co_return engineTracksOf(list.value.toList(), audio.value, sub.value);
}

QCoro::Task<void> ZeltoEngine::selectAudio(QString id)
{
    QPointer self(this);
    const EngineTracks known = co_await tracks();
    if (!self)
        co_return;
    // Only an id among the current audio tracks is applied; any other id is ignored.
    if (std::any_of(known.audio.cbegin(), known.audio.cend(), [&](const EngineTrack &t) { return t.id == id; }))
        co_await set("aid", id);
}

QCoro::Task<void> ZeltoEngine::selectSub(QString id)
{
    // "off" turns subtitles off directly, without reading the tracks.
    if (id == QLatin1String("off")) {
        co_await set("sid", QStringLiteral("no"));
        co_return;
    }
    QPointer self(this);
    const EngineTracks known = co_await tracks();
    if (!self)
        co_return;
    // The search starts at the second subtitle entry, so the first entry's id is never applied
    // here.
    if (std::any_of(known.subtitles.cbegin() + 1, known.subtitles.cend(),
                    [&](const EngineTrack &t) { return t.id == id; }))
        co_await set("sid", id);
}

QCoro::Task<std::optional<QByteArray>> ZeltoEngine::frame()
{
    if (!m_player)
        co_return std::nullopt;
    const MpvReply shot = co_await m_player->command(screenshotCommand());
    if (!shot.ok())
        co_return std::nullopt;
    // Encoding a large picture takes a while; it runs off the UI thread.
    co_return co_await QtConcurrent::run(jpegOf, shot.value.toMap());
}

void ZeltoEngine::dispose()
{
    if (disposed())
        return;
    if (m_player) {
        // Unsubscribed before the player moves away, so no connection or observation remains.
        // m_player is null afterwards.
        unsubscribe();
        fireAndForget(MpvPlayer::stopAndRelease(std::move(m_player)));
    }
    Engine::dispose();
}

} // namespace zelto
