#pragma once

#include <QObject>
#include <functional>

class QQuickWindow;

namespace zelto {

// Runs action once the window has drawn its next frame (controls that just appeared have their
// places then), unless receiver has gone by that time.
void afterNextFrame(QQuickWindow *window, QObject *receiver, std::function<void()> action);

} // namespace zelto
