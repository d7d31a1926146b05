/*
 * Registers the handler with its engine's navigator once the QML component is complete, and
 * removes it again when the handler is destroyed.
 */
#include "ui/navigator/back_handler.h"

#include "ui/navigator/navigator.h"

namespace zelto {

BackHandler::BackHandler(QQuickItem *parent) : QQuickItem(parent) {}

BackHandler::~BackHandler()
{
    // The QPointer is null when the navigator went first, and nothing is removed then.
    if (m_navigator)
        m_navigator->removeBackHandler(this);
}

void BackHandler::componentComplete()
{
    QQuickItem::componentComplete();
    m_navigator = Navigator::of(this);
    if (m_navigator)
        m_navigator->addBackHandler(this);
}

} // namespace zelto
