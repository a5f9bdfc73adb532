#pragma once
#include <windows.h>

#include "foundation/VRSCallbackGuard.h"

// The hidden window through which a device's notices (wave completions, the
// ends of MCI plays) reach the player that owns it, as window messages on
// the user-interface thread. The window has no parent and no size, and holds
// its owner in its user data.
class VRSNoticeWindow {
public:
    // Registers the class when it is not registered yet (with `extraBytes`
    // of window extra data) and makes the window. Failures are reported as
    // the application's errors 1 (the class) and 2 (the window); null then.
    static HWND Make(const char* className, WNDPROC procedure, int extraBytes, void* owner);
    // Forgets the owner first, so that no message of the destruction reaches
    // it, then destroys the window; null does nothing.
    static void Destroy(HWND window);
    // The owner given to Make; null once destroyed.
    template <class Owner>
    static Owner* OwnerOf(HWND window) {
        return reinterpret_cast<Owner*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    }
    // The window procedure of an owner: `Message` goes to its handler (with
    // the message's parameters) inside the callback guard, every other
    // message to the default procedure.
    template <class Owner, UINT Message, void (Owner::*Handle)(WPARAM, LPARAM)>
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != Message)
            return DefWindowProcA(window, message, wParam, lParam);
        return VRSCallbackGuard::Run(LRESULT(0), [&] {
            if (Owner* owner = OwnerOf<Owner>(window))
                (owner->*Handle)(wParam, lParam);
            return LRESULT(0);
        });
    }
    // Takes the messages in that range waiting for the window off the queue,
    // dispatching them or not; null does nothing.
    static void Dispatch(HWND window, UINT first, UINT last);
    static void Drop(HWND window, UINT first, UINT last);
};
