#include "tests/support/ScenePlayer.h"

#include <cstring>

#include <gtest/gtest.h>

#include "core/app/VRSUpdateController.h"
#include "core/app/VRSUpdateTarget.h"
#include "foundation/VRSRandom.h"
#include "graphics/VRSBitmapObjectSurface.h"
#include "graphics/VRSDrawContext.h"
#include "presentation/views/VRSRunView.h"
#include "presentation/views/VRSScreenBuffer.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/TestBitmapDC.h"

namespace {

bool MessageWaiting() {
    MSG peeked;
    return PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE);
}

// The display is shared with the drivers, and a scene starts from a quiet
// one: the pointer in its far corner, away from the windows, so that only
// the case's own moves reach the page; and no modifier key held, which a
// program that ended on a key's press (a saver quit by Alt) leaves behind
// in the key state that the view reads for the clicks' modifiers.
void QuietenTheDisplay() {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    for (BYTE key : {VK_MENU, VK_CONTROL, VK_SHIFT})
        if (GetAsyncKeyState(key) & 0x8000)
            keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
}

uint32_t TestClockTime() { return VRSClock::Read(); }

} // namespace

// Run last in a run of the update controller: when another target is still
// due soon enough for the loop to spin on, a message waits from now on, and
// the loop goes on to it. It also tells whether the updates have run since
// a loop last took a message, other than that one of its own.
class ScenePlayer::SpinBreaker : public VRSUpdateTarget {
public:
    explicit SpinBreaker(VRSUpdateController& controller) : controller(controller) {}

    // Due at the next run of the controller, after every other target.
    void Arm() { controller.Add(*this, VRSUpdateController::DueNow, VRSUpdateController::LowestPriority); }

    void NoteTaken(const MSG& message) {
        if (message.message != WM_NULL || message.hwnd || message.lParam != OwnMessage)
            updated = false;
    }
    bool HasUpdatedSinceLastMessage() const { return updated; }

    void OnUpdate(uint32_t&) override {
        updated = true;
        if (controller.IsDueBy(VRSClock::Read() + VRSPlayerApp::SpinAhead))
            PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, OwnMessage);
    }

private:
    static constexpr LPARAM OwnMessage = 0x5342;
    VRSUpdateController& controller;
    bool updated = false;
};

ScenePlayer* ScenePlayer::playing = nullptr;

ScenePlayer::ScenePlayer(const std::string& publicationPath, Queue queue)
    : queue(queue), seeds(TestClockTime), app(GetModuleHandleA(nullptr)) {
    // The class registry must know the publication's classes before the run
    // reads it.
    RegisterPlayerClasses();
    QuietenTheDisplay();
    // Every run draws the random stream from where a process starts it (the
    // run time's seed 1), whatever the runs before it in the process drew; a
    // shuffle seeds it from the test clock, not the system's.
    VRSRandom::Seed(1);
    spinBreaker = std::make_unique<SpinBreaker>(*app.GetUpdateController());
    playing = this;
    tickFilter = SetWindowsHookExA(WH_GETMESSAGE, WatchTakenMessages, nullptr, GetCurrentThreadId());
    app.SetViewFactory(views);
    app.SetFXManager(effects);
    app.SetPrinter(printer);
    app.SetReceiverFactory(receivers);
    app.SetSoundMaker(sound);
    running = app.BeginRun(publicationPath.c_str(), nullptr);
    LeaveStrayMessage();
    RunPasses();
}

