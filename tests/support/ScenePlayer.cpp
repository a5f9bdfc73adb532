#include "tests/support/ScenePlayer.h"

#include "core/app/VRSUpdateController.h"
#include "core/app/VRSUpdateTarget.h"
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

// Run last in a run of the update controller: when another target is still
// due soon enough for the loop to spin on, a message waits from now on, and
// the loop goes on to it.
class SpinBreaker : public VRSUpdateTarget {
public:
    explicit SpinBreaker(VRSUpdateController& controller) : controller(controller) {}

    void OnUpdate(uint32_t&) override {
        if (controller.IsDueBy(VRSClock::Read() + VRSPlayerApp::SpinAhead))
            PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
    }

private:
    VRSUpdateController& controller;
};

} // namespace

ScenePlayer* ScenePlayer::playing = nullptr;

ScenePlayer::ScenePlayer(const std::string& publicationPath) : app(GetModuleHandleA(nullptr)) {
    // The class registry must know the publication's classes before the run
    // reads it.
    RegisterPlayerClasses();
    QuietenTheDisplay();
    spinBreaker = std::make_unique<SpinBreaker>(*app.GetUpdateController());
    playing = this;
    tickFilter = SetWindowsHookExA(WH_GETMESSAGE, DropTimerTicks, nullptr, GetCurrentThreadId());
    app.SetViewFactory(views);
    app.SetFXManager(effects);
    app.SetPrinter(printer);
    app.SetReceiverFactory(receivers);
    app.SetSoundMaker(sound);
    running = app.BeginRun(publicationPath.c_str(), nullptr);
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

LRESULT CALLBACK ScenePlayer::DropTimerTicks(int code, WPARAM removed, LPARAM message) {
    auto* taken = reinterpret_cast<MSG*>(message);
    if (code == HC_ACTION && removed == PM_REMOVE && playing && taken->message == WM_TIMER &&
        taken->wParam == VRSRunView::EdgeTimerId) {
        if (playing->postedTicks > 0)
            --playing->postedTicks;
        else
            taken->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, removed, message);
}

void ScenePlayer::RunPasses() {
    do {
        ArmSpinBreaker();
        running = running && app.RunPass(false);
    } while (running && MessageWaiting());
}

void ScenePlayer::ArmSpinBreaker() {
    app.GetUpdateController()->Add(*spinBreaker, VRSUpdateController::DueNow, VRSUpdateController::LowestPriority);
}

// Each tick is what the timer window's tick does, after the completions of
// the sound buffers played by then, followed by the passes that the
// messages of both bring.
void ScenePlayer::RunTo(uint32_t time) {
    while (running && VRSClock::IsAfter(time, clock.Now())) {
        clock.Advance(Tick);
        waveDevice.PlayTo(clock.Now());
        app.OnTimerTick(clock.Now());
        RunPasses();
    }
}

void ScenePlayer::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    PostTo(GetMainWindow(), message, wParam, lParam);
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
