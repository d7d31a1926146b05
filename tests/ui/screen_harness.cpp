/*
 * Implements ScreenHarness, a QQuickWindow with a QQmlEngine of its own. A test can load raw QML,
 * a module file, or a page or screen framed the way the root view frames it, then send keys and
 * find objects by name. The first harness of the process sets the graphics backend, the Basic
 * style and the UI module once. Each harness sets TV mode and restores it when destroyed, installs
 * its KeyTranslator, and turns every QML warning into a test failure. After each key release or
 * typed text, the TvFocusCheck verdict is awaited and a focus fault fails the test when
 * m_checkFocus is set.
 */
#include "screen_harness.h"
#include "common/event_bound.h"
#include "common/wait_for.h"

#include "ui/tv/tv.h"
#include "ui/tv/tv_focus_check.h"
#include "ui/ui_module.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Links the statically built QML plugins, so "import ZeltoTV" resolves.
Q_IMPORT_QML_PLUGIN(ZeltoTVPlugin)
Q_IMPORT_QML_PLUGIN(ZeltoTV_PlaybackPlugin)

namespace zelto::testing {
namespace {

const QUrl frameUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/tests/ScreenFrame.qml"));
// Read only inside the one-time setup of the first harness, so drawWithOpenGl has an effect only
// when it is called before any harness is made.
bool g_openGl = false;

// The app's frame around one screen, as the root view builds it.
const QByteArray frameQml = R"(
import QtQuick
import ZeltoTV

FocusScope {
    property alias page: navigator.initialPage

    Rectangle {
        anchors.fill: parent
        color: Theme.page
    }

    TvCanvas {
        anchors.fill: parent
        focus: true

        NavigatorView {
            id: navigator
            objectName: "navigatorView"
            anchors.fill: parent
            focus: true
        }

        NoticeBar {}
    }
}
)";

// Joins the component's errors one per line for failure messages.
QString errorsOf(const QQmlComponent &component)
{
    QString text;
    for (const QQmlError &error : component.errors())
        text += error.toString() + QLatin1Char('\n');
    return text;
}

// A component that is not ready adds a failure and yields null. show and frameAround pass null on,
// so a broken load returns null without crashing.
QObject *create(QQmlComponent &component, QQmlEngine &engine, const QVariantMap &properties)
{
    if (!component.isReady()) {
        ADD_FAILURE() << errorsOf(component).toStdString();
        return nullptr;
    }
    // Initial properties are set before bindings first run, which is how the frame gets its
    // "page".
    QObject *made = component.createWithInitialProperties(properties, engine.rootContext());
    EXPECT_TRUE(made) << errorsOf(component).toStdString();
    return made;
}

} // namespace

// Text matching the key pattern comes back as the prefix followed by the key; with prefix "x." the
// key "retry" becomes "x.retry". Any other text, such as "Cancel", gets an empty string, which Qt
// treats as no translation, so Qt's own text stays as it is.
QString KeyTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    // Only the app's keys, not the messages of Qt itself.
    static const QRegularExpression key(QStringLiteral("^[a-z0-9_]+$"));
    const QString text = QString::fromUtf8(sourceText);
    return key.match(text).hasMatch() ? m_prefix + text : QString();
}

// The TV mode is saved before it is changed, so the destructor can restore it.
ScreenHarness::ScreenHarness(QSize size, bool tv) : m_tvBefore(zelto::tvMode())
{
    // A function-local static runs once per process; the graphics API and style must be set before
    // the first window is made.
    static const bool once = [] {
        if (g_openGl)
            QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        else
            QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        registerUiModule();
        return true;
    }();
    Q_UNUSED(once);
    setTvMode(tv);
    QCoreApplication::installTranslator(&m_translator);
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Every warning of the engine (a binding error, TypeError, ReferenceError, binding loop, a
    // picture that failed to load) fails the test that caused it, from loading to teardown. A
    // test that causes one on purpose expects it with EXPECT_NONFATAL_FAILURE.
    m_engine->setOutputWarningsToStandardError(false);
    // The engine is the context object, so this handler is dropped together with the engine.
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_engine.get(), [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            ADD_FAILURE() << "QML warning: " << warning.toString().toStdString();
    });
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(size);
    m_focusCheck = new TvFocusCheck(m_window.get());
    // m_focusFault stays empty when the check finds nothing; otherwise it is the focused item's
    // name, a space and the fault.
    QObject::connect(m_focusCheck, &TvFocusCheck::checked, [this](const QString &focused, const QString &fault) {
        m_focusFault = fault.isEmpty() ? fault : focused + QLatin1Char(' ') + fault;
    });
}

