#pragma once

#include "x11_display.h"
#include "x11_keyboard.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegion>
#include <QRegularExpression>
#include <QString>
#include <functional>

// The built player as a viewer runs it on the test's display: its window, the keys pressed in
// it, the item that has the keys (the scene's focus log names it) and everything it logged.
// After the keys it waits for the app's focus check, which fails the test when the viewer would
// not see where the keys are once the focus has come to rest.
class PlayerWindow
{
public:
    using Picture = std::function<bool(const QImage &)>;

    PlayerWindow(const X11Display &display, const X11Keyboard &keyboard, const QString &screenshots);
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow &) = delete;
    PlayerWindow &operator=(const PlayerWindow &) = delete;

    // What the program must log for the window to follow it (QT_LOGGING_RULES).
    static QString loggingRules();

    // Starts the program and waits for its window; false when none is shown in the bound.
    bool start(const QString &program, const QProcessEnvironment &environment, int boundMs);
    // Closes the window as a window manager would and waits for the end; the exit code, or -1.
    int close(int boundMs);

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    // Presses the keys one after the other in the window, then waits for the focus check.
    bool press(std::initializer_list<xcb_keysym_t> keys);
    // Types the text, then waits for the focus check once.
    bool type(const QString &text);

    // Whether the item with this object name has the keys within the bound.
    bool waitForFocus(const QString &objectName, int boundMs);
    // The object name of the item that has the keys, once it matches the pattern within the
    // bound; empty when none did.
    QString waitForFocusMatching(const QRegularExpression &objectName, int boundMs);
    // Presses the key until the named item has the keys, waiting for each move; false when
    // the focus does not move or does not reach it within the presses.
    bool moveTo(xcb_keysym_t key, const QString &objectName, int presses, int boundMs);
    // The same until an item whose object name matches the pattern has the keys; its name, or
    // empty.
    QString moveToMatching(xcb_keysym_t key, const QRegularExpression &objectName, int presses, int boundMs);
    bool tabTo(const QString &objectName, int presses, int boundMs)
    {
        return moveTo(X11Keyboard::Tab, objectName, presses, boundMs);
    }
    // The object name of the item that has the keys.
    QString focusedName() const;
    // The item that has the keys, as the focus log names it.
    const QString &focusedItem() const { return m_focused; }
    // Whether the text appears in the log at or after the offset within the bound.
    bool waitForLog(const QString &text, int boundMs, qsizetype from = 0);
    // Everything the program logged since it was started.
    const QString &log();

    // The part of a picture that must hold still; the rest may move while it is taken (a
    // playing clip, a pulsing live dot, a slow zoom). The whole picture unless given.
    using Held = std::function<QRegion(const QImage &)>;

    // Waits until the window shows the expected picture, keeps it in the screenshot folder
    // under the name and gives it; a null picture when the window never showed it. A still
    // picture is grabbed twice alike in its held part after two frames drawn since the last
    // keys (the screen has drawn what they did and settled), a changed one's held part also
    // differs from the last photograph's; a moving one need only show what is expected.
    enum class Motion { Still, Changed, Moving };
    QImage photograph(const QString &name, const Picture &expected, int boundMs, Motion motion = Motion::Still,
                      const Held &held = {});

private:
    void readLog();
    // Waits for the focus check's report on the last of the keys that followed key number after
    // (the app's count); a fault, or no report within the bound, fails the test.
    void expectFocusSeen(int after, qsizetype keys);

    const X11Display &m_display;
    const X11Keyboard &m_keyboard;
    QString m_screenshots;
    QProcess m_process;
    QFile m_output;
    xcb_window_t m_window = 0;
    QString m_log;
    qsizetype m_scanned = 0;
    QString m_focused;
    int m_focusMoves = 0;
    // The app's count of the keys it has seen, the key its last focus report followed and the
    // report.
    int m_keysSeen = 0;
    int m_checkedKey = 0;
    QString m_focusReport;
    int m_frames = 0;
    int m_framesAtKeys = 0;
    QImage m_lastPhotograph;
};
