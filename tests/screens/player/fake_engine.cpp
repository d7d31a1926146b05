#include "fake_engine.h"

namespace zelto::testing {

void FakeEngine::startPlaying(qint64 positionMs, qint64 durationMs)
{
    m_position = positionMs;
    m_duration = durationMs;
    m_started = true;
    m_buffering = false;
    m_playing = true;
    notify();
}

void FakeEngine::moveTo(qint64 positionMs)
{
    m_position = positionMs;
    m_completed = false;
    notify();
}

void FakeEngine::reachTheEnd()
{
    m_position = m_duration;
    m_completed = true;
    m_playing = false;
    notify();
}

QCoro::Task<void> FakeEngine::open(QString url, std::optional<qint64> startMs)
{
    opened.append(url);
    openedAt = startMs;
    m_started = false;
    m_completed = false;
    m_buffering = true;
    notify();
    co_return;
}

QCoro::Task<void> FakeEngine::play()
{
    m_playing = true;
    notify();
    co_return;
}

QCoro::Task<void> FakeEngine::pause()
{
    m_playing = false;
    notify();
    co_return;
}

QCoro::Task<void> FakeEngine::stop()
{
    ++stops;
    m_playing = false;
    notify();
    co_return;
}

QCoro::Task<void> FakeEngine::seek(qint64 positionMs)
{
    seeks.append(positionMs);
    m_position = std::max<qint64>(positionMs, 0);
    notify();
    co_return;
}

QCoro::Task<void> FakeEngine::setRate(double rate)
{
    m_rate = rate;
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
