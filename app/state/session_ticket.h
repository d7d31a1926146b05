#pragma once

#include <QPointer>
#include <optional>

namespace zelto {

class AppState;

// The session an operation of the state runs for, taken once as the operation starts. After each
// await the operation goes on only while its ticket holds: the state is still there and neither a
// sign-in nor a sign-out came between. A ticket taken while a sign-out runs never holds: what
// starts then belongs to no session, so it can neither bring the old one back nor act for it.
class SessionTicket
{
public:
    bool holds() const;

private:
    friend class AppState;
    SessionTicket(const AppState *state, std::optional<quint64> epoch) : m_state(state), m_epoch(epoch) {}

    QPointer<const AppState> m_state;
    std::optional<quint64> m_epoch; // none: taken during a sign-out
};

} // namespace zelto
