/*
 * Gives QML the maintenance flag and texts of the followed state. A text comes from the service
 * only when the language is Turkish, else from the translation key, and notices come both from
 * state changes and from language changes.
 */
#include "ui/root/maint_gate.h"

#include "state/app_state.h"
#include "settings/translations.h"

namespace zelto {
namespace {

QString serviceTextOr(const std::optional<QString> &serviceText, const QString &key)
{
    // An empty or absent service text falls back to the translation even in Turkish.
    const bool shown = L::lang() == QLatin1String("tr") && serviceText && !serviceText->isEmpty();
    return shown ? *serviceText : L::t(key);
}

} // namespace

MaintGate::MaintGate(QObject *parent) : AppStateReader(parent)
{
    connect(L::instance(), &L::langChanged, this, &MaintGate::textsChanged);
}

bool MaintGate::active() const
{
    return state() && state()->inMaintenance();
}

QString MaintGate::title() const
{
    return state() ? serviceTextOr(state()->maintTitle(), QStringLiteral("maint_title")) : QString();
}

QString MaintGate::message() const
{
    return state() ? serviceTextOr(state()->maintMessage(), QStringLiteral("maint_msg")) : QString();
}

} // namespace zelto
