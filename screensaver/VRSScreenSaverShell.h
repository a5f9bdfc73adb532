#pragma once
#include <memory>

#include <windows.h>

#include "core/app/VRSPlayerApp.h"
#include "presentation/effects/VRSPlayerFXManager.h"
#include "presentation/services/VRSPlayerReceiverFactory.h"
#include "presentation/views/VRSPlayerViewFactory.h"
#include "presentation/sound/VRSSoundManagerMaker.h"
#include "screensaver/VRSSaverMouseFilter.h"
#include "screensaver/VRSScreenSaverFramework.h"

// The saver's side of the screen-saver framework: ScreenSaverProc's rules.
// In full screen the player runs inside the saver window, its main view over
// that window, until input ends it; in the preview the window shows the
// publication's cover picture. One shell per process, as there is one
// saver window.
class VRSScreenSaverShell {
public:
    // Posted by the shell to its own window to create the application.
    static constexpr UINT StartPlayerMessage = WM_USER + 1;

    static VRSScreenSaverShell& Instance();

    // A window procedure's form, as the framework's default processing has it.
    using MessageProcessing = LRESULT(WINAPI*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The application, while there is one.
    VRSPlayerApp* GetApp() { return app.get(); }
    // What the shell hands the messages that the view leaves:
    // the framework's DefScreenSaverProc unless another is set.
    void SetDefaultProcessing(MessageProcessing processing) { defaultProcessing = processing; }

private:
    LRESULT Forward(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT StartPlayer(HWND window);
    LRESULT PlayFullScreen(HWND window);
    LRESULT OnMouseMove(HWND window, WPARAM wParam, LPARAM lParam);
    LRESULT OnVerifyPassword(HWND window, WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    void Paint(HWND window);
    static bool IsPreview();

    VRSPlayerViewFactory views{VRSPlayerView::Dispatch::SaverOnly};
    VRSPlayerFXManager effects;
    VRSPlayerReceiverFactory receivers;
    VRSSoundManagerMaker sound;
    std::unique_ptr<VRSPlayerApp> app;
    VRSSaverMouseFilter mouse;
    MessageProcessing defaultProcessing = DefScreenSaverProc;
    // Set while the player's run is on the stack: the application is
    // deleted only once it has returned.
    bool running = false;
};
