#include <gtest/gtest.h>

#include <vector>

#include <windows.h>

#include "core/app/VRSPlayerApp.h"
#include "programs/VRSPlayerClasses.h"
#include "screensaver/VRSSaverCommandLine.h"
#include "screensaver/VRSScreenSaverFramework.h"
#include "screensaver/VRSScreenSaverShell.h"
#include "tests/support/TempFile.h"
#include "tests/support/fixtures/Fixtures.h"

namespace {

constexpr int WindowSize = 40;
// Posted to the helper window: it destroys the saver window.
constexpr UINT DestroySaverMessage = WM_USER + 7;

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

VRSScreenSaverShell& Shell() { return VRSScreenSaverShell::Instance(); }

bool Refuse(HWND) { return false; }

// Takes the message of that number waiting for the window, if one is.
bool TakePosted(HWND window, UINT message) {
    MSG taken;
    return PeekMessageA(&taken, window, message, message, PM_REMOVE);
}

// A saver window of the framework's class in the mode given, made as the
// framework makes it; the start message its creation posts is taken away,
// so that each test starts the player itself, or never.
class SaverWindowTest : public testing::Test {
protected:
    void Open(char mode) {
        VRSScreenSaverFramework::SetMode(Module(), mode);
        ASSERT_TRUE(VRSScreenSaverFramework::RegisterWindowClass());
        window = CreateWindowExA(0, VRSScreenSaverFramework::ClassName, "saver", WS_POPUP | WS_VISIBLE, 0, 0,
                                 WindowSize, WindowSize, nullptr, nullptr, Module(), nullptr);
        ASSERT_TRUE(window);
        ASSERT_TRUE(TakePosted(window, VRSScreenSaverShell::StartPlayerMessage)) << "WM_CREATE posts the start";
    }
    void TearDown() override {
        VRSScreenSaverFramework::SetPasswordCheck(nullptr);
        Shell().SetDefaultProcessing(DefScreenSaverProc);
        if (IsWindow(window))
            DestroyWindow(window);
        TakePosted(nullptr, WM_QUIT);
    }
    COLORREF PixelAt(int x, int y) {
        HDC dc = GetDC(window);
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return colour;
    }

