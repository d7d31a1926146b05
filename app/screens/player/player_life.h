#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace zelto {

class Timer;

// How far one player has come: shown once its page started it, closed once it closes (nothing
// new starts, every timer of its parts has stopped, a late step ends without effect) and gone
// once its page went away. The parts ask it instead of keeping flags of their own and make
// their timers through it, so the close ends all their work, a timer added later included.
class PlayerLife : public QObject
{
    Q_OBJECT

public:
    explicit PlayerLife(QObject *parent = nullptr);
    ~PlayerLife() override;

    // The page started the player and is still there.
    bool shown() const { return m_shown && !m_gone; }
    // Shown and not closed: the player may still act.
    bool acting() const { return shown() && !m_closed; }
    bool closed() const { return m_closed; }
    bool gone() const { return m_gone; }

    void show() { m_shown = true; }
    // Stops every timer and tells the parts; true the first time only.
    bool close();
    // The page went away (closes first when it had not).
    void end();

    // A timer that calls fired on receiver and never runs once the player has closed.
    std::unique_ptr<Timer> timer(QObject *receiver, std::function<void()> fired, bool singleShot = true);

signals:
    // The close has begun: the parts end their work.
    void closing();

private:
    class LifeTimer;

    bool m_shown = false;
    bool m_closed = false;
    bool m_gone = false;
    QList<QPointer<Timer>> m_timers;
};

} // namespace zelto
