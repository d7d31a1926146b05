#pragma once

#include "playback/seek_heat.h"
#include "screens/player/player_screen.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace zelto {

class AppState;
class PlayerLife;
class PlayerSession;
class Timer;

// What a movie or episode leaves behind as it plays: its viewing position, saved every 8 s and
// once more as the player closes, and its viewing heat, fed on every notification of the
// engine and reported every minute and at the close. A live channel keeps neither.
class TitleProgress : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    static constexpr int saveEveryMs = 8000;
    static constexpr int heatFlushEveryMs = 60000;

    TitleProgress(PlayerLife &life, const PlayerScreen &screen, const PlayerSession &session,
                  QObject *parent = nullptr);
    ~TitleProgress() override;

    // The viewing heat of a movie or episode; none for a live channel.
    SeekHeat *heat() const { return m_heat.get(); }

    // The player has started with the application state that keeps the positions.
    void start(AppState *app);
    // On every notification of the engine while the player is open.
    void follow();
    // Saves the engine's position once it is past the first seconds.
    void persist();

signals:
    // The heat was made or its curve and thumbnails came.
    void heatChanged();

private:
    void close();

    const PlayerLife &m_life;
    const PlayerSession &m_session;
    std::optional<QString> m_positionKey;
    QString m_url;
    QPointer<AppState> m_app;
    std::unique_ptr<SeekHeat> m_heat;
    std::unique_ptr<Timer> m_saveTimer;
    std::unique_ptr<Timer> m_heatTimer;
};

} // namespace zelto
