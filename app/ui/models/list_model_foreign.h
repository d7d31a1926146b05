#pragma once

#include "support/list_model.h"

#include <QtQml/qqmlregistration.h>

namespace zelto {

// The base of the app's list models, known to QML with its count.
struct ListModelForeign {
    Q_GADGET
    QML_FOREIGN(zelto::ListModel)
    QML_ANONYMOUS
};

} // namespace zelto
