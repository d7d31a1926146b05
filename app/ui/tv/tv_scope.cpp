#include "ui/tv/tv_scope.h"

namespace zelto {

TvScope::TvScope(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
}

} // namespace zelto
