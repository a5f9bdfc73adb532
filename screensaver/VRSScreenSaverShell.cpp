#include "screensaver/VRSScreenSaverShell.h"

#include "foundation/VRSCallbackGuard.h"
#include "screensaver/VRSSaverCommandLine.h"
#include "screensaver/VRSScreenSaverFramework.h"

VRSScreenSaverShell& VRSScreenSaverShell::Instance() {
    static VRSScreenSaverShell shell;
    return shell;
}

bool VRSScreenSaverShell::IsPreview() { return VRSScreenSaverFramework::Mode() == VRSSaverCommandLine::Preview; }

LRESULT VRSScreenSaverShell::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        PostMessageA(window, StartPlayerMessage, 0, 0);
        break;
    case StartPlayerMessage:
        return StartPlayer(window);
    case WM_PAINT:
        if (IsPreview())
            Paint(window);
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    case WM_CLOSE:
        // In full screen the player's loop takes the close that ends it;
        // any other is left over from before and changes nothing.
        if (!IsPreview())
            return 0;
        break;
    case WM_DISPLAYCHANGE:
        mouse.IgnoreAgain();
        InvalidateRect(window, nullptr, TRUE);
        break;
    case WM_MOUSEMOVE:
        return OnMouseMove(window, wParam, lParam);
    case VRSScreenSaverFramework::VerifyPasswordMessage:
        return OnVerifyPassword(window, wParam, lParam);
    default:
        // Whatever input the framework turns into a close makes that close
        // the one that ends the player's loop.
        if (app && VRSScreenSaverFramework::EndsTheSaver(message, wParam))
            app->SetSaverWindow(window);
        break;
    }
    return Forward(window, message, wParam, lParam);
}

// The main view takes what it handles; the rest, and everything while there
// is no view, goes to the framework's default processing.
LRESULT VRSScreenSaverShell::Forward(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* view = app ? dynamic_cast<VRSPlayerView*>(app->FirstView()) : nullptr) {
        bool handled = false;
        const LRESULT result = view->HandleMessage(window, message, wParam, lParam, handled);
        if (handled)
            return result;
    }
    return defaultProcessing(window, message, wParam, lParam);
}

// A start while an application exists (a second start message) is ignored.
LRESULT VRSScreenSaverShell::StartPlayer(HWND window) {
    if (app)
        return 0;
    app = std::make_unique<VRSPlayerApp>(VRSScreenSaverFramework::Instance());
    app->PlayAsScreenSaver();
    app->SetViewFactory(views);
    app->SetFXManager(effects);
    app->SetReceiverFactory(receivers);
    app->SetSoundMaker(sound);
    if (!IsPreview())
        return PlayFullScreen(window);
    app->SetSaverWindow(window);
    app->OpenPreview();
    app->PaintPreview();
    return Forward(window, StartPlayerMessage, 0, 0);
}

// The player runs until input closes the saver window; then the close goes
// to the framework, which checks the password. A window destroyed during the
// run took the framework's end with it (the player's loop ended on it), so
// the framework is told again.
LRESULT VRSScreenSaverShell::PlayFullScreen(HWND window) {
    running = true;
    app->Run(nullptr, window);
    running = false;
    app.reset();
    if (!IsWindow(window)) {
        PostQuitMessage(0);
        return 0;
    }
    return Forward(window, WM_CLOSE, 0, 0);
}

// Without an application yet (a paint before the start message) the
// preview is black.
void VRSScreenSaverShell::Paint(HWND window) {
    if (app)
        app->PaintPreview();
    else
        VRSPlayerApp::PaintBlack(window);
}

// While the player runs, its loop ends on the destruction's quit and the
// application goes after Run returns.
void VRSScreenSaverShell::OnDestroy() {
    if (!running)
        app.reset();
}

// A move that passes keeps the buttons and keys held in its wParam.
LRESULT VRSScreenSaverShell::OnMouseMove(HWND window, WPARAM wParam, LPARAM lParam) {
    if (mouse.Eats(static_cast<uint32_t>(lParam)))
        return 0;
    if (app)
        app->SetSaverWindow(window);
    return Forward(window, WM_MOUSEMOVE, wParam, lParam);
}

// A refused password starts the player again in the same window, which
// ignores the mouse until it moves anew.
LRESULT VRSScreenSaverShell::OnVerifyPassword(HWND window, WPARAM wParam, LPARAM lParam) {
    if (defaultProcessing(window, VRSScreenSaverFramework::VerifyPasswordMessage, wParam, lParam))
        return 1;
    mouse.Restart();
    PostMessageA(window, StartPlayerMessage, 0, 0);
    return 0;
}

extern "C" LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return VRSCallbackGuard::Run<LRESULT>(
        0, [&] { return VRSScreenSaverShell::Instance().OnMessage(window, message, wParam, lParam); });
}

// Only the OK button closes the settings.
extern "C" BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDOK)
            return FALSE;
        EndDialog(dialog, 1);
        return TRUE;
    default:
        return FALSE;
    }
}

// The settings use only the system's controls.
extern "C" BOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }
