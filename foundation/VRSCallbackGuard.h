#pragma once
#include <exception>
#include <utility>

struct tagMSG;

// No exception may cross a Windows frame: i686 gcc cannot unwind through
// user32, so one leaving a window procedure would end the process. Every
// window, dialog and timer procedure and every enumeration callback runs its
// body through Run, which keeps the exception for the message loop to rethrow
// right after DispatchMessage.
class VRSCallbackGuard {
public:
    template <class R, class Body>
    static R Run(R neutral, Body&& body) noexcept {
        try {
            return std::forward<Body>(body)();
        } catch (...) {
            Keep(std::current_exception());
            return neutral;
        }
    }

    // Rethrows the exception a callback kept, if any; the first one wins.
    static void RethrowPending();
    static bool HasPending();

    // GetMessage for message loops: false when WM_QUIT (or a failure) ends
    // the loop. GetMessage itself runs the procedures of messages sent from
    // other threads, so what they kept is rethrown here, before the message
    // is handled and before a loop that ends could drop it.
    static bool NextMessage(tagMSG& message);

private:
    static void Keep(std::exception_ptr exception) noexcept;
};
