#include "ui/root/app_state_reader.h"

namespace zelto {

// Switches the followed state and moves the connection from the old state to the new one.
void AppStateReader::setAppState(AppState *state)
{
    if (m_state == state)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state)
        connect(m_state, &AppState::changed, this, &AppStateReader::stateChanged);
    emit appStateChanged();
    // Runs even when the new state is null, so subclasses must cope with having no state.
    stateChanged();
}

} // namespace zelto
