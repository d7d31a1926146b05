/*
 * DesktopWindow keeps the full-screen flag in one instance, made on first use and held in a static
 * pointer. setFullScreen installs an application-wide key filter once and flips the flag at once.
 * It then asks the host over the window channel and flips the flag back when no messenger is set
 * or the call does not succeed.
 */
#include "playback/desktop_window.h"

#include "engine/messenger.h"
#include "engine/method_channel.h"
#include "support/async.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

namespace zelto {

DesktopWindow *DesktopWindow::instance()
{
    static DesktopWindow *window = new DesktopWindow;
    return window;
}

void DesktopWindow::setMessenger(Messenger *messenger)
{
    instance()->m_messenger = messenger;
}

bool DesktopWindow::full()
{
    return instance()->m_full;
}

void DesktopWindow::setFull(bool on)
{
    DesktopWindow *window = instance();
    if (window->m_full == on)
        return;
    window->m_full = on;
    emit window->fullChanged();
}

QCoro::Task<void> DesktopWindow::setFullScreen(bool on)
{
    hookKeys();
    if (on == full())
        co_return;
    // The flag changes before the host answers, so listeners see the new state at once and the key
    // filter already sees it for Escape.
    setFull(on);
    Messenger *messenger = instance()->m_messenger;
    bool answered = false;
    if (messenger) {
        const MethodChannel channel(messenger, QStringLiteral("zeltotv/window"));
        answered = (co_await channel.invokeMethod(QStringLiteral("setFullScreen"), on)).isSuccess();
    }
    if (!answered)
        setFull(!on);
}

QCoro::Task<void> DesktopWindow::toggle()
{
    return setFullScreen(!full());
}

void DesktopWindow::hookKeys()
{
    DesktopWindow *window = instance();
    // With no application object yet, nothing is installed and m_hooked stays false, so a later
    // request tries again.
    if (window->m_hooked || !QCoreApplication::instance())
        return;
    window->m_hooked = true;
    QCoreApplication::instance()->installEventFilter(window);
}

// A key reaches the window before the focused item; only that first delivery is looked at,
// and held keys do not toggle again.
bool DesktopWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !qobject_cast<QWindow *>(watched))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->isAutoRepeat())
        return false;
    if (key->key() == Qt::Key_F11) {
        fireAndForget(toggle());
        // Returning true consumes the key, so the focused item never receives F11, nor Escape
        // while in full screen.
        return true;
    }
    if (key->key() == Qt::Key_Escape && m_full) {
        fireAndForget(setFullScreen(false));
        return true;
    }
    return false;
}

} // namespace zelto
