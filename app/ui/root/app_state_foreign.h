#pragma once

#include "state/app_state.h"

#include <QtQml/qqmlregistration.h>

namespace zelto {

// The application state as a type of QML, so that screens read its properties typed; only the
// app entry makes it, QML reaches it as AppScope.state.
struct AppStateForeign {
    Q_GADGET
    QML_FOREIGN(zelto::AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_UNCREATABLE("the application state is made by the app entry")
};

} // namespace zelto
