#include "fake_engine.h"

namespace zelto::testing {

void FakeEngine::startPlaying(qint64 positionMs, qint64 durationMs)
{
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
    setCompleted(false);
    notify();
}

void FakeEngine::reachTheEnd()
{
    setPosition(duration());
    setCompleted(true);
    setPlaying(false);
    notify();
}

QCoro::Task<void> FakeEngine::open(QString url, std::optional<qint64> startMs)
{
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
    ++stops;
    setPlaying(false);
    notify();
    co_return;
}

QCoro::Task<void> FakeEngine::seek(qint64 positionMs)
{
    seeks.append(positionMs);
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
    co_return EngineTracks{{{"1", "English", true}}, {{"off", "", true}}};
}

QCoro::Task<void> FakeEngine::selectAudio(QString)
{
    co_return;
}

QCoro::Task<void> FakeEngine::selectSub(QString)
{
    co_return;
}

QCoro::Task<std::optional<QByteArray>> FakeEngine::frame()
{
    co_return std::nullopt;
}

} // namespace zelto::testing
