/*
 * RootRouter picks the top-level screen from the AppState and switches only when the choice
 * differs. Each choice carries a key, such as "p7" for profile 7's shell. Leaving the shell closes
 * every page pushed above it.
 */
#include "main_root.h"

#include "app_state.h"
#include "navigator.h"

namespace zelto {
namespace {

bool keyed(RootRouter::Route route)
{
    return route != RootRouter::Route::Splash && route != RootRouter::Route::SignIn;
}

} // namespace

RootRouter::RootRouter(QObject *parent) : QObject(parent) {}

RootRouter::Choice RootRouter::choose(const AppState &state)
{
    // The checks run in this order, so a signed-in user who still has a subscription to pick and
    // no profile sees SubPick first.
    if (!state.ready())
        return {Route::Splash, {}};
    if (!state.signedIn())
        return {Route::SignIn, {}};
    if (state.needSubPick())
        return {Route::SubPick, QStringLiteral("subs")};
    if (!state.hasProfile())
        return {Route::Profiles, QStringLiteral("who")};
    return {Route::Shell, QLatin1Char('p') + QString::number(state.profileId())};
}

QObject *RootRouter::appState() const
{
    return m_state;
}

void RootRouter::setAppState(QObject *state)
{
    auto *appState = qobject_cast<AppState *>(state);
    if (state && !appState)
        qWarning("RootRouter: the object given is not the application state");
    if (m_state == appState)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = appState;
    if (m_state)
        connect(m_state, &AppState::changed, this, &RootRouter::follow);
    emit appStateChanged();
    // Routes at once, also when the state has just been cleared.
    follow();
}

void RootRouter::follow()
{
    const Choice next = m_state ? choose(*m_state) : Choice{};
    if (next == m_choice)
        return;
    if (m_choice.route == Route::Shell)
        closePagesAbove();
    // Cross-fading happens only between keyed routes; any move to or from Splash or SignIn
    // switches without it.
    m_crossFade = keyed(m_choice.route) && keyed(next.route);
    m_choice = next;
    emit routeChanged();
}

void RootRouter::closePagesAbove() const
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->popAll();
}

} // namespace zelto
