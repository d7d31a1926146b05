/*
 * Tracks one player's close and makes timers that cannot start after it. close stops each timer
 * still alive and emits closing only the first time. end closes too and then marks the player
 * gone.
 */
#include "screens/player/player_life.h"

#include "support/clock.h"

namespace zelto {

// A timer of the process clock that refuses to start once its player has closed.
class PlayerLife::LifeTimer final : public Timer
{
public:
    explicit LifeTimer(const PlayerLife &life) : m_life(life), m_timer(makeTimer())
    {
        // Forwards the inner timer's timeout, so receivers connected to this timer get it.
        connect(m_timer.get(), &Timer::timeout, this, &Timer::timeout);
    }
    void start(int ms) override
    {
        // A start after the close is ignored, so a late step cannot rearm its timer.
        if (!m_life.closed())
            m_timer->start(ms);
    }
    void stop() override { m_timer->stop(); }
    bool isActive() const override { return m_timer->isActive(); }
    void setSingleShot(bool singleShot) override { m_timer->setSingleShot(singleShot); }

private:
    const PlayerLife &m_life;
    std::unique_ptr<Timer> m_timer;
};

PlayerLife::PlayerLife(QObject *parent) : QObject(parent) {}

PlayerLife::~PlayerLife() = default;

bool PlayerLife::close()
{
    if (m_closed)
        return false;
    m_closed = true;
    // A timer already destroyed has a null pointer here and is skipped.
    for (const QPointer<Timer> &timer : std::as_const(m_timers)) {
        if (timer)
            timer->stop();
    }
    emit closing();
    return true;
}

void PlayerLife::end()
{
    close();
    m_gone = true;
}

std::unique_ptr<Timer> PlayerLife::timer(QObject *receiver, std::function<void()> fired, bool singleShot)
{
    auto timer = std::make_unique<LifeTimer>(*this);
    timer->setSingleShot(singleShot);
    connect(timer.get(), &Timer::timeout, receiver, std::move(fired));
    // Null entries are dropped as each timer is made, so the list does not grow with destroyed
    // timers.
    m_timers.removeIf([](const QPointer<Timer> &made) { return made.isNull(); });
    m_timers.append(timer.get());
    return timer;
}

} // namespace zelto
