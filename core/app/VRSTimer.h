#pragma once
#include <cstdint>

class VRSTimerTickReceiver;

struct HINSTANCE__;
struct HWND__;

// A hidden window of the class "VRS_TIMER_CLASS" whose timer ticks the player
// every 100 ms, so that due actions are delivered while a dialog, a print job
// or any other modal message loop holds the thread. Failures of the window
// system go to the application's error hook and leave the run without the
// tick; due actions then wait for the main loop.
class VRSTimer {
public:
    static constexpr uint32_t Period = 100;
    static constexpr char ClassName[] = "VRS_TIMER_CLASS";

    VRSTimer(VRSTimerTickReceiver* receiver, HINSTANCE__* instance, HWND__* parent);
    // Kills the timer when it runs, then destroys the window.
    ~VRSTimer();
    VRSTimer(const VRSTimer&) = delete;
    VRSTimer& operator=(const VRSTimer&) = delete;

    // What the window's timer runs: the receiver's tick with the clock's time.
    void Tick();

    HWND__* GetWindow() const { return window; }
    bool IsRunning() const { return timerId != 0; }
    uint32_t GetCreationTime() const { return creationTime; }

private:

    VRSTimerTickReceiver* receiver;
    HWND__* window = nullptr;
    uintptr_t timerId = 0;
    uint32_t creationTime = 0;
};
