#pragma once
#include <cstdint>

#include <windows.h>

struct VRSRect;

// The window plumbing that the views share: their classes, registered once a
// process, and windows whose user data names what their procedure serves.
class VRSViewWindow {
public:
    // A class already known to the system is not registered again; a
    // failed registration reports error 1.
    static void RegisterOnce(const WNDCLASSA& windowClass);
    // A window of the class, with its user data naming `owner` for its window
    // procedure; null, with error 2 reported, when it cannot be made.
    static HWND CreateOwned(const char* className, const char* title, uint32_t style, const VRSRect& place,
                            HWND parent, HINSTANCE module, void* owner);
    // A child window of the class (registered with the procedure and the
    // arrow cursor when needed) over the rect of the parent's client area,
    // its user data naming the callback; null when it cannot be made.
    static HWND CreateChild(HWND parent, const char* className, WNDPROC procedure, const VRSRect& rect,
                            void* callback);
    // The window procedure forgets the owner first: the messages of the
    // destruction reach no one.
    static void DestroyOwned(HWND window);
    // The owner that CreateOwned named; null before and after.
    template <class Owner>
    static Owner* OwnerOf(HWND window) {
        return reinterpret_cast<Owner*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    }
    // The application hears of a failed window call (VRSApp::ReportError).
    static void ReportFailure(int32_t code);
};
