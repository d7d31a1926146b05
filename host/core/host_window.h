#pragma once

#include "engine/method_channel.h"
#include "engine/project.h"
#include "host/core/win32_window.h"

#include <memory>

namespace zelto {

class FullScreenSwitch;
class ViewController;

// The program's main window: hosts the view engine with the app logic, registers the plug-ins,
// answers the window channel "zeltotv/window" and appears once the app has attached its root
// view. Closing it runs the app's exit hooks (bounded) before the window goes.
class HostWindow : public Win32Window
{
    Q_OBJECT
public:
    explicit HostWindow(const Project &project);
    ~HostWindow() override;

    // "setFullScreen" with a boolean (anything else counts as false) enters or leaves
    // borderless full screen and answers the resulting state; other methods are not implemented.
    MethodResult HandleWindowCall(const MethodCall &call);

protected:
    bool HandleMessage(WindowMessage message) override;
    bool OnCreated() override;
    void OnDestroyed() override;

private:
    bool StartEngine();
    void OnRootViewAttached();
    void SetFullScreen(bool fullScreen);
    void StartExit();
    QCoro::Task<void> CloseAfterExitHooks();
    void ReleaseChannelAndController();

    Project m_project;
    std::unique_ptr<ViewController> m_controller;
    std::unique_ptr<MethodChannel> m_windowChannel;
    std::unique_ptr<FullScreenSwitch> m_fullScreenSwitch;
    bool m_fullScreen = false;
    bool m_exiting = false;
};

} // namespace zelto
