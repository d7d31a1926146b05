/*
 * Rebuilds every card on each state change: each usable line, selected when its id equals the
 * current line's, with its trial, days-left and screens text; pick hands the chosen line back to
 * the state.
 */
#include "screens/sub_pick/sub_pick_controller.h"

#include "screens/lines/line_details.h"
#include "state/app_state.h"

namespace zelto {

SubPickController::SubPickController(QObject *parent) : AppStateReader(parent) {}

void SubPickController::stateChanged()
{
    QList<LineCard> cards;
    if (const AppState *appState = state()) {
        const std::optional<Subscription> &current = appState->sub();
        for (const Subscription &line : appState->usableSubs())
            cards.append({line, current && current->id == line.id,
                          lineDetails(line, {LineWord::trial, LineWord::daysLeft, LineWord::screens})});
    }
    m_lines.setRows(std::move(cards));
}

void SubPickController::pick(int row)
{
    // Rows out of range, or a missing state, are ignored.
    if (state() && row >= 0 && row < m_lines.rows().size())
        state()->pickSub(m_lines.rows().at(row).line);
}

} // namespace zelto
