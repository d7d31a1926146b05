#pragma once

#include "screens/player/player_screen.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace zelto {

class AppState;
class Engine;
class PlayerLife;
class Timer;

// The end of a movie or episode: the pill that skips the credits while they run (their length
// learned per series or estimated from the duration), the countdown to the next episode after
// an episode's end, and the credit length that going on teaches the series.
class EndCredits : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // Seconds left on the next-episode card; 0 when no countdown runs.
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
    // How far the countdown has run, 0 to 1.
    Q_PROPERTY(double countdownProgress READ countdownProgress NOTIFY countdownChanged)

public:
    static constexpr int countdownSeconds = 8;

    EndCredits(PlayerLife &life, const PlayerScreen &screen, QObject *parent = nullptr);
    ~EndCredits() override;

    // The pill shows.
    bool shown() const { return m_shown; }
    // Seconds left on the next-episode card; 0 when no countdown runs.
    int countdown() const { return m_countdown; }
    double countdownProgress() const { return double(countdownSeconds - m_countdown) / countdownSeconds; }

    // Follows engine's position: whether the credits run and the pill shows.
    void follow(const Engine &engine, AppState *app);
    // The viewer skipped the credits: the pill goes for this player.
    void dismiss();
    void startCountdown();
    Q_INVOKABLE void stopCountdown();
    // Going on to the next episode at engine's position: the time left, when it looks like
    // credits, is the series' credit length from now on.
    void learn(const Engine &engine, AppState *app) const;

signals:
    void shownChanged();
    void countdownChanged();
    // The countdown reached 0: the next episode is due.
    void countdownEnded();

private:
    void tick();

    std::optional<QString> m_seriesId;
    bool m_shown = false;
    bool m_dismissed = false;
    int m_countdown = 0;
    std::unique_ptr<Timer> m_countdownTimer;
};

} // namespace zelto
