#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace zelto {

class Engine;
class PlayerLife;
class Timer;

// The key seek of a movie or episode: presses add up into one target, sought 650 ms after the
// last, never before the start nor past 2 s before the end. Positions are in ms.
class KeySeek : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
    // The target while a seek is pending, in ms.
    Q_PROPERTY(qint64 target READ target NOTIFY changed)

public:
    static constexpr int seekAfterMs = 650;

    explicit KeySeek(PlayerLife &life, QObject *parent = nullptr);
    ~KeySeek() override;

    bool pending() const { return m_target.has_value(); }
    qint64 target() const { return m_target.value_or(0); }

    // Moves the target by seconds from the pending one, else from engine's position.
    void nudge(const Engine &engine, int seconds);
    // Drops the pending seek; no seek follows.
    void cancel();

signals:
    // The target moved, came or went.
    void changed();
    // The presses have stopped: the engine is to seek to target.
    void due(qint64 target);

private:
    void fire();

    std::optional<qint64> m_target;
    std::unique_ptr<Timer> m_timer;
};

} // namespace zelto