    HWND window = nullptr;
};

TEST_F(SaverWindowTest, APreviewPaintedBeforeTheStartIsBlack) {
    Open(VRSSaverCommandLine::Preview);
    HDC dc = GetDC(window);
    RECT all = {0, 0, WindowSize, WindowSize};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(window, dc);
    InvalidateRect(window, nullptr, FALSE);
    SendMessageA(window, WM_PAINT, 0, 0);
    EXPECT_EQ(Shell().GetApp(), nullptr);
    EXPECT_EQ(PixelAt(WindowSize / 2, WindowSize / 2), RGB(0, 0, 0));
}

TEST_F(SaverWindowTest, ASecondStartKeepsTheApplication) {
    Open(VRSSaverCommandLine::Preview);
    SendMessageA(window, VRSScreenSaverShell::StartPlayerMessage, 0, 0);
    VRSPlayerApp* first = Shell().GetApp();
    ASSERT_NE(first, nullptr);
    SendMessageA(window, VRSScreenSaverShell::StartPlayerMessage, 0, 0);
    EXPECT_EQ(Shell().GetApp(), first);
    DestroyWindow(window);
    EXPECT_EQ(Shell().GetApp(), nullptr) << "the destruction deletes the application";
}

struct CloseCase {
    const char* name;
    char mode;
    bool closes;
};

class SaverClose : public SaverWindowTest, public testing::WithParamInterface<CloseCase> {};

// Full screen the close is the player loop's to take, not the window's.
TEST_P(SaverClose, ClosesOnlyThePreview) {
    Open(GetParam().mode);
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(IsWindow(window) == FALSE, GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaverClose,
                         testing::Values(CloseCase{"FullScreen", VRSSaverCommandLine::FullScreen, false},
                                         CloseCase{"Preview", VRSSaverCommandLine::Preview, true}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// A refused password starts the player again, and the mouse is ignored anew
// until the pointer leaves its first place: only then does a move reach the
// framework, which closes the saver.
TEST_F(SaverWindowTest, ARefusedPasswordStartsAgainAndIgnoresTheMouse) {
    Open(VRSSaverCommandLine::FullScreen);
    VRSScreenSaverFramework::SetPasswordCheck(Refuse);
    EXPECT_EQ(SendMessageA(window, VRSScreenSaverFramework::VerifyPasswordMessage, 0, 0), 0);
    EXPECT_TRUE(TakePosted(window, VRSScreenSaverShell::StartPlayerMessage));
    for (LPARAM place : {MAKELPARAM(5, 5), MAKELPARAM(5, 5), MAKELPARAM(9, 9)}) {
        SendMessageA(window, WM_MOUSEMOVE, 0, place);
        EXPECT_FALSE(TakePosted(window, WM_CLOSE)) << "eaten";
    }
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(9, 9));
    EXPECT_TRUE(TakePosted(window, WM_CLOSE));
}

// The wParam of every mouse move that reached the framework's processing.
std::vector<WPARAM> movesProcessed;

LRESULT WINAPI WatchMoves(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE)
        movesProcessed.push_back(wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

// The moves that pass the filter (the first ones are eaten until the pointer
// leaves its first place) keep their buttons and keys.
TEST_F(SaverWindowTest, AMoveReachesTheFrameworkWithTheButtonsAndKeysHeld) {
    Open(VRSSaverCommandLine::FullScreen);
    Shell().SetDefaultProcessing(WatchMoves);
    for (WPARAM held : {WPARAM(MK_LBUTTON), WPARAM(MK_RBUTTON | MK_SHIFT), WPARAM(MK_CONTROL), WPARAM(0)}) {
        SCOPED_TRACE(testing::Message() << "held " << held);
        movesProcessed.clear();
        for (LPARAM place : {MAKELPARAM(5, 5), MAKELPARAM(9, 9), MAKELPARAM(9, 9)})
            SendMessageA(window, WM_MOUSEMOVE, held, place);
        ASSERT_FALSE(movesProcessed.empty());
        for (WPARAM processed : movesProcessed)
            EXPECT_EQ(processed, held);
    }
}

TEST_F(SaverWindowTest, AnAcceptedPasswordLetsTheSaverClose) {
    Open(VRSSaverCommandLine::FullScreen);
    EXPECT_EQ(SendMessageA(window, VRSScreenSaverFramework::VerifyPasswordMessage, 0, 0), 1);
    EXPECT_FALSE(TakePosted(window, VRSScreenSaverShell::StartPlayerMessage));
}

// The helper destroys the saver window from inside the player's loop.
LRESULT CALLBACK HelperProcedure(HWND helper, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == DestroySaverMessage) {
        DestroyWindow(reinterpret_cast<HWND>(wParam));
        return 0;
    }
    return DefWindowProcA(helper, message, wParam, lParam);
}

// The publication named after this test program, beside it, as the saver's.
TempFile OwnPublication(const char* fixture) {
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    return TempFile::At(VRSPlayerApp::DefaultPublicationPath(module).GetText(), FindFixture(fixture).Bytes());
}

// The application lives until the player's run returns, though the window
// goes while it runs; the framework is then told to end.
TEST_F(SaverWindowTest, AWindowDestroyedDuringTheRunEndsItBeforeTheApplicationGoes) {
    RegisterPlayerClasses();
    const TempFile publication = OwnPublication("saver_page.vrs");
    Open(VRSSaverCommandLine::FullScreen);
    WNDCLASSA helperClass{};
    helperClass.lpfnWndProc = HelperProcedure;
    helperClass.hInstance = Module();
    helperClass.lpszClassName = "SaverTestHelper";
    RegisterClassA(&helperClass);
    HWND helper = CreateWindowExA(0, "SaverTestHelper", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Module(), nullptr);
    PostMessageA(helper, DestroySaverMessage, reinterpret_cast<WPARAM>(window), 0);
    SendMessageA(window, VRSScreenSaverShell::StartPlayerMessage, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Shell().GetApp(), nullptr);
    EXPECT_TRUE(TakePosted(nullptr, WM_QUIT)) << "the framework's loop ends too";
    DestroyWindow(helper);
}

struct PreviewCase {
    const char* name;
    const char* fixture;
    COLORREF left;
    COLORREF right;
};

class SaverPreview : public SaverWindowTest, public testing::WithParamInterface<PreviewCase> {};

// The cover's two pixels, red and blue, stretched over the window; black
// without a cover. Every paint paints it anew.
TEST_P(SaverPreview, PaintsTheCoverStretchedOverTheWindow) {
    const TempFile publication = OwnPublication(GetParam().fixture);
    Open(VRSSaverCommandLine::Preview);
    SendMessageA(window, VRSScreenSaverShell::StartPlayerMessage, 0, 0);
    for (int paint = 0; paint < 2; ++paint) {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        EXPECT_EQ(PixelAt(WindowSize / 4, WindowSize / 2), GetParam().left);
        EXPECT_EQ(PixelAt(WindowSize * 3 / 4, WindowSize / 2), GetParam().right);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaverPreview,
                         testing::Values(PreviewCase{"Cover", "saver_cover.vrs", RGB(255, 0, 0), RGB(0, 0, 255)},
                                         PreviewCase{"NoCover", "saver_page.vrs", RGB(0, 0, 0), RGB(0, 0, 0)}),
                         [](const testing::TestParamInfo<PreviewCase>& info) { return info.param.name; });

struct InputCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool ends;
};

class SaverInput : public testing::TestWithParam<InputCase> {};

TEST_P(SaverInput, EndsTheSaverOnInputAndDeactivation) {
    EXPECT_EQ(VRSScreenSaverFramework::EndsTheSaver(GetParam().message, GetParam().wParam), GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaverInput,
                         testing::Values(InputCase{"Key", WM_KEYDOWN, 'A', true},
                                         InputCase{"SystemKey", WM_SYSKEYDOWN, VK_MENU, true},
                                         InputCase{"LeftButton", WM_LBUTTONDOWN, 0, true},
                                         InputCase{"MiddleButton", WM_MBUTTONDOWN, 0, true},
                                         InputCase{"RightButton", WM_RBUTTONDOWN, 0, true},
                                         InputCase{"Move", WM_MOUSEMOVE, 0, true},
                                         InputCase{"Deactivated", WM_ACTIVATE, WA_INACTIVE, true},
                                         InputCase{"Activated", WM_ACTIVATE, WA_ACTIVE, false},
                                         InputCase{"OtherApplication", WM_ACTIVATEAPP, FALSE, true},
                                         InputCase{"ThisApplication", WM_ACTIVATEAPP, TRUE, false},
                                         InputCase{"KeyUp", WM_KEYUP, 'A', false},
                                         InputCase{"Paint", WM_PAINT, 0, false}),
                         [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

} // namespace
