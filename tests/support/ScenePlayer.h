#pragma once
// ScenePlayer plays a publication through the real application, its views
// and their screen buffers, on a clock that only the test moves. The test
// drives the main loop: each 100 ms the timer's tick and then the loop's
// passes until no message waits after one whose updates ran; no Windows
// timer decides what happens when, nor does a message that comes late.
// What moves by itself (an update target) is stepped once a pass: on a clock
// that stands still the main loop's spin on the update controller would
// never end, and a message ends it, as the timer's next tick would. Sound
// plays on the wave-device double, whose buffers finish as the clock passes
// their duration.
//
//   TempFile file(FindFixture("two_pages.vrs").Bytes());
//   ScenePlayer scene(file.Path());           // started; passes at time 0 run
//   ScenePlayer busy(file.Path(), ScenePlayer::Queue::Busy);  // the same, with stray messages
//   scene.RunTo(3300);                        // ticks at 100, 200, ... 3300
//   scene.Post(WM_KEYDOWN, VK_ESCAPE, 0);     // to the main view's window, then passes
//   scene.ShowMainWindow(SW_MAXIMIZE);        // the window's size changes, then passes
//   scene.PostEdgeTick();                     // the view's edge-scroll timer, then passes
//   scene.WindowPixel(10, 10);                // client coordinates, from the window
//   scene.BufferPixel(10, 10);                // page coordinates, from the screen buffer
//   scene.IsRunning();                        // false once the main loop has ended
//   scene.GetPrinter().SetDevice(device);     // the run's printer, on the platform's device until told
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <windows.h>

#include "core/app/VRSPlayerApp.h"
#include "core/app/VRSTimer.h"
#include "imagefilters/VRSImageFilters.h"
#include "presentation/effects/VRSPlayerFXManager.h"
#include "presentation/services/VRSPlayerReceiverFactory.h"
#include "presentation/views/VRSPlayerViewFactory.h"
#include "presentation/printing/VRSPrinter.h"
#include "presentation/sound/VRSSoundManagerMaker.h"
#include "tests/support/ScopedSeedClock.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestWaveDevice.h"

class VRSRunView;

class ScenePlayer {
public:
    static constexpr uint32_t Tick = VRSTimer::Period;

    // What the thread's queue holds besides what the run posts. On a busy
    // machine messages of no one's come at any time (the display's events,
    // the system's late messages): Busy leaves one waiting at the start and
    // as each tick comes, and a scene must give the same verdict with it.
    enum class Queue { Quiet, Busy };

    // Starts the run of the publication file at time 0 and runs the passes
    // that find messages waiting. The file outlives the player: a later
    // player may play it again at the same path.
    explicit ScenePlayer(const std::string& publicationPath, Queue queue = Queue::Quiet);
    // The run's shutdown.
    ~ScenePlayer();
    ScenePlayer(const ScenePlayer&) = delete;
    ScenePlayer& operator=(const ScenePlayer&) = delete;

    bool IsRunning() const { return running; }
    // Ticks until the clock reaches `time`, or the run ends.
    void RunTo(uint32_t time);
    // Posts the message to the main view's window (none without one) and
    // runs the passes it brings.
    void Post(UINT message, WPARAM wParam, LPARAM lParam);
    // The same to another window of the run.
    void PostTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Shows the main window as ShowWindow's command says (maximised,
    // restored): the window's own messages of the change reach the view at
    // once; then the passes they bring.
    void ShowMainWindow(int command);
    // The main view's edge-scroll timer message, posted as the timer would
    // post it. The timer's own ticks are dropped: they would come at times
    // of the real clock.
    void PostEdgeTick();

    // The application that plays, and its printer.
    VRSPlayerApp& GetApp() { return app; }
    VRSPrinter& GetPrinter() { return printer; }
    // The run's clock, for a test that lets loops of their own move it.
    TestClock& GetClock() { return clock; }

    // The main view {0,3,1} and its window; null without them.
    VRSRunView* GetMainView();
    HWND GetMainWindow();
    // The cover window; null without one.
    HWND GetCoverWindow() { return app.GetCoverWindow(); }
    // The colour of a client pixel of the main window, or of a page pixel of
    // its screen buffer; none without a window or a buffer.
    std::optional<COLORREF> WindowPixel(int32_t x, int32_t y);
    std::optional<COLORREF> BufferPixel(int32_t x, int32_t y);

private:
    // Passes until the loop ends or no message waits and the updates have
    // run since the last message taken; the first pass always runs, for the
    // idle work and the tick. A scene whose passes never settle fails.
    void RunPasses();
    static constexpr int32_t MostPasses = 10000;
    // On a busy queue, a message of no one's for the next passes to find.
    void LeaveStrayMessage();

    class SpinBreaker;

    // Sees each message that a loop takes, the main loop or a nested one,
    // for the spin breaker, and turns the Windows timers' ticks into
    // WM_NULL: the timer window's, whose tick RunTo gives at the test
    // clock's times instead, and the edge-scroll timer's that no
    // PostEdgeTick posted.
    static LRESULT CALLBACK WatchTakenMessages(int code, WPARAM removed, LPARAM message);
    void DropUnpostedTick(MSG& tick);
    static bool IsTimerWindow(HWND window);
    static ScenePlayer* playing;

    Queue queue;
    TestClock clock{0};
    ScopedSeedClock seeds;
    TestWaveDevice waveDevice;
    HHOOK tickFilter = nullptr;
    int32_t postedTicks = 0;
    // What the player installs for the pictures the loader does not read itself.
    VRSImageFilters filters;
    VRSPlayerViewFactory views;
    VRSPlayerFXManager effects;
    VRSPrinter printer;
    VRSPlayerReceiverFactory receivers;
    VRSSoundManagerMaker sound;
    VRSPlayerApp app;
    std::unique_ptr<SpinBreaker> spinBreaker;
    bool running;
};
