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
    state.overlayUp = m_zapping.listOpen() || m_credits.countdown() > 0 || m_session.error();
    state.controlsVisible = m_controls.visible();
    state.controlFocused = TvFocus::isControl(focused);
    return state;
}

bool PlayerScreenState::handleKey(int key, bool autoRepeat)
{
    if (m_life.closed())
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
        return m_controls.poke();
    case Action::poke:
        return m_controls.poke();
    case Action::pokeWithFocus:
        return m_controls.poke(true);
    case Action::toggleThenPokeWithFocus:
        toggle();
        return m_controls.poke(true);
    case Action::nudgeBack:
        return nudge(-Settings::seekStep());
    case Action::nudgeForward:
        return nudge(Settings::seekStep());
    case Action::zapNext:
        return m_zapping.zap(1);
    case Action::zapPrevious:
        return m_zapping.zap(-1);
    case Action::openList:
        return m_zapping.openList();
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
    if (m_zapping.categoryListOpen())
        return leave();
    if (m_zapping.channelListOpen())
        return tvMode() ? m_zapping.openCats() : leave();
    if (m_keySeek.pending())
        return m_keySeek.cancel();
    if (tvMode()) {
        if (hasList())
            return m_zapping.openList();
        if (m_controls.visible() && engine() && engine()->playing())
            return m_controls.hide();
    }
    leave();
}

// A paused stream that has started keeps its controls, and so does whatever needs them.
void PlayerScreenState::hideWhenDue()
{
    const Engine *engine = this->engine();
    if (!mounted() || m_zapping.listOpen() || m_dialogs.isOpen() || m_keySeek.pending() || m_credits.countdown() > 0 ||
        !engine)
        return;
    if (engine->playing() || !engine->started())
        m_controls.hide();
}

void PlayerScreenState::toggle()
{
    if (engine())
        fireAndForget(engine()->playOrPause());
    m_controls.poke();
}

void PlayerScreenState::jump(int seconds)
{
    if (live() || !engine())
        return;
    fireAndForget(engine()->seek(std::max<qint64>(0, engine()->position() + seconds * 1000LL)));
    m_controls.poke();
}

void PlayerScreenState::seekTo(qint64 positionMs)
{
    if (engine())
        fireAndForget(engine()->seek(positionMs));
    m_controls.poke();
}

// Presses add up into one seek 650 ms after the last; the controls show the target meanwhile.
void PlayerScreenState::nudge(int seconds)
{
    if (live() || !engine())
        return;
    m_keySeek.nudge(*engine(), seconds);
    m_controls.poke();
}

void PlayerScreenState::seekDue(qint64 target)
{
    if (engine())
        fireAndForget(engine()->seek(target));
    m_controls.poke();
}

// Picking the playing channel again retries it while the error panel shows.
void PlayerScreenState::pickChannel(int index)
{
    m_zapping.pick(index, m_session.error());
}

QCoro::Task<void> PlayerScreenState::pickCat(std::optional<Category> category)
{
    return m_zapping.pickCat(m_app ? m_app->catalog() : nullptr, std::move(category));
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