void ScreenHarness::drawWithOpenGl()
{
    g_openGl = true;
}

ScreenHarness::~ScreenHarness()
{
    // The engine goes first: its contexts end with it, so no binding runs (and reads an object
    // already gone) while the tree it made comes down.
    m_engine.reset();
    // For framed loads m_root is the frame, which owns the page through setParent in frameAround,
    // so this one delete removes both.
    delete m_root;
    m_window.reset();
    QCoreApplication::removeTranslator(&m_translator);
    // Restores the TV mode seen when the harness was made.
    setTvMode(m_tvBefore);
}

QQuickItem *ScreenHarness::loadQml(const QByteArray &qml, const QVariantMap &properties)
{
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/tests/Loaded.qml")));
    return show(qobject_cast<QQuickItem *>(create(component, *m_engine, properties)));
}

QQuickItem *ScreenHarness::loadFile(const QString &modulePath)
{
    // Paths are relative to the module's qrc folder, for example "ui/root/ZeltoApp.qml".
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/") + modulePath));
    return show(qobject_cast<QQuickItem *>(create(component, *m_engine, {})));
}

void ScreenHarness::switchLanguage(const QString &prefix)
{
    m_translator.setPrefix(prefix);
    m_engine->retranslate();
}

QQuickItem *ScreenHarness::loadScreen(const QString &modulePath, const QVariantMap &properties)
{
    QQmlComponent screen(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/") + modulePath));
    // The screen is made first with its properties and then wrapped in the frame.
    return frameAround(qobject_cast<QQuickItem *>(create(screen, *m_engine, properties)));
}

QQuickItem *ScreenHarness::loadPage(const QByteArray &qml, const QVariantMap &properties)
{
    QQmlComponent page(m_engine.get());
    page.setData(qml, QUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/tests/Page.qml")));
    return frameAround(qobject_cast<QQuickItem *>(create(page, *m_engine, properties)));
}

// Returns the page, while show records the frame as m_root. If the frame fails, the page is still
// returned, unframed and unparented, with the failure already added.
QQuickItem *ScreenHarness::frameAround(QQuickItem *page)
{
    if (!page)
        return nullptr;
    QQmlComponent frame(m_engine.get());
    frame.setData(frameQml, frameUrl);
    QQuickItem *root =
        show(qobject_cast<QQuickItem *>(create(frame, *m_engine, {{"page", QVariant::fromValue(page)}})));
    if (root)
        page->setParent(root);
    return page;
}

// Places the item in the window, sizes it to fill the window and gives it focus. It then waits
// until the window is active, so that simulated keys reach it.
QQuickItem *ScreenHarness::show(QQuickItem *root)
{
    if (!root)
        return nullptr;
    m_root = root;
    root->setParentItem(m_window->contentItem());
    root->setSize(m_window->size());
    root->setFocus(true);
    m_window->show();
    m_window->requestActivate();
    EXPECT_TRUE(waitFor([&] { return m_window->isActive(); }));
    return root;
}

void ScreenHarness::resize(QSize size)
{
    m_window->resize(size);
    if (m_root)
        m_root->setSize(size);
    // After resizing, waits until a frame has been drawn at the new size.
    waitForFrame();
}

void ScreenHarness::waitForFrame()
{
    bool drawn = false;
    const QMetaObject::Connection watch =
        QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
    m_window->update();
    EXPECT_TRUE(waitFor([&] { return drawn; }, eventBoundMs));
    // drawn lives on this stack frame, so the connection must end before returning, or a later
    // frame would write to it.
    QObject::disconnect(watch);
}

void ScreenHarness::send(bool press, int key, bool autoRepeat)
{
    QTest::simulateEvent(m_window.get(), press, key, Qt::NoModifier, QString(), autoRepeat);
}

void ScreenHarness::press(int key)
{
    send(true, key, false);
}

// Sends an auto-repeat release and then an auto-repeat press; no focus check runs, since only
// release does that.
void ScreenHarness::repeat(int key)
{
    send(false, key, true);
    send(true, key, true);
}

void ScreenHarness::release(int key)
{
    // Only a real release triggers the focus check, so a held key is checked once, when it is let
    // go.
    send(false, key, false);
    expectFocusSeen();
}

void ScreenHarness::click(int key)
{
    press(key);
    release(key);
}

void ScreenHarness::typeText(const QString &text)
{
    for (const QChar c : text) {
        // Letters and digits as their key, everything else by its text alone.
        const int key = c.unicode() < 0x80 && c.isLetterOrNumber() ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QTest::simulateEvent(m_window.get(), true, key, Qt::NoModifier, QString(c), false);
        QTest::simulateEvent(m_window.get(), false, key, Qt::NoModifier, QString(c), false);
    }
    expectFocusSeen();
}

QString ScreenHarness::focusFaultAtRest()
{
    // Waits until the focus check is no longer waiting and returns its last verdict; an empty
    // string means no fault.
    EXPECT_TRUE(waitFor([&] { return !m_focusCheck->waiting(); }, eventBoundMs))
        << "the focus came to no rest on " << TvFocusCheck::nameOf(focused()).toStdString();
    return m_focusFault;
}

void ScreenHarness::expectFocusSeen()
{
    // Tests that leave m_checkFocus off get no focus check after keys.
    if (!m_checkFocus)
        return;
    const QString fault = focusFaultAtRest();
    EXPECT_TRUE(fault.isEmpty()) << "after a key, " << fault.toStdString();
}

QString ScreenHarness::focusedName() const
{
    const QQuickItem *item = focused();
    return item ? item->objectName() : QString();
}

QObject *findByName(QQuickItem *root, const QString &objectName)
{
    // Items made by views (delegates, pages, loaded content) hang in the item tree only, and
    // the objects they hold are their children.
    QList<QQuickItem *> pending{root};
    // Breadth first: each item's own name is checked, then its direct QObject children, then its
    // child items are queued.
    while (!pending.isEmpty()) {
        QQuickItem *next = pending.takeFirst();
        if (next->objectName() == objectName)
            return next;
        if (QObject *found = next->findChild<QObject *>(objectName, Qt::FindDirectChildrenOnly))
            return found;
        pending.append(next->childItems());
    }
    // Falls back to a full QObject search from root for objects that the item tree does not reach.
    return root->findChild<QObject *>(objectName);
}

QObject *ScreenHarness::find(const QString &objectName) const
{
    // Before anything is shown there is no root, so every lookup gives null.
    return m_root ? findByName(m_root, objectName) : nullptr;
}

QQuickItem *ScreenHarness::item(const QString &objectName) const
{
    return qobject_cast<QQuickItem *>(find(objectName));
}

QString ScreenHarness::textOf(const QString &objectName) const
{
    const QObject *found = find(objectName);
    return found ? found->property("text").toString() : QString();
}

bool ScreenHarness::shown(const QString &objectName) const
{
    const QQuickItem *found = item(objectName);
    return found && found->isVisible();
}

bool ScreenHarness::waitForFocus(const QString &objectName, int boundMs) const
{
    // Polls the focused item's objectName for up to boundMs.
    return waitFor([&] { return focusedName() == objectName; }, boundMs);
}

} // namespace zelto::testing
