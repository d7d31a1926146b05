// The player's input side: keys and back, the controls' visibility, seeking, zapping and the
// side lists.
#include "playback/desktop_window.h"
#include "screens/player/player_screen_state.h"
#include "settings/settings.h"
#include "settings/translations.h"
#include "state/app_state.h"
#include "support/clock.h"
#include "ui/tv/tv.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QStyleHints>

namespace zelto {

PlayerKeys::State PlayerScreenState::keyState() const
{
    const QQuickItem *focused = m_page && m_page->window() ? m_page->window()->activeFocusItem() : nullptr;
    PlayerKeys::State state;
    state.live = live();
    state.hasList = hasList();
    state.hasNext = hasNext();
    state.overlayUp = m_channelListOpen || m_categoryListOpen || m_countdown > 0 || m_error;
    state.controlsVisible = m_controlsVisible;
    state.controlFocused = focused && focused != focusNode(QStringLiteral("player"));
    return state;
}

bool PlayerScreenState::handleKey(int key, bool autoRepeat)
{
    if (m_closed || !m_engine)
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
        fireAndForget(m_engine->play());
        return poke();
    case Action::pause:
        fireAndForget(m_engine->pause());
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
    if (m_categoryListOpen)
        return leave();
    if (m_channelListOpen)
        return tvMode() ? openCats() : leave();
    if (m_pendingSeek) {
        m_seekTimer->stop();
        m_pendingSeek.reset();
        emit changed();
        return;
    }
    if (tvMode()) {
        if (hasList())
            return openList();
        if (m_controlsVisible && m_engine && m_engine->playing())
            return hideUi();
    }
    leave();
}

void PlayerScreenState::poke(bool focus)
{
    m_hideTimer->stop();
    if (!m_controlsVisible) {
        m_controlsVisible = true;
        emit changed();
    }
    if (focus)
        m_focusTimer->start(focusControlsAfterMs);
    m_hideTimer->start(hideAfterMs);
}

void PlayerScreenState::focusControls()
{
    if (mounted() && m_controlsVisible && !m_channelListOpen && !m_categoryListOpen && !m_closed)
        focus(live() ? QStringLiteral("play") : QStringLiteral("seekbar"));
}

// A paused stream that has started keeps its controls.
void PlayerScreenState::hideTimeout()
{
    const bool listOpen = m_channelListOpen || m_categoryListOpen;
    if (!mounted() || listOpen || m_menuOpen || m_pendingSeek || m_countdown > 0 || !m_engine)
        return;
    if (m_engine->playing() || !m_engine->started())
        hideUi();
}

void PlayerScreenState::hideUi()
{
    m_hideTimer->stop();
    if (m_controlsVisible) {
        m_controlsVisible = false;
        emit changed();
    }
    focus(QStringLiteral("player"));
}

void PlayerScreenState::toggle()
{
    if (m_engine)
        fireAndForget(m_engine->playOrPause());
    poke();
}

void PlayerScreenState::jump(int seconds)
{
    if (live() || !m_engine)
        return;
    fireAndForget(m_engine->seek(std::max<qint64>(0, m_engine->position() + seconds * 1000LL)));
    poke();
}

void PlayerScreenState::seekTo(qint64 positionMs)
{
    if (m_engine)
        fireAndForget(m_engine->seek(positionMs));
    poke();
}

// Presses add up into one seek 650 ms after the last; the controls show the target meanwhile.
void PlayerScreenState::nudge(int seconds)
{
    if (live() || !m_engine)
        return;
    const qint64 duration = m_engine->duration();
    qint64 target = std::max<qint64>(0, m_pendingSeek.value_or(m_engine->position()) + seconds * 1000LL);
    if (duration > 0 && target > duration - 2000)
        target = std::max<qint64>(0, duration - 2000);
    m_pendingSeek = target;
    m_controlsVisible = true;
    emit changed();
    m_seekTimer->start(seekAfterMs);
    poke();
}

void PlayerScreenState::seekTimeout()
{
    if (!m_pendingSeek)
        return;
    if (m_engine)
        fireAndForget(m_engine->seek(*m_pendingSeek));
    m_pendingSeek.reset();
    if (mounted())
        emit changed();
    poke();
}

void PlayerScreenState::zap(int step)
{
    if (m_channels.isEmpty() || !m_screen.urlOf)
        return;
    const int count = int(m_channels.size());
    if (m_channelIndex < 0)
        return zapTo(step < 1 ? count - 1 : 0);
    zapTo(((m_channelIndex + step) % count + count) % count);
}

// Title and number change at once while the old channel plays on; only the channel the
// viewer stops at opens.
void PlayerScreenState::zapTo(int index)
{
    if (index < 0 || index >= m_channels.size())
        return;
    const Item &channel = m_channels.at(index);
    m_channelIndex = index;
    m_currentId = channel.id;
    m_title = CatalogNames::chName(channel.name);
    m_failedKinds.clear();
    m_zapTarget = channel;
    emit changed();
    poke();
    m_zapTimer->start(zapAfterMs);
}

void PlayerScreenState::zapTimeout()
{
    if (!m_closed && mounted() && m_zapTarget && m_screen.urlOf)
        fireAndForget(open(m_screen.urlOf(*std::exchange(m_zapTarget, std::nullopt))));
}

void PlayerScreenState::openList()
{
    showList(true);
}

void PlayerScreenState::openCats()
{
    showList(false);
}

// A side list takes the place of the controls.
void PlayerScreenState::showList(bool channels)
{
    m_hideTimer->stop();
    m_channelListOpen = channels;
    m_categoryListOpen = !channels;
    m_controlsVisible = false;
    emit changed();
}

void PlayerScreenState::closeList()
{
    m_channelListOpen = false;
    m_categoryListOpen = false;
    emit changed();
    focus(QStringLiteral("player"));
}

// Picking the playing channel again retries it while the error panel shows.
void PlayerScreenState::pickChannel(int index)
{
    closeList();
    if (index >= 0 && index < m_channels.size() && (m_channels.at(index).id != m_currentId || m_error))
        zapTo(index);
}

QCoro::Task<void> PlayerScreenState::pickCat(std::optional<Category> category)
{
    const std::shared_ptr<Catalog> catalog = m_app ? m_app->catalog() : nullptr;
    if (!catalog)
        co_return;
    const QPointer<PlayerScreenState> self(this);
    QList<Item> channels;
    try {
        if (category)
            channels = co_await catalog->items(Kind::live, category->id);
        else
            channels = co_await catalog->allLive();
    } catch (...) {
        co_return; // the lists stay as they are
    }
    if (!self || !mounted() || channels.isEmpty())
        co_return;
    m_channels = channels;
    m_listTitle = category ? category->title : L::t(QStringLiteral("all_channels"));
    const auto playing =
        std::find_if(m_channels.cbegin(), m_channels.cend(), [&](const Item &item) { return item.id == m_currentId; });
    m_channelIndex = playing == m_channels.cend() ? -1 : int(playing - m_channels.cbegin());
    m_categoryListOpen = false;
    m_channelListOpen = true;
    emit changed();
}

void PlayerScreenState::tapped(double at)
{
    if (live())
        return toggleControls();
    if (!m_tapTimer->isActive())
        return m_tapTimer->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    m_tapTimer->stop();
    if (at < 0.35)
        jump(-10);
    else if (at > 0.65)
        jump(10);
}

void PlayerScreenState::toggleControls()
{
    if (m_controlsVisible)
        hideUi();
    else
        poke();
}

void PlayerScreenState::startOver()
{
    if (m_engine)
        fireAndForget(m_engine->seek(0));
    // Also for an engine that has not shown a picture yet and may hand over to another.
    m_resumeAt.reset();
    m_startOverTimer->stop();
    m_startOverOffered = false;
    emit changed();
}

void PlayerScreenState::endStartOver()
{
    if (!mounted() || !m_startOverOffered)
        return;
    m_startOverOffered = false;
    emit changed();
}

void PlayerScreenState::retry()
{
    m_failedKinds.clear();
    fireAndForget(open(m_url));
}

void PlayerScreenState::pickEngine(int index)
{
    const QList<EngineKind> kinds = otherEngineKinds();
    if (index < 0 || index >= kinds.size() || !m_engine)
        return;
    m_failedKinds.clear();
    fireAndForget(swap(kinds.at(index)));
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
    if (m_engine)
        fireAndForget(openTracks());
}

void PlayerScreenState::settings()
{
    fireAndForget(changeSettings());
}

} // namespace zelto