// Nothing of this run may reach the next one on the thread's queue: not a
// message for a window gone, not a quit posted after the loop ended.
ScenePlayer::~ScenePlayer() {
    app.ShutDown();
    MSG left;
    while (PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
    UnhookWindowsHookEx(tickFilter);
    playing = nullptr;
}

LRESULT CALLBACK ScenePlayer::WatchTakenMessages(int code, WPARAM removed, LPARAM message) {
    auto* taken = reinterpret_cast<MSG*>(message);
    if (code == HC_ACTION && removed == PM_REMOVE && playing) {
        playing->spinBreaker->NoteTaken(*taken);
        if (taken->message == WM_TIMER)
            playing->DropUnpostedTick(*taken);
    }
    return CallNextHookEx(nullptr, code, removed, message);
}

void ScenePlayer::DropUnpostedTick(MSG& tick) {
    if (IsTimerWindow(tick.hwnd))
        tick.message = WM_NULL;
    else if (tick.wParam == VRSRunView::EdgeTimerId && postedTicks > 0)
        --postedTicks;
    else if (tick.wParam == VRSRunView::EdgeTimerId)
        tick.message = WM_NULL;
}

bool ScenePlayer::IsTimerWindow(HWND window) {
    char name[sizeof VRSTimer::ClassName + 1] = {};
    return window && GetClassNameA(window, name, sizeof name) && std::strcmp(name, VRSTimer::ClassName) == 0;
}

// A pass that finds a message waiting handles it and leaves the updates to
// the next pass, and what a message starts is first updated by the updates
// after it. On a busy machine messages of no one's come at any time (the
// timer window's own ticks, the display's events), and each would move what
// it comes before on by a tick. So the passes go on until no message waits
// and the updates have run since the last message taken: every message is
// followed by updates at the same time, however many there were.
void ScenePlayer::RunPasses() {
    for (int32_t pass = 0; running; ++pass) {
        if (pass == MostPasses) {
            ADD_FAILURE() << "the passes at " << clock.Now() << " ms never settle: a message or an update always follows";
            return;
        }
        spinBreaker->Arm();
        running = app.RunPass(false);
        if (!MessageWaiting() && spinBreaker->HasUpdatedSinceLastMessage())
            return;
    }
}

// Each tick is what the timer window's tick does, after the completions of
// the sound buffers played by then, followed by the passes that the
// messages of both bring.
void ScenePlayer::RunTo(uint32_t time) {
    while (running && VRSClock::IsAfter(time, clock.Now())) {
        clock.Advance(Tick);
        waveDevice.PlayTo(clock.Now());
        app.OnTimerTick(clock.Now());
        LeaveStrayMessage();
        RunPasses();
    }
}

void ScenePlayer::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    PostTo(GetMainWindow(), message, wParam, lParam);
}

void ScenePlayer::LeaveStrayMessage() {
    if (queue == Queue::Busy)
        PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void ScenePlayer::PostTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window)
        PostMessageA(window, message, wParam, lParam);
    RunPasses();
}

void ScenePlayer::PostEdgeTick() {
    ++postedTicks;
    Post(WM_TIMER, VRSRunView::EdgeTimerId, 0);
}

void ScenePlayer::ShowMainWindow(int command) {
    if (HWND window = GetMainWindow())
        ShowWindow(window, command);
    RunPasses();
}

VRSRunView* ScenePlayer::GetMainView() {
    return dynamic_cast<VRSRunView*>(app.FindReceiver(VRSObjectCode(0, 3, 1), VRSObjectCode(0, 0, 0),
                                                      VRSObjectCode(0, 0, 0)));
}

HWND ScenePlayer::GetMainWindow() {
    VRSRunView* view = GetMainView();
    return view ? view->GetWindow() : nullptr;
}

std::optional<COLORREF> ScenePlayer::WindowPixel(int32_t x, int32_t y) {
    HWND window = GetMainWindow();
    if (!window)
        return std::nullopt;
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

// The pixel is copied out as the window would get it, without a flush.
std::optional<COLORREF> ScenePlayer::BufferPixel(int32_t x, int32_t y) {
    VRSRunView* view = GetMainView();
    auto* buffer = view ? dynamic_cast<VRSBitmapObjectSurface*>(view->GetScreenBuffer()) : nullptr;
    if (!buffer)
        return std::nullopt;
    TestBitmapDC pixel(TestBitmapDC::Colour, 1, 1);
    VRSDrawContext target(pixel.Get());
    buffer->BlitRect(VRSRect(x, y, x + 1, y + 1), VRSRect(0, 0, 1, 1), target);
    return pixel.Pixel(0, 0);
}
