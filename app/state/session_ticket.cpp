/*
 * A ticket holds while it carries an epoch and the state's m_sessionEpoch still equals it.
 */
#include "state/session_ticket.h"

#include "state/app_state.h"

namespace zelto {

bool SessionTicket::holds() const
{
    return m_state && m_epoch && *m_epoch == m_state->m_sessionEpoch;
}

SessionTicket AppState::sessionTicket() const
{
    return SessionTicket(this, m_signOuts > 0 ? std::nullopt : std::optional(m_sessionEpoch));
}

} // namespace zelto
