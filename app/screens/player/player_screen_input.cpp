// The player's input side: the key table, back, the controls, seeking, zapping and the side
// lists as the views call them.
#include "playback/desktop_window.h"
#include "screens/player/player_screen_state.h"
#include "settings/settings.h"
#include "state/app_state.h"
#include "ui/tv/tv.h"
#include "ui/tv/tv_focus.h"

#include <QQuickWindow>

namespace zelto {

PlayerKeys::State PlayerScreenState::keyState() const
{
    const QQuickItem *focused = m_page && m_page->window() ? m_page->window()->activeFocusItem() : nullptr;
    PlayerKeys::State state;
    state.live = live();
    state.hasList = hasList();
    state.hasNext = hasNext();
    state.overlayUp = m_zapping.listOpen() || countdown() > 0 || error();
    state.controlsVisible = controlsVisible();
    state.controlFocused = TvFocus::isControl(focused);
    return state;
}

bool PlayerScreenState::handleKey(int key, bool autoRepeat)
{
    if (m_closed)
        return false;
    const PlayerKeys::Decision decision = PlayerKeys::decide(key, autoRepeat, keyState());
    act(decision.action);
    return decision.handled;
}

void PlayerScreenState::act(PlayerKeys::Action action)
{
    using PlayerKeys::Action;
    switch (action) {
    case Action::none:
        return;
    case Action::toggle:
        return toggle();
    case Action::play:
    case Action::pause:
        if (engine())
            fireAndForget(action == Action::play ? engine()->play() : engine()->pause());
        return poke();
    case Action::poke:
        return poke();
    case Action::pokeWithFocus:
        return poke(true);
    case Action::toggleThenPokeWithFocus:
        toggle();
        return poke(true);
    case Action::nudgeBack:
        return nudge(-Settings::seekStep());
    case Action::nudgeForward:
        return nudge(Settings::seekStep());
    case Action::zapNext:
        return zap(1);
    case Action::zapPrevious:
        return zap(-1);
    case Action::openList:
        return openList();
    case Action::goNext:
        return goNext();
    case Action::fullScreen:
        return toggleFullScreen();
    case Action::tracks:
        return tracks();
    }
}

// Closes a side list, drops a pending seek, on a television steps back through the lists and
// the controls, and otherwise leaves.
void PlayerScreenState::back()
{
    if (categoryListOpen())
        return leave();
    if (channelListOpen())
        return tvMode() ? openCats() : leave();
    if (m_keySeek.pending())
        return m_keySeek.cancel();
    if (tvMode()) {
        if (hasList())
            return openList();
        if (controlsVisible() && engine() && engine()->playing())
            return hideUi();
    }
    leave();
}

void PlayerScreenState::poke(bool focus)
{
    m_controls.poke(focus);
}

// A paused stream that has started keeps its controls, and so does whatever needs them.
bool PlayerScreenState::controlsMayHide() const
{
    if (!mounted() || m_zapping.listOpen() || m_menuOpen || seeking() || countdown() > 0 || !engine())
        return false;
    return engine()->playing() || !engine()->started();
}

// The error panel and the side lists keep the keys while they show.
bool PlayerScreenState::controlsMayTakeKeys() const
{
    return mounted() && !m_closed && !m_zapping.listOpen() && !error();
}

void PlayerScreenState::hideUi()
{
    m_controls.hide();
}

void PlayerScreenState::toggle()
{
    if (engine())
        fireAndForget(engine()->playOrPause());
    poke();
}

void PlayerScreenState::jump(int seconds)
{
    if (live() || !engine())
        return;
    fireAndForget(engine()->seek(std::max<qint64>(0, engine()->position() + seconds * 1000LL)));
    poke();
}

void PlayerScreenState::seekTo(qint64 positionMs)
{
    if (engine())
        fireAndForget(engine()->seek(positionMs));
    poke();
}

// Presses add up into one seek 650 ms after the last; the controls show the target meanwhile.
void PlayerScreenState::nudge(int seconds)
{
    if (live() || !engine())
        return;
    m_keySeek.nudge(*engine(), seconds);
    poke();
}

void PlayerScreenState::seekDue(qint64 target)
{
    if (engine())
        fireAndForget(engine()->seek(target));
    poke();
}

void PlayerScreenState::zap(int step)
{
    m_zapping.zap(step);
}

void PlayerScreenState::zapTo(int index)
{
    m_zapping.zapTo(index);
}

void PlayerScreenState::openList()
{
    m_zapping.openList();
}

void PlayerScreenState::openCats()
{
    m_zapping.openCats();
}

void PlayerScreenState::closeList()
{
    m_zapping.closeList();
}

// Picking the playing channel again retries it while the error panel shows.
void PlayerScreenState::pickChannel(int index)
{
    m_zapping.pick(index, error());
}

QCoro::Task<void> PlayerScreenState::pickCat(std::optional<Category> category)
{
    return m_zapping.pickCat(m_app ? m_app->catalog() : nullptr, std::move(category));
}

void PlayerScreenState::tapped(double at)
{
    m_controls.tapped(at, live());
}

void PlayerScreenState::startOver()
{
    m_session.startOver();
}

void PlayerScreenState::retry()
{
    m_session.retry();
}

void PlayerScreenState::pickEngine(int index)
{
    m_session.pickEngine(index);
}

void PlayerScreenState::external()
{
    fireAndForget(startOutsidePlayer());
}

void PlayerScreenState::leave()
{
    close();
    removePage();
}

void PlayerScreenState::toggleFullScreen()
{
    fireAndForget(DesktopWindow::toggle());
}

void PlayerScreenState::tracks()
{
    if (engine())
        fireAndForget(openTracks());
}

void PlayerScreenState::settings()
{
    fireAndForget(changeSettings());
}

} // namespace zelto
