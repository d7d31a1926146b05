/*
 * Runs an action on the window's next afterAnimating signal only.
 */
#include "ui/tv/next_frame.h"

#include <QQuickWindow>
#include <memory>

namespace zelto {

void afterNextFrame(QQuickWindow *window, QObject *receiver, std::function<void()> action)
{
    if (!window)
        return;
    // The connection is shared with the lambda so that the lambda can disconnect itself before the
    // action runs; window->update makes sure a frame comes.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(window, &QQuickWindow::afterAnimating, receiver, [once, action = std::move(action)] {
        QObject::disconnect(*once);
        action();
    });
    window->update();
}

} // namespace zelto
