#pragma once
#include <windows.h>

// The screen-saver framework: the program's entry reads the command line and
// runs the saver in the mode it asks (full screen, the preview in a given
// window, the settings dialog, the password change), makes the saver window
// of class "WindowsScreenSaverClass", supplies the default message
// processing, which ends a full-screen saver on key and mouse input and
// checks the password before it closes, and runs the message loop until the
// saver window is gone.
//
// The saver supplies what the framework calls (exported by name, as the
// system's display settings look for them):
extern "C" LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern "C" BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the window classes the settings dialog uses; false ends the run.
extern "C" BOOL WINAPI RegisterDialogClasses(HANDLE instance);

// The framework's processing of the saver window's messages, for the
// messages that ScreenSaverProc leaves to it.
LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class VRSScreenSaverFramework {
public:
    static constexpr const char* ClassName = "WindowsScreenSaverClass";
    static constexpr const char* FullScreenTitle = "Screen Saver";
    static constexpr const char* PreviewTitle = "Preview";
    // Sent to the saver window before it closes: non-zero lets it close.
    static constexpr UINT VerifyPasswordMessage = 0x8000;

    // Answers whether the password typed lets the saver close; without a
    // check (the system keeps no saver password of its own) it may.
    using PasswordCheck = bool (*)(HWND window);

    // The program's run for the command line; its exit status.
    static int Run(HINSTANCE instance, const char* commandLine);

    // The mode letter of the run (VRSSaverCommandLine), 0 before it.
    static char Mode() { return mode; }
    static HINSTANCE Instance() { return instance; }
    // Sets the mode as a run would, for a caller that makes its own window.
    static void SetMode(HINSTANCE module, char letter);
    static void SetPasswordCheck(PasswordCheck check) { passwordCheck = check; }

    // The input that ends a full-screen saver: keys, system keys, buttons,
    // mouse moves that reach the default processing, and the loss of the
    // activation.
    static bool EndsTheSaver(UINT message, WPARAM wParam);
    // Registers the saver window class once.
    static bool RegisterWindowClass();

private:
    friend LRESULT WINAPI DefScreenSaverProc(HWND, UINT, WPARAM, LPARAM);

    static HWND CreateFullScreenWindow();
    static HWND CreatePreviewWindow(HWND parent);
    static int ShowSettings(HWND owner);
    static int RunMessageLoop();
    static LRESULT OnClose(HWND window);

    static inline HINSTANCE instance = nullptr;
    static inline char mode = 0;
    static inline PasswordCheck passwordCheck = nullptr;
};
