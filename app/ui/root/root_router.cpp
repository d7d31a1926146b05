/*
 * Picks the root view from the followed state, closes the shell's pages when the choice leaves it,
 * and records whether the switch cross-fades.
 */
#include "ui/root/root_router.h"

#include "state/app_state.h"
#include "ui/navigator/navigator.h"

namespace zelto {
namespace {

bool keyed(RootRouter::Route route)
{
    return route != RootRouter::Route::Splash && route != RootRouter::Route::SignIn;
}

} // namespace

RootRouter::Choice RootRouter::choose(const AppState &state)
{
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

void RootRouter::stateChanged()
{
    // With no state, the choice is the default: Splash with an empty key.
    const Choice next = state() ? choose(*state()) : Choice{};
    if (next == m_choice)
        return;
    // Leaving the shell, or moving from one profile's shell to another (key "p3" to "p5"), pops
    // every page above it.
    if (m_choice.route == Route::Shell)
        closePagesAbove();
    // Reads the old route before it is overwritten: SubPick to Profiles cross-fades, Splash to
    // SignIn does not.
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
