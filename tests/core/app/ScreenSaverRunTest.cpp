/*
 * Runs the player over a window it does not own, as a screen saver does, and checks what the saver
 * mode changes: the pointer is hidden while the run lasts, and a close message posted to the
 * window named by SetSaverWindow ends the loop. The fixture makes that window and an unrelated one
 * and gives the application a recording view factory. Each test then begins a run, observes it and
 * shuts it down.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "core/app/VRSPlayerApp.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/core/app/RecordingViewFactory.h"
#include "tests/support/PublicationReading.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestPlayer.h"

namespace {

// The pointer's show count: ShowCursor answers the count it leaves.
int PointerCount() {
    // The two calls cancel out, so reading leaves the count as it was: from 0 it goes to 1 and
    // back, and the answer is 0.
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
}

// A window that outlives its close message, as the saver window does.
LRESULT CALLBACK KeepOnClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // DefWindowProcA would destroy the window on WM_CLOSE; answering 0 keeps it for TearDown to
    // destroy.
    return message == WM_CLOSE ? 0 : DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = KeepOnClose;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "SaverRunTestWindow";
    // From the second call on this fails because the class exists already; the result is ignored,
    // since the window is made by class name.
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "SaverRunTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// A run over an outside window, as the saver's; the application in the
// mode given.
class SaverRunTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterPlayerClasses();
        parent = MakeWindow();
        other = MakeWindow();
        app.SetViewFactory(factory);
    }
    void TearDown() override {
        DestroyWindow(parent);
        DestroyWindow(other);
    }
    bool Begin(bool screenSaver) {
        if (screenSaver)
            app.PlayAsScreenSaver();
        return app.BeginRun(file.Path().c_str(), parent);
    }

    TempFile file{OnePagePublication()};
    // Declared before app, so that it outlives the application it is given to.
    RecordingViewFactory factory;
    VRSPlayerApp app{GetModuleHandleA(nullptr)};
    HWND parent = nullptr;
    HWND other = nullptr;
};

struct PointerCase {
    const char* name;
    bool screenSaver;
    int hiddenWhileRunning;
};

class SaverPointer : public SaverRunTest, public testing::WithParamInterface<PointerCase> {};

TEST_P(SaverPointer, IsHiddenWhileTheSaverRunsAndShownAfter) {
    // The starting count need not be 0, so the later ones are compared with it: in the saver case
    // 0 would go to -1 and back.
    const int before = PointerCount();
    ASSERT_TRUE(Begin(GetParam().screenSaver));
    EXPECT_EQ(PointerCount(), before - GetParam().hiddenWhileRunning);
    app.ShutDown();
    EXPECT_EQ(PointerCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaverPointer,
                         testing::Values(PointerCase{"ScreenSaver", true, 1}, PointerCase{"Player", false, 0}),
                         [](const testing::TestParamInfo<PointerCase>& info) { return info.param.name; });

struct CloseCase {
    const char* name;
    bool saverWindowKnown;
    bool toTheSaverWindow;
    bool ends;
};

class SaverLoopClose : public SaverRunTest, public testing::WithParamInterface<CloseCase> {};

// Only the close of the saver window, once the saver named it, ends the loop.
TEST_P(SaverLoopClose, EndsTheLoopOnTheSaverWindowsClose) {
    ASSERT_TRUE(Begin(true));
    if (GetParam().saverWindowKnown)
        app.SetSaverWindow(parent);
    // Posted rather than sent, so that it waits in the queue for RunPass; a sent message would go
    // straight to KeepOnClose.
    PostMessageA(GetParam().toTheSaverWindow ? parent : other, WM_CLOSE, 0, 0);
    EXPECT_EQ(app.RunPass(true), !GetParam().ends);
    app.ShutDown();
}

INSTANTIATE_TEST_SUITE_P(Cases, SaverLoopClose,
                         testing::Values(CloseCase{"SaverWindow", true, true, true},
                                         CloseCase{"SaverWindowNotYetNamed", false, true, false},
                                         CloseCase{"AnotherWindow", true, false, false}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

} // namespace
