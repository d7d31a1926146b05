/*
 * Implements the fake engine: the driver methods set the playback a test wants, and the Engine
 * overrides record what the player asked for (opened urls, start position, seeks, stops) while
 * changing state much as playback would. Every driver method and open, play, pause, stop, seek and
 * setRate run their setters first and then make a single notify() call at the end. tracks()
 * returns a copy of trackLists, and selectAudio and selectSub rewrite it. frame() counts its calls
 * and, when frameHold is set, waits on it before returning frameJpeg.
 */
#include "fake_engine.h"

#include <QBuffer>
#include <QImage>

namespace zelto::testing {

// Fills a 640×360 RGB32 picture with the colour and encodes it as JPEG into an in-memory byte
// array through a write-only QBuffer.
QByteArray jpegOf(QColor colour)
{
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return jpeg;
}

void FakeEngine::startPlaying(qint64 positionMs, qint64 durationMs)
{
    // Position and duration are set before started and playing, so all four are already in place
    // when notify() runs below.
    setPosition(positionMs);
    setDuration(durationMs);
    setStarted(true);
    setBuffering(false);
    setPlaying(true);
    notify();
}

void FakeEngine::moveTo(qint64 positionMs)
{
    setPosition(positionMs);
    // Clearing completed lets a test play on after reachTheEnd, for example moving back to 44:00
    // to reach the end a second time.
    setCompleted(false);
    notify();
}

void FakeEngine::pauseHere()
{
    setPlaying(false);
    notify();
}

void FakeEngine::reachTheEnd()
{
    // The position jumps to the current duration, so this depends on a duration set earlier,
    // usually by startPlaying.
    setPosition(duration());
    setCompleted(true);
    setPlaying(false);
    notify();
}

QCoro::Task<void> FakeEngine::open(QString url, std::optional<qint64> startMs)
{
    // The url and start are recorded, then the engine looks freshly opened: not started, not
    // completed and buffering, until the test calls startPlaying.
    opened.append(url);
    openedAt = startMs;
    setStarted(false);
    setCompleted(false);
    setBuffering(true);
    notify();
    co_return;
}

QCoro::Task<void> FakeEngine::play()
{
    setPlaying(true);
    notify();
    co_return;
}

QCoro::Task<void> FakeEngine::pause()
{
    setPlaying(false);
    notify();
    co_return;
}

QCoro::Task<void> FakeEngine::stop()
{
    // Each stop request is counted, so a test can check that closing the player stopped the engine
    // at least once.
    ++stops;
    setPlaying(false);
    notify();
    co_return;
}

QCoro::Task<void> FakeEngine::seek(qint64 positionMs)
{
    seeks.append(positionMs);
    // The request is recorded as asked but the position is clamped at zero: seek(-3000) appends
    // -3000 and sets position 0.
    setPosition(std::max<qint64>(positionMs, 0));
    notify();
    co_return;
}

QCoro::Task<void> FakeEngine::setRate(double rate)
{
    setPlaybackRate(rate);
    notify();
    co_return;
}

QCoro::Task<void> FakeEngine::mute(bool)
{
    co_return;
}

QCoro::Task<EngineTracks> FakeEngine::tracks()
{
    // A copy: QCoro moves from what co_return names.
    co_return EngineTracks(trackLists);
}

namespace {

void select(QList<EngineTrack> &tracks, const QString &id)
{
    // An id that matches no track leaves every mark as it was. Otherwise each track is marked
    // selected exactly when its id equals the chosen one.
    if (std::none_of(tracks.cbegin(), tracks.cend(), [&](const EngineTrack &track) { return track.id == id; }))
        return;
    for (EngineTrack &track : tracks)
        track.selected = track.id == id;
}

} // namespace

QCoro::Task<void> FakeEngine::selectAudio(QString id)
{
    select(trackLists.audio, id);
    co_return;
}

QCoro::Task<void> FakeEngine::selectSub(QString id)
{
    select(trackLists.subtitles, id);
    co_return;
}

QCoro::Task<std::optional<QByteArray>> FakeEngine::frame()
{
    ++framesTaken;
    // The shared_ptr is copied into a local, so the signal stays alive during the wait even if the
    // test resets frameHold.
    if (const std::shared_ptr<CompletionSignal> hold = frameHold)
        co_await hold->wait();
    co_return std::optional<QByteArray>(frameJpeg);
}

} // namespace zelto::testing
