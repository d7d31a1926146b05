/*
 * Wraps one QQuickWindow as a message-driven top-level window. Create makes it, routes its Qt
 * events through eventFilter and the platform's native watch into the virtual HandleMessage, and
 * then calls the virtual OnCreated. A close message becomes a queued destroy message, and destroy
 * runs Destroy, which calls OnDestroyed before dropping the child and the window. Size and focus
 * messages keep the embedded child filling the client area and holding the keyboard focus.
 */
#include "host/core/win32_window.h"

#include "host/platform/host_platform.h"

#include <QCoreApplication>
#include <QQuickItem>

namespace zelto {

Win32Window::Win32Window() = default;

Win32Window::~Win32Window()
{
    // Called from the base destructor, the virtual OnDestroyed reaches only this class's own empty
    // version, so a subclass must release its state in its own destructor.
    Destroy();
}

bool Win32Window::Create(const QString &title, QPoint origin, QSize size)
{
    Destroy();
    m_window = std::make_unique<QQuickWindow>();
    m_window->setTitle(title);
    m_window->setGeometry(QRect(origin, size));
    m_window->create();
    // create() makes the platform window; without a native handle the half-made window is dropped
    // and Create reports false.
    if (!m_window->handle()) {
        m_window.reset();
        return false;
    }
    m_window->installEventFilter(this);
    connect(m_window.get(), &QWindow::screenChanged, this, [this] { HandleMessage(WindowMessage::dpiChanged); });
    m_nativeMessages =
        platform::WatchNativeMessages(m_window.get(), [this](WindowMessage message) { HandleMessage(message); });
    ApplyTheme(m_window.get());
    return OnCreated();
}

void Win32Window::Destroy()
{
    // OnDestroyed runs first so a subclass can let go of what uses the window while the window
    // still exists; the native watch goes before the window it filters for.
    OnDestroyed();
    m_nativeMessages.reset();
    m_child.clear();
    m_window.reset();
}

bool Win32Window::Show()
{
    if (!m_window)
        return false;
    m_window->show();
    return true;
}

QRect Win32Window::ClientArea() const
{
    return m_window ? QRect(QPoint(), m_window->size()) : QRect();
}

void Win32Window::EmbedChild(QQuickItem *child)
{
    // The window must exist here. The child is kept through a QPointer, so a deleted child simply
    // stops being resized or focused.
    m_child = child;
    child->setParentItem(m_window->contentItem());
    FillWithChild();
    child->forceActiveFocus();
}

void Win32Window::ApplyTheme(QWindow *window)
{
    platform::ApplyTheme(window);
}

void Win32Window::FillWithChild()
{
    if (m_child && m_window) {
        m_child->setPosition(QPointF());
        m_child->setSize(m_window->size());
    }
}

bool Win32Window::HandleMessage(WindowMessage message)
{
    switch (message) {
    case WindowMessage::close:
        // As on Windows: closing destroys the window, and that arrives as a message of its own,
        // outside the event that asked for it.
        QMetaObject::invokeMethod(
            this, [this] { HandleMessage(WindowMessage::destroy); }, Qt::QueuedConnection);
        return true;
    case WindowMessage::destroy:
        Destroy();
        if (m_quitWhenClosed)
            QCoreApplication::exit(0);
        return true;
    case WindowMessage::size:
        FillWithChild();
        return false;
    case WindowMessage::activate:
        if (m_child)
            m_child->forceActiveFocus();
        return false;
    case WindowMessage::colorizationChanged:
        if (m_window)
            ApplyTheme(m_window.get());
        return false;
    case WindowMessage::dpiChanged: // Qt moves and sizes the window to the system's suggestion
    case WindowMessage::fontChange:
        return false;
    }
    return false;
}

bool Win32Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window.get())
        return false;
    switch (event->type()) {
    // The Close event is ignored so Qt does not close the window itself; the virtual close message
    // decides instead, which lets a subclass delay the real destroy.
    case QEvent::Close:
        event->ignore();
        HandleMessage(WindowMessage::close);
        return true;
    case QEvent::Resize:
        // The size and focus handlers return false, so Qt still processes these events after the
        // child has been adjusted.
        return HandleMessage(WindowMessage::size);
    case QEvent::FocusIn:
        return HandleMessage(WindowMessage::activate);
    default:
        return false;
    }
}

} // namespace zelto
