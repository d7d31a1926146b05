#pragma once

#include "host/core/window_message.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <memory>

class QQuickItem;

namespace zelto {

// The base of the program's top-level window, over one QQuickWindow: made hidden at its
// logical size (Qt scales it to the monitor's DPI), keeps a child view filling the client area
// with the keyboard focus, follows the user's light or dark title bar, and answers the basic
// window messages.
class Win32Window : public QObject
{
    Q_OBJECT
public:
    Win32Window();
    ~Win32Window() override;

    // Makes the window (hidden) after destroying a previous one; false when it cannot be made
    // or OnCreated refuses.
    bool Create(const QString &title, QPoint origin, QSize size);
    // Runs OnDestroyed and destroys the window when it still exists.
    void Destroy();
    bool Show();
    // Destroying the window then ends the message loop with exit code 0.
    void SetQuitWhenClosed(bool quitWhenClosed) { m_quitWhenClosed = quitWhenClosed; }
    QRect ClientArea() const;
    QQuickWindow *Handle() const { return m_window.get(); }
    void EmbedChild(QQuickItem *child);
    static void ApplyTheme(QWindow *window);

protected:
    // Answers one message; true when it is handled and goes no further.
    virtual bool HandleMessage(WindowMessage message);
    virtual bool OnCreated() { return true; }
    virtual void OnDestroyed() {}

    // The window procedure: Qt's events of the window become messages.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillWithChild();

    bool m_quitWhenClosed = false;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QObject> m_nativeMessages;
    QPointer<QQuickItem> m_child;
};

} // namespace zelto
