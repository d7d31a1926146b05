#include "host/core/host_window.h"

#include "engine/app_lifecycle.h"
#include "engine/view_controller.h"
#include "host/platform/full_screen_switch.h"
#include "plugins/plugin_registrant.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQuickItem>

namespace zelto {

namespace {

Q_LOGGING_CATEGORY(hostLog, "zelto.host")

const QString windowChannelName = QStringLiteral("zeltotv/window");
// The app's dark page background, shown until its first frame.
const QColor appBackground(0x0A, 0x0B, 0x0D);
// The crash-guard mark and the unsent viewing data are written by the exit hooks; a hook that
// hangs must not keep the program from ending.
constexpr int exitHookBoundMs = 3000;

} // namespace

HostWindow::HostWindow(const Project &project) : m_project(project) {}

HostWindow::~HostWindow()
{
    ReleaseChannelAndController();
}

bool HostWindow::OnCreated()
{
    if (!Win32Window::OnCreated())
        return false;
    Handle()->setColor(appBackground);
    m_fullScreenSwitch = std::make_unique<FullScreenSwitch>(Handle());
    return StartEngine();
}

bool HostWindow::StartEngine()
{
    m_controller = std::make_unique<ViewController>(Handle(), m_project);
    if (!m_controller->isReady()) {
        qCWarning(hostLog).noquote() << "the app logic cannot be loaded:" << m_controller->failure();
        return false;
    }
    registerPlugins(*m_controller->registrar());
    m_windowChannel = std::make_unique<MethodChannel>(m_controller->messenger(), windowChannelName);
    m_windowChannel->setMethodCallHandler([this](const MethodCall &call) { return HandleWindowCall(call); });
    connect(m_controller->lifecycle(), &AppLifecycle::exitRequested, this, &HostWindow::StartExit,
            Qt::QueuedConnection);
    if (!m_controller->run([this] { OnRootViewAttached(); })) {
        qCWarning(hostLog).noquote() << "the app logic did not start:" << m_controller->failure();
        return false;
    }
    return true;
}

// A hidden window draws no frame, so the window appears when the root view is there.
void HostWindow::OnRootViewAttached()
{
    const auto views = Handle() ? Handle()->contentItem()->childItems() : QList<QQuickItem *>();
    if (views.isEmpty())
        return;
    EmbedChild(views.last());
    Show();
}

void HostWindow::OnDestroyed()
{
    ReleaseChannelAndController();
}

// The channel goes before the engine, so a late call finds no handler.
void HostWindow::ReleaseChannelAndController()
{
    if (m_windowChannel) {
        m_windowChannel->setMethodCallHandler(nullptr);
        m_windowChannel.reset();
    }
    m_controller.reset();
}

bool HostWindow::HandleMessage(WindowMessage message)
{
    switch (message) {
    case WindowMessage::close:
        if (m_controller) {
            m_controller->lifecycle()->requestExit();
            return true;
        }
        break;
    case WindowMessage::dpiChanged:
        // The system's suggested rectangle is a windowed one; full screen keeps covering the monitor.
        if (m_fullScreen)
            m_fullScreenSwitch->Refit();
        break;
    case WindowMessage::fontChange:
        if (m_controller)
            m_controller->reloadSystemFonts();
        break;
    default:
        break;
    }
    return Win32Window::HandleMessage(message);
}

MethodResult HostWindow::HandleWindowCall(const MethodCall &call)
{
    if (call.method != QLatin1String("setFullScreen"))
        return MethodResult::notImplemented();
    const QVariant &argument = call.arguments;
    SetFullScreen(argument.typeId() == QMetaType::Bool && argument.toBool());
    return MethodResult::success(m_fullScreen);
}

void HostWindow::SetFullScreen(bool fullScreen)
{
    if (!Handle() || fullScreen == m_fullScreen)
        return;
    if (fullScreen)
        m_fullScreenSwitch->Enter();
    else
        m_fullScreenSwitch->Leave();
    m_fullScreen = fullScreen;
}

void HostWindow::StartExit()
{
    if (m_exiting || !m_controller)
        return;
    m_exiting = true;
    CloseAfterExitHooks();
}

QCoro::Task<void> HostWindow::CloseAfterExitHooks()
{
    QPointer<HostWindow> self(this);
    co_await m_controller->lifecycle()->runExitHooks(exitHookBoundMs);
    if (self)
        Win32Window::HandleMessage(WindowMessage::close);
}

} // namespace zelto
