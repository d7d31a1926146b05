#pragma once

#include "common/event_bound.h"
#include "common/printers.h"

#include <QByteArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QTranslator>
#include <QVariantMap>
#include <memory>

namespace zelto {
class TvFocusCheck;
}

namespace zelto::testing {

// Shows every text asked through qsTr as a prefix ("tr:" at first) and its key, so tests see
// that a text went through the translator and which language it was in.
class KeyTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
    void setPrefix(const QString &prefix) { m_prefix = prefix; }

private:
    QString m_prefix = QStringLiteral("tr:");
};

// The object named objectName in the item tree under root or among the objects its items hold.
QObject *findByName(QQuickItem *root, const QString &objectName);

// Loads QML of the module "ZeltoTV" into a window of its own (offscreen, software scene graph)
// and drives it with keys as a keyboard or a remote control would. Every warning of its QML
// engine fails the running test, and so does a key after which the viewer would not see where
// the keys are: once the focus has come to rest (a held key once it is let go, typed text once
// it is all typed), the item that has them is shown and enabled and a control is drawn whole.
class ScreenHarness
{
public:
    explicit ScreenHarness(QSize size = {1280, 720}, bool tv = false);
    ~ScreenHarness();

    // Screens that show video draw with OpenGL on the display (Xvfb) instead of the software
    // renderer; call before the first harness of the test program.
    static void drawWithOpenGl();

    QQmlEngine &engine() { return *m_engine; }
    QQuickWindow &window() { return *m_window; }
    QQuickItem *root() const { return m_root; }

    // QML text that imports the module becomes the window's content. Fails the test on errors.
    QQuickItem *loadQml(const QByteArray &qml, const QVariantMap &properties = {});
    // A QML file of the module (e.g. "ui/root/ZeltoApp.qml") becomes the window's content.
    QQuickItem *loadFile(const QString &modulePath);
    // Relabels every open view, as a change of language does.
    void switchLanguage(const QString &prefix);
    // A QML file of the module (e.g. "screens/shell/Shell.qml") becomes the home page of the app's
    // frame: the television canvas, the navigator and the notice area.
    QQuickItem *loadScreen(const QString &modulePath, const QVariantMap &properties = {});
    // The same with a home page written in QML text.
    QQuickItem *loadPage(const QByteArray &qml, const QVariantMap &properties = {});

    void press(int key);
    // One auto-repeat step as X11 sends it: a release and a press, both flagged auto-repeat.
    void repeat(int key);
    void release(int key);
    void click(int key); // press and release
    // Types text into the control with the focus, one key per character.
    void typeText(const QString &text);

    QQuickItem *focused() const { return m_window->activeFocusItem(); }
    QString focusedName() const;
    QObject *find(const QString &objectName) const;
    QQuickItem *item(const QString &objectName) const;
    // The text of the named object, empty when there is none.
    QString textOf(const QString &objectName) const;
    // Whether the named item is there and visible.
    bool shown(const QString &objectName) const;
    // Waits until the focus has come to rest after the keys sent last, and gives what the focus
    // check found there: empty when the item with the keys is seen whole.
    QString focusFaultAtRest();
    // Whether every key is followed by the focus check (on unless a measurement turns it off).
    void checkFocusAfterKeys(bool checked) { m_checkFocus = checked; }
    // Waits (bounded) until the item named objectName has the focus.
    bool waitForFocus(const QString &objectName, int boundMs = eventBoundMs) const;
    // Resizes the window and waits until the next frame shows the new layout.
    void resize(QSize size);
    void waitForFrame();

private:
    QQuickItem *show(QQuickItem *root);
    QQuickItem *frameAround(QQuickItem *page);
    void send(bool press, int key, bool autoRepeat);
    void expectFocusSeen();

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    TvFocusCheck *m_focusCheck = nullptr;
    QString m_focusFault;
    bool m_checkFocus = true;
    QQuickItem *m_root = nullptr;
    KeyTranslator m_translator;
    bool m_tvBefore;
};

} // namespace zelto::testing
