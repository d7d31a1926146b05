#include "ui/root/app_state_reader.h"

#include "state/app_state.h"

namespace zelto {

QObject *AppStateReader::appState() const
{
    return m_state;
}

AppState *AppStateReader::state() const
{
    return m_state;
}

void AppStateReader::setAppState(QObject *state)
{
    auto *appState = qobject_cast<AppState *>(state);
    if (state && !appState)
        qWarning("%s: the object given is not the application state", metaObject()->className());
    if (m_state == appState)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = appState;
    if (m_state)
        connect(m_state, &AppState::changed, this, &AppStateReader::stateChanged);
    emit appStateChanged();
    stateChanged();
}

} // namespace zelto
