/*
 * Builds the cards of the viewer's own lines from the application state whenever it changes, and
 * acts on a row: switching to its line, removing it once the dialog answers yes, or logging out to
 * leave guest mode. Every row action looks its line up by index in the rows the model holds at
 * that moment, so an index past the end does nothing. Removal runs as a coroutine that outlives
 * the call and checks after its await that this object still exists.
 */
#include "screens/lines/lines_section_state.h"

#include "screens/lines/line_details.h"
#include "settings/translations.h"
#include "state/app_state.h"
#include "support/async.h"
#include "ui/navigator/navigator.h"
#include "ui/widgets/notices.h"

namespace zelto {

LinesSectionState::LinesSectionState(QObject *parent) : AppStateReader(parent) {}

// Rebuilds every card from scratch; without a state the list becomes empty and guest reads false.
void LinesSectionState::stateChanged()
{
    QList<OwnLineCard> cards;
    bool guest = false;
    if (const AppState *appState = state()) {
        const std::optional<Subscription> &current = appState->sub();
        for (const Subscription &line : appState->lines())
            cards.append({line, current && current->id == line.id,
                          lineDetails(line, {LineWord::state, LineWord::screens, LineWord::daysLeft})});
        guest = appState->guest();
    }
    // Compared before setRows, because after it m_lines already holds the new cards; linesChanged
    // goes out only on a real difference, judged by the cards' defaulted equality.
    const bool changed = cards != m_lines.rows() || guest != m_guest;
    m_lines.setRows(std::move(cards));
    m_guest = guest;
    if (changed)
        emit linesChanged();
}

void LinesSectionState::setRemoveDialog(QQmlComponent *dialog)
{
    if (m_removeDialog == dialog)
        return;
    m_removeDialog = dialog;
    emit removeDialogChanged();
}

// Gives a copy, so a caller keeps the line even if the rows are rebuilt meanwhile.
std::optional<Subscription> LinesSectionState::lineAt(int row) const
{
    if (row < 0 || row >= m_lines.rows().size())
        return std::nullopt;
    return m_lines.rows().at(row).line;
}

void LinesSectionState::use(int row)
{
    const std::optional<Subscription> line = lineAt(row);
    // An inactive line is never switched to, and nothing happens without a state.
    if (state() && line && line->active())
        state()->useSub(*line);
}

void LinesSectionState::remove(int row)
{
    if (const std::optional<Subscription> line = lineAt(row))
        fireAndForget(askAndRemove(*line));
}

void LinesSectionState::signIn()
{
    if (state())
        fireAndForget(state()->logout());
}

// The line is taken by value: the rows can be rebuilt while the dialog is open, and the row index
// would no longer name it.
QCoro::Task<void> LinesSectionState::askAndRemove(Subscription line)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_removeDialog)
        co_return;
    QPointer<LinesSectionState> self(this);
    const QVariantMap properties{
        {QStringLiteral("text"), L::t(QStringLiteral("line_remove_text"), {{QStringLiteral("n"), line.label}})}};
    const QVariant answer =
        co_await navigator->open(QVariant::fromValue(m_removeDialog.data()), properties, Navigator::Layer::dialog);
    // Closing the dialog any other way counts as no.
    if (!self || answer.typeId() != QMetaType::Bool || !answer.toBool() || !state())
        co_return;
    // Any failure of the removal shows the generic loading error, and only if this object still
    // exists.
    try {
        co_await state()->removeLine(line);
    } catch (...) {
        if (self)
            if (Notices *notices = Notices::of(this))
                notices->show(L::t(QStringLiteral("loading_error")), noticeMs);
    }
}

} // namespace zelto
