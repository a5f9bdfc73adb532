#include "core/app/VRSTimer.h"

#include <windows.h>

#include "core/app/VRSApp.h"
#include "core/app/VRSClock.h"
#include "core/app/VRSTimerTickReceiver.h"
#include "foundation/VRSCallbackGuard.h"

namespace {

constexpr UINT_PTR timerNumber = 1;

enum ErrorCode : int32_t { ClassRegistration = 1, WindowCreation = 2, TimerStart = 8 };

void Report(int32_t code) {
    if (VRSApp* app = VRSGetApp())
        app->ReportError(code);
}

LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return VRSCallbackGuard::Run<LRESULT>(0, [&]() -> LRESULT {
        if (message != WM_TIMER)
            return DefWindowProcA(window, message, wParam, lParam);
        if (auto* timer = reinterpret_cast<VRSTimer*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
            timer->Tick();
        return 0;
    });
}

} // namespace

VRSTimer::VRSTimer(VRSTimerTickReceiver* receiver, HINSTANCE__* instance, HWND__* parent) : receiver(receiver) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TimerWindowProc;
    windowClass.cbWndExtra = 4;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = ClassName;
    // A second timer finds the class registered by the first; it reports
    // and goes on, and its window is made all the same.
    if (!RegisterClassA(&windowClass))
        Report(ClassRegistration);

    window = CreateWindowExA(0, ClassName, nullptr, 0, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
    if (!window) {
        Report(WindowCreation);
        return;
    }
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    creationTime = VRSClock::Read();
    timerId = SetTimer(window, timerNumber, Period, nullptr);
    if (!timerId)
        Report(TimerStart);
}

VRSTimer::~VRSTimer() {
    if (!window)
        return;
    if (timerId)
        KillTimer(window, timerId);
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

void VRSTimer::Tick() {
    if (receiver)
        receiver->OnTimerTick(VRSClock::Read());
}
