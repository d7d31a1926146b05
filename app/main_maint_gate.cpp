/*
 * MaintGate follows an AppState through a QPointer and re-announces its texts whenever the state
 * or the language changes. active, title and message are read live, and they are false or empty
 * without a state.
 */
#include "main_maint_gate.h"

#include "app_state.h"
#include "i18n.h"

namespace zelto {
namespace {

QString serviceTextOr(const std::optional<QString> &serviceText, const QString &key)
{
    const bool shown = L::lang() == QLatin1String("tr") && serviceText && !serviceText->isEmpty();
    return shown ? *serviceText : L::t(key);
}

} // namespace

MaintGate::MaintGate(QObject *parent) : QObject(parent)
{
    connect(L::instance(), &L::langChanged, this, &MaintGate::textsChanged);
}

QObject *MaintGate::appState() const
{
    return m_state;
}

void MaintGate::setAppState(QObject *state)
{
    auto *appState = qobject_cast<AppState *>(state);
    // An object of another type logs a warning and counts as no state, so the gate turns inactive
    // instead of keeping the old state.
    if (state && !appState)
        qWarning("MaintGate: the object given is not the application state");
    if (m_state == appState)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = appState;
    if (m_state)
        connect(m_state, &AppState::changed, this, &MaintGate::textsChanged);
    emit appStateChanged();
    // Sent on every real switch, so bindings on active, title and message re-read at once.
    emit textsChanged();
}

bool MaintGate::active() const
{
    return m_state && m_state->inMaintenance();
}

QString MaintGate::title() const
{
    return m_state ? serviceTextOr(m_state->maintTitle(), QStringLiteral("maint_title")) : QString();
}

QString MaintGate::message() const
{
    return m_state ? serviceTextOr(m_state->maintMessage(), QStringLiteral("maint_msg")) : QString();
}

} // namespace zelto
