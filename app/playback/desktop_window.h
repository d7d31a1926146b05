#pragma once

#include <QObject>

#include <qcorotask.h>

namespace zelto {

class Messenger;

// Full screen as the app logic sees it: the flag as last asked for, the request to the host
// over the window channel "zeltotv/window", and the process-wide key hook (F11 toggles,
// Escape leaves full screen) that the first request installs. Static members over the one
// instance, which notifies the flag's listeners.
class DesktopWindow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool full READ full NOTIFY fullChanged)

public:
    static DesktopWindow *instance();

    // The messenger the host answers the window channel on; none: every request fails.
    static void setMessenger(Messenger *messenger);

    static bool full();
    // Completes when the host has answered; a failed call puts the flag back.
    static QCoro::Task<void> setFullScreen(bool on);
    static QCoro::Task<void> toggle();

signals:
    void fullChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DesktopWindow() = default;

    static void hookKeys();
    static void setFull(bool on);

    Messenger *m_messenger = nullptr;
    bool m_full = false;
    bool m_hooked = false;
};

} // namespace zelto
