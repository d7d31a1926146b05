#pragma once

#include "state/shell_state_port.h"

#include <QtQml/qqmlregistration.h>

namespace zelto {

// What the shell reads of the application state, known to QML as the base of AppState.
struct ShellStatePortForeign {
    Q_GADGET
    QML_FOREIGN(zelto::ShellStatePort)
    QML_ANONYMOUS
};

} // namespace zelto
