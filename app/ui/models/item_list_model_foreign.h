#pragma once

#include "state/item_list_model.h"

#include <QtQml/qqmlregistration.h>

namespace zelto {

// Rows of titles or channels as a type of QML, so that a view's model property is typed; the
// screen logic fills them.
struct ItemListModelForeign {
    Q_GADGET
    QML_FOREIGN(zelto::ItemListModel)
    QML_NAMED_ELEMENT(ItemListModel)
    QML_UNCREATABLE("rows are filled by the screen logic that shows them")
};

} // namespace zelto
