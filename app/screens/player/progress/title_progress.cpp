/*
 * Keeps a movie's or episode's viewing position and heat while the player is open. The constructor
 * makes a save timer and a heat flush timer through the player life, and ties close to the life's
 * closing signal. start runs the save timer only for a title with a position key, then makes the
 * heat, loads it and runs the flush timer. follow feeds each engine notification to the heat, and
 * close saves the position one last time before flushing the heat.
 */
#include "screens/player/progress/title_progress.h"

#include "screens/player/player_life.h"
#include "screens/player/session/player_session.h"
#include "state/app_state.h"
#include "support/async.h"
#include "support/clock.h"
#include "ui/tv/tv.h"

namespace zelto {

TitleProgress::TitleProgress(PlayerLife &life, const PlayerScreen &screen, const PlayerSession &session,
                             QObject *parent)
    : QObject(parent), m_life(life), m_session(session), m_positionKey(screen.live ? std::nullopt : screen.posKey),
      m_url(screen.url), m_saveTimer(life.timer(
                             this, [this] { persist(); }, false)),
      m_heatTimer(life.timer(
          this,
          [this] {
              if (m_heat)
                  m_heat->flush();
          },
          false))
{
    connect(&life, &PlayerLife::closing, this, &TitleProgress::close);
}

TitleProgress::~TitleProgress() = default;

// Heat is reported for the address as the source keeps it, before a MAG portal resolves it.
void TitleProgress::start(AppState *app)
{
    m_app = app;
    if (!m_positionKey)
        return;
    m_saveTimer->start(saveEveryMs);
    m_heat = SeekHeat::of(*m_positionKey, m_url, app, tvMode());
    // SeekHeat::of may give no heat; then heatChanged is never sent and the flush timer stays
    // idle.
    if (!m_heat)
        return;
    // A curve that loads while the player is hidden sends no heatChanged.
    connect(m_heat.get(), &SeekHeat::loaded, this, [this] {
        if (m_life.shown())
            emit heatChanged();
    });
    // Sent before loading ends, so the seek bar picks up the heat at once and its curve once
    // loaded follows.
    emit heatChanged();
    fireAndForget(m_heat->load());
    m_heatTimer->start(heatFlushEveryMs);
}

void TitleProgress::follow()
{
    if (m_heat)
        m_heat->tick(m_session.engine());
}

void TitleProgress::persist()
{
    const Engine *engine = m_session.engine();
    if (!m_app || !m_positionKey || !engine)
        return;
    const qint64 duration = engine->duration();
    const qint64 position = engine->position();
    // The first 5 s are never saved, so a title barely started keeps what was saved before; e.g.
    // 90000 ms of 5400000 ms is saved as 90.0 s of 5400.0 s.
    if (duration > 0 && position > 5000)
        m_app->savePosition(*m_positionKey, position / 1000.0, duration / 1000.0);
}

void TitleProgress::close()
{
    persist();
    if (m_heat)
        m_heat->flush();
}

} // namespace zelto
