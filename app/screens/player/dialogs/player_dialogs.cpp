/*
 * Tracks whether a player dialog is open. begin and end flip the flag and signal only on a real
 * change. show sets the flag, waits for the navigator's dialog to close, then clears it.
 */
#include "screens/player/dialogs/player_dialogs.h"

#include "ui/navigator/navigator.h"

namespace zelto {

void PlayerDialogs::setTrackMenu(QQmlComponent *trackMenu)
{
    m_trackMenu = trackMenu;
    emit componentsChanged();
}

void PlayerDialogs::setSettingsPanel(QQmlComponent *settingsPanel)
{
    m_settingsPanel = settingsPanel;
    emit componentsChanged();
}

void PlayerDialogs::begin()
{
    // begin while already open emits nothing.
    if (std::exchange(m_open, true))
        return;
    emit openChanged();
}

QCoro::Task<void> PlayerDialogs::show(QQuickItem *page, QQmlComponent *dialog, QVariantMap properties)
{
    begin();
    // The coroutine may resume after this object is gone, so the guard keeps end from running on
    // it then.
    const QPointer<PlayerDialogs> self(this);
    // With no navigator or no dialog, nothing opens and the flag is cleared at once.
    if (Navigator *navigator = Navigator::of(page); navigator && dialog)
        co_await navigator->open(QVariant::fromValue(dialog), properties, Navigator::Layer::dialog);
    if (self)
        end();
}

void PlayerDialogs::end()
{
    if (!std::exchange(m_open, false))
        return;
    emit openChanged();
}

} // namespace zelto
