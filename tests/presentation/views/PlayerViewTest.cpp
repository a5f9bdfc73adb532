#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/publication/VRSPlayerChapter.h"
#include "core/publication/VRSPlayerPage.h"
#include "core/publication/VRSPlayerPublication.h"
#include "foundation/VRSCallbackGuard.h"
#include "presentation/views/VRSPlayerView.h"
#include "presentation/views/VRSScreenBuffer.h"
#include "tests/support/TestGraphicalObject.h"
#include "tests/support/TestPlayer.h"

namespace {

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

// A player whose views are real player views, given their pages by the
// test, and that counts the closes its views ask for. With `closes` clear
// it only counts.
class ViewPlayer : public TestPlayer {
public:
    // A player view {0,3,instance} with its own window, owned by the player.
    VRSPlayerView* OpenPlayerView(int32_t instance, uint32_t style = WS_POPUP) {
        auto* view = new VRSPlayerView(instance);
        view->CreateViewWindow(Module(), nullptr, style);
        AddView(view);
        return view;
    }
    // A player view {0,3,instance} over an outside window, owned by the player.
    VRSPlayerView* AdoptPlayerView(int32_t instance, HWND window) {
        auto* view = new VRSPlayerView(instance, window);
        AddView(view);
        return view;
    }
    using VRSPlayer::FirstView;

    void CloseView(HWND__* window) override {
        ++closeRequests;
        if (throwOnClose)
            throw std::runtime_error("close failed");
        if (closes)
            TestPlayer::CloseView(window);
    }

    int32_t closeRequests = 0;
    bool closes = true;
    bool throwOnClose = false;
};

// Dispatches what the thread's queue holds, the way the main loop does;
// true when WM_QUIT was among it.
bool Pump() {
    bool quit = false;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = true;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
        VRSCallbackGuard::RethrowPending();
    }
    return quit;
}

// The window record of the publication or of a chapter: its client size
// and its position in percent of the free screen space.
template <class Record>
void PlaceWindow(Record& record, int32_t width, int32_t height, int32_t x, int32_t y) {
    record.clientWidth = width;
    record.clientHeight = height;
    record.positionX = x;
    record.positionY = y;
}

// A publication in a window of its own (not full screen) whose chapter 1
// shares the main window and whose chapter 5 has a window of its own, each
// with one page; the player owns it.
struct Scene {
    Scene() {
        VRSPublication::VRSPublicationProperties& record = *publication->GetProperties();
        record.fullScreen = false;
        record.flags = 0;
        PlaceWindow(record, 300, 200, 10, 20);
        mainPage = AddChapterPage(1, false);
        chapterPage = AddChapterPage(5, true);
        player.SetPublication(publication);
    }

    VRSPlayerPage* AddChapterPage(int32_t instance, bool ownWindow) {
        auto* chapter = new VRSPlayerChapter(MakeClassCode(0, 2), instance);
        VRSChapter::VRSChapterProperties& record = *chapter->GetProperties();
        record.ownWindow = ownWindow;
        record.hasCaption = false;
        record.borderStyle = 2;
        PlaceWindow(record, 160, 120, 50, 50);
        publication->InsertAfter(chapter, nullptr);
        auto* page = new VRSPlayerPage(MakeClassCode(0, 4), instance * 10);
        page->GetProperties()->pageRect.Set(0, 0, 100, 80);
        chapter->InsertAfter(page, nullptr);
        return page;
    }

    // The main view {0,3,1} showing the page of chapter 1, under these
    // publication flags.
    VRSPlayerView* ShowMainPage(uint32_t flags = 0) {
        publication->GetProperties()->flags = flags;
        VRSPlayerView* view = player.OpenPlayerView(1);
        view->SetPageInstance(mainPage);
        return view;
    }

    VRSPlayerPublication* publication = new VRSPlayerPublication(MakeClassCode(0, 1), 1);
    VRSPlayerPage* mainPage;
    VRSPlayerPage* chapterPage;
    ViewPlayer player;
};

RECT WindowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// Where the child window's top left lies in its parent's client area.
POINT ClientPosition(HWND child) {
    const RECT r = WindowRect(child);
    POINT p = {r.left, r.top};
    ScreenToClient(GetParent(child), &p);
    return p;
}

struct StyleCase {
    const char* name;
    uint32_t given;
    bool popup;
};

const StyleCase styleCases[] = {
    {"none_is_a_bare_popup", 0, true},
    {"a_border_only_gets_popup", WS_BORDER, true},
    {"half_a_caption_gets_popup", WS_DLGFRAME, true},
    {"a_caption_stays_as_given", WS_CAPTION, false},
};

class PlayerViewStyle : public testing::TestWithParam<StyleCase> {};

TEST_P(PlayerViewStyle, TheWindowHasTheStyleOfTheRules) {
    const StyleCase& c = GetParam();
    ViewPlayer player;
    VRSPlayerView* view = player.OpenPlayerView(1, c.given);
    const auto style = static_cast<uint32_t>(GetWindowLongA(view->GetWindow(), GWL_STYLE));
    EXPECT_EQ((style & WS_POPUP) != 0, c.popup) << std::hex << style;
    EXPECT_EQ(style & WS_CAPTION, c.given & WS_CAPTION) << std::hex << style;
    EXPECT_NE(style & WS_CLIPCHILDREN, 0u) << std::hex << style;
    EXPECT_FALSE(IsWindowVisible(view->GetWindow())) << "hidden until the first page";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerViewStyle, testing::ValuesIn(styleCases),
                         [](const testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

TEST(PlayerView, TheViewClassIsRegisteredOnceForEveryView) {
    ViewPlayer player;
    player.OpenPlayerView(1);
    player.OpenPlayerView(5);
    WNDCLASSA known{};
    ASSERT_TRUE(GetClassInfoA(Module(), VRSPlayerView::ClassName, &known));
    EXPECT_EQ(known.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(known.hbrBackground, GetStockObject(NULL_BRUSH));
    EXPECT_EQ(known.hCursor, nullptr);
    EXPECT_TRUE(player.errors.empty()) << "a second registration would fail with error 1";
}

TEST(PlayerView, AnEmbeddedViewAdoptsTheWindowAndLeavesIt) {
    ViewPlayer player;
    HWND outside = CreateWindowExA(0, "STATIC", "outside", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, Module(), nullptr);
    {
        VRSPlayerView view(1, outside);
        EXPECT_EQ(view.GetWindow(), outside);
    }
    EXPECT_TRUE(IsWindow(outside));
    DestroyWindow(outside);
}

struct FirstPageCase {
    const char* name;
    bool chapterWindow;
    bool adopted;
};

class PlayerViewFirstPage : public testing::TestWithParam<FirstPageCase> {};

// The first page shows the window, placed as its chapter's window when the
// chapter has one, else as the publication's; an adopted window (the screen
// saver's) is placed as one of the view's own.
TEST_P(PlayerViewFirstPage, SizesAndShowsTheWindow) {
    Scene scene;
    VRSPlayerPage* page = GetParam().chapterWindow ? scene.chapterPage : scene.mainPage;
    const int32_t instance = GetParam().chapterWindow ? 5 : 1;
    HWND outside = CreateWindowExA(0, "STATIC", "outside", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, Module(), nullptr);
    VRSPlayerView* view = GetParam().adopted ? scene.player.AdoptPlayerView(instance, outside)
                                             : scene.player.OpenPlayerView(instance);
    view->SetPageInstance(page);

    int32_t x = 0, y = 0, width = 0, height = 0;
    if (GetParam().chapterWindow)
        ASSERT_TRUE(page->GetChapter()->GetWindowRect(x, y, width, height));
    else
        scene.publication->GetWindowRect(x, y, width, height);
    const RECT r = WindowRect(view->GetWindow());
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.top, y);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.bottom - r.top, height);
    EXPECT_TRUE(IsWindowVisible(view->GetWindow()));
    EXPECT_NE(view->GetScreenBuffer(), nullptr);
    DestroyWindow(outside);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerViewFirstPage,
                         testing::Values(FirstPageCase{"publication_window", false, false},
                                         FirstPageCase{"chapter_window", true, false},
                                         FirstPageCase{"adopted_window", false, true}),
                         [](const testing::TestParamInfo<FirstPageCase>& info) { return info.param.name; });

TEST(PlayerView, TheFirstPageKeepsTheWindowInPlaceForLaterPages) {
    Scene scene;
    VRSPlayerView* view = scene.ShowMainPage();
    MoveWindow(view->GetWindow(), 1, 2, 90, 70, TRUE);
    view->LeavePage(scene.mainPage);
    view->SetPageInstance(scene.chapterPage);
    const RECT r = WindowRect(view->GetWindow());
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.right - r.left, 90);
}

TEST(PlayerView, ThePublicationsTopmostFlagPutsTheMainWindowOnTop) {
    for (const bool topmost : {false, true}) {
        Scene scene;
        VRSPlayerView* view = scene.ShowMainPage(topmost ? uint32_t{VRSPublication::Topmost} : 0u);
        const auto extended = static_cast<uint32_t>(GetWindowLongA(view->GetWindow(), GWL_EXSTYLE));
        EXPECT_EQ((extended & WS_EX_TOPMOST) != 0, topmost);
    }
}

// A paint copies what the screen buffer holds: what is dirty in it waits for
// the next update, which redraws it.
TEST(PlayerView, APaintCopiesTheBufferAsItIsAndRedrawsNothing) {
    Scene scene;
    std::vector<std::string> log;
    TestGraphicalObject* object = TestGraphicalObject::Add(*scene.mainPage, "object", {0, 0, 50, 40}, log);
    object->paintsColour = true;
    object->colour = RGB(255, 0, 0);
    VRSPlayerView* view = scene.ShowMainPage();
    Pump();
    // Wherever the page's layout put it, the object lies here now.
    const VRSRect onPage(0, 0, 50, 40);
    object->SetRect(onPage);
    auto& buffer = dynamic_cast<VRSScreenBuffer&>(*view->GetScreenBuffer());
    buffer.Invalidate(onPage);
    log.clear();
    view->Update();
    const auto paints = [&log] { return std::count(log.begin(), log.end(), "object paint"); };
    ASSERT_EQ(paints(), 1) << "drawn into the buffer once";
    VRSRect inWindow = onPage;
    view->RectPageToClient(inWindow);

    HWND window = view->GetWindow();
    HDC dc = GetDC(window);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    log.clear();
    buffer.Invalidate(onPage);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(paints(), 0);
    EXPECT_EQ(GetPixel(dc, (inWindow.left + inWindow.right) / 2, (inWindow.top + inWindow.bottom) / 2),
              RGB(255, 0, 0));
    ReleaseDC(window, dc);
    view->Update();
    EXPECT_EQ(paints(), 1);
}

void SystemClose(VRSPlayerView& view) { SendMessageA(view.GetWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }

TEST(PlayerViewClose, SystemCloseOfAChapterWindowClosesOnlyThatView) {
    Scene scene;
    VRSPlayerView* mainView = scene.ShowMainPage();
    VRSPlayerView* chapterView = scene.player.OpenPlayerView(5);
    chapterView->SetPageInstance(scene.chapterPage);
    HWND chapterWindow = chapterView->GetWindow();

    SystemClose(*chapterView);
    EXPECT_FALSE(Pump());
    EXPECT_FALSE(IsWindow(chapterWindow));
    EXPECT_TRUE(IsWindow(mainView->GetWindow()));
    EXPECT_EQ(scene.player.FindReceiver(VRSObjectCode(0, 3, 5), {}, {}), nullptr);
    EXPECT_EQ(scene.player.exitRequests, 0);
}

// The close action posts WM_CLOSE; the default processing would send a
// second one.
TEST(PlayerViewClose, SystemCloseOfAChapterWindowClosesOnce) {
    Scene scene;
    scene.player.closes = false;
    VRSPlayerView* chapterView = scene.player.OpenPlayerView(5);
    chapterView->SetPageInstance(scene.chapterPage);
    SystemClose(*chapterView);
    Pump();
    EXPECT_EQ(scene.player.closeRequests, 1);
}

TEST(PlayerViewClose, SystemCloseOfTheMainWindowQuitsOnlyWithTheCloseQuitsFlag) {
    for (const bool closeQuits : {false, true}) {
        Scene scene;
        VRSPlayerView* view = scene.ShowMainPage(closeQuits ? uint32_t{VRSPublication::CloseQuitsFlag} : 0u);
        SystemClose(*view);
        Pump();
        EXPECT_EQ(scene.player.exitRequests, closeQuits ? 1 : 0) << "close quits " << closeQuits;
        EXPECT_EQ(scene.player.closeRequests, 0);
        EXPECT_TRUE(IsWindow(view->GetWindow()));
    }
}

// A chapter whose instance is the main view's plays in the main window, so
// its close box follows the main window's rules.
TEST(PlayerViewClose, AChapterOfTheMainViewsInstanceClosesAsTheMainWindow) {
    Scene scene;
    VRSChapter* chapter = scene.mainPage->GetChapter();
    chapter->GetProperties()->ownWindow = true;
    VRSPlayerView* view = scene.ShowMainPage();
    SystemClose(*view);
    EXPECT_FALSE(Pump()) << "closing the main view would end the run";
    EXPECT_EQ(scene.player.closeRequests, 0);
}

TEST(PlayerViewClose, WMCloseOfTheMainWindowClosesEveryViewAndEndsTheRun) {
    ViewPlayer player;
    VRSPlayerView* mainView = player.OpenPlayerView(1);
    HWND chapterWindow = player.OpenPlayerView(5)->GetWindow();
    HWND mainWindow = mainView->GetWindow();
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Pump());
    EXPECT_EQ(player.closeRequests, 1);
    EXPECT_EQ(player.FirstView(), nullptr);
    EXPECT_FALSE(IsWindow(mainWindow));
    EXPECT_FALSE(IsWindow(chapterWindow));
}

TEST(PlayerViewDispatch, AnExceptionFromAHandlerReachesTheDispatchingLoop) {
    ViewPlayer player;
    player.throwOnClose = true;
    VRSPlayerView* view = player.OpenPlayerView(1);
    PostMessageA(view->GetWindow(), WM_CLOSE, 0, 0);
    EXPECT_THROW(Pump(), std::runtime_error);
    EXPECT_FALSE(VRSCallbackGuard::HasPending());
}

TEST(PlayerViewDispatch, OtherSystemCommandsGetTheDefaultProcessing) {
    ViewPlayer player;
    VRSPlayerView* view = player.OpenPlayerView(1);
    bool handled = true;
    view->HandleMessage(view->GetWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0, handled);
    EXPECT_FALSE(handled);
    view->HandleMessage(view->GetWindow(), WM_SYSCOMMAND, SC_CLOSE | 2, 0, handled);
    EXPECT_TRUE(handled) << "the low four bits are the system's own";
    view->HandleMessage(view->GetWindow(), WM_QUERYNEWPALETTE, 0, 0, handled);
    EXPECT_TRUE(handled);
}

// A window procedure standing in for the view's, recording what reaches the
// view's window before passing it on.
struct WindowSpy {
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE)
            active->clicks.push_back({static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
        if (message == WM_DESTROY)
            active->paletteAnswerWhileDestroyed = CallWindowProcA(active->original, window, WM_QUERYNEWPALETTE, 0, 0);
        return CallWindowProcA(active->original, window, message, wParam, lParam);
    }

    explicit WindowSpy(HWND window) {
        active = this;
        original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowSpy::Procedure)));
    }

    static inline WindowSpy* active = nullptr;
    WNDPROC original;
    std::vector<POINT> clicks;
    LRESULT paletteAnswerWhileDestroyed = -1;
};

// The screen buffer must not go while the window's last messages can still
// reach the view.
TEST(PlayerView, TheWindowLetsGoOfTheViewBeforeItIsDestroyed) {
    Scene scene;
    auto* view = new VRSPlayerView(1);
    view->CreateViewWindow(Module(), nullptr, WS_POPUP);
    view->SetPageInstance(scene.mainPage);
    WindowSpy spy(view->GetWindow());
    delete view;
    EXPECT_EQ(spy.paletteAnswerWhileDestroyed, 0) << "the view answered a message during its destruction";
}

// Takes the messages of a child window when told to.
class ChildOwner : public VRSRunView::ChildWindowCallback {
public:
    bool OnChildMessage(UINT message, WPARAM, LPARAM) override {
        offered.push_back(message);
        return takes;
    }
    std::vector<UINT> offered;
    bool takes = false;
};

struct ChildScene {
    ChildScene() {
        view = player.OpenPlayerView(1);
        MoveWindow(view->GetWindow(), 0, 0, 400, 300, FALSE);
        EXPECT_TRUE(view->CreateChildWindow(VRSRect(10, 20, 110, 70), child, &owner));
    }

    POINT ChildClientPosition() const { return ClientPosition(child); }

    ViewPlayer player;
    VRSPlayerView* view;
    ChildOwner owner;
    HWND child = nullptr;
};

TEST(PlayerViewChildWindows, AChildWindowCoversTheRectAndIsListed) {
    ChildScene scene;
    ASSERT_NE(scene.child, nullptr);
    EXPECT_EQ(GetParent(scene.child), scene.view->GetWindow());
    const RECT r = WindowRect(scene.child);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 50);
    ASSERT_EQ(scene.view->GetChildWindows().size(), 1u);
    const POINT page = scene.view->GetChildWindows()[0]->GetPagePosition();
    EXPECT_EQ(page.x, 10);
    EXPECT_EQ(page.y, 20);
}

TEST(PlayerViewChildWindows, ScrollingMovesAChildWithThePageAndAResizeKeepsItsPlace) {
    ChildScene scene;
    scene.view->MoveChildWindows(30, -1);
    POINT at = scene.ChildClientPosition();
    EXPECT_EQ(at.x, -20);
    EXPECT_EQ(at.y, 20);
    scene.view->MoveChildWindows(-1, 5);
    at = scene.ChildClientPosition();
    EXPECT_EQ(at.x, -20);
    EXPECT_EQ(at.y, 15);

    MoveWindow(scene.view->GetWindow(), 0, 0, 500, 350, TRUE);
    scene.view->Layout(500, 350, false, true);
    at = scene.ChildClientPosition();
    EXPECT_EQ(at.x, -20) << "a re-base does not move the window";
    EXPECT_EQ(at.y, 15);
}

TEST(PlayerViewChildWindows, AClickTheOwnerLeavesReachesTheViewAtTheSamePoint) {
    ChildScene scene;
    WindowSpy spy(scene.view->GetWindow());
    SendMessageA(scene.child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    ASSERT_EQ(spy.clicks.size(), 1u);
    EXPECT_EQ(spy.clicks[0].x, 15);
    EXPECT_EQ(spy.clicks[0].y, 26);
    EXPECT_EQ(scene.owner.offered.back(), static_cast<UINT>(WM_LBUTTONDOWN));

    scene.owner.takes = true;
    SendMessageA(scene.child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    EXPECT_EQ(spy.clicks.size(), 1u) << "a click the owner takes stays with it";
}

TEST(PlayerViewChildWindows, DestroyingAChildRemovesItAndItsWindowOnly) {
    ChildScene scene;
    scene.view->DestroyChildWindow(scene.view->GetWindow());
    EXPECT_EQ(scene.view->GetChildWindows().size(), 1u) << "a handle that no child has";
    scene.view->DestroyChildWindow(scene.child);
    EXPECT_TRUE(scene.view->GetChildWindows().empty());
    EXPECT_FALSE(IsWindow(scene.child));
}

} // namespace

namespace {

struct DispatchCase {
    const char* name;
    UINT message;
    VRSPlayerView::Dispatch dispatch;
    bool handled;
};

class PlayerViewDispatch : public testing::TestWithParam<DispatchCase> {};

// The saver's view leaves its close, keys and the mouse to the saver's
// default processing, and takes what draws it.
TEST_P(PlayerViewDispatch, TheSaversViewTakesNoInputAndNoClose) {
    ViewPlayer player;
    player.closes = false;
    VRSPlayerView* view = player.OpenPlayerView(1);
    view->SetDispatch(GetParam().dispatch);
    bool handled = !GetParam().handled;
    view->HandleMessage(view->GetWindow(), GetParam().message, 0, 0, handled);
    EXPECT_EQ(handled, GetParam().handled);
}

constexpr auto Saver = VRSPlayerView::Dispatch::SaverOnly;
constexpr auto Player = VRSPlayerView::Dispatch::Everything;

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerViewDispatch,
    testing::Values(DispatchCase{"SaverClose", WM_CLOSE, Saver, false},
                    DispatchCase{"SaverKeyDown", WM_KEYDOWN, Saver, false},
                    DispatchCase{"SaverKeyUp", WM_KEYUP, Saver, false}, DispatchCase{"SaverChar", WM_CHAR, Saver, false},
                    DispatchCase{"SaverMouseMove", WM_MOUSEMOVE, Saver, false},
                    DispatchCase{"SaverLeftDown", WM_LBUTTONDOWN, Saver, false},
                    DispatchCase{"SaverLeftUp", WM_LBUTTONUP, Saver, false},
                    DispatchCase{"SaverLeftDouble", WM_LBUTTONDBLCLK, Saver, false},
                    DispatchCase{"SaverRightDown", WM_RBUTTONDOWN, Saver, false},
                    DispatchCase{"SaverRightUp", WM_RBUTTONUP, Saver, false},
                    DispatchCase{"SaverRightDouble", WM_RBUTTONDBLCLK, Saver, false},
                    DispatchCase{"SaverSetFocus", WM_SETFOCUS, Saver, true},
                    DispatchCase{"SaverPaletteChanged", WM_PALETTECHANGED, Saver, true},
                    DispatchCase{"PlayerClose", WM_CLOSE, Player, true},
                    DispatchCase{"PlayerKeyDown", WM_KEYDOWN, Player, true},
                    DispatchCase{"PlayerLeftDown", WM_LBUTTONDOWN, Player, true},
                    DispatchCase{"SaverHScroll", WM_HSCROLL, Saver, true},
                    DispatchCase{"SaverVScroll", WM_VSCROLL, Saver, true},
                    DispatchCase{"SaverWheel", WM_MOUSEWHEEL, Saver, true},
                    DispatchCase{"SaverTimer", WM_TIMER, Saver, true},
                    DispatchCase{"PlayerHScroll", WM_HSCROLL, Player, true},
                    DispatchCase{"PlayerVScroll", WM_VSCROLL, Player, true},
                    DispatchCase{"PlayerWheel", WM_MOUSEWHEEL, Player, true},
                    DispatchCase{"PlayerTimer", WM_TIMER, Player, true}),
    [](const testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

} // namespace

namespace {

// The main page made larger than the main window's 300 x 200 client area.
VRSPlayerView* ShowLargeMainPage(Scene& scene, int32_t width, int32_t height, uint32_t flags = 0) {
    scene.mainPage->GetProperties()->pageRect.Set(0, 0, width, height);
    return scene.ShowMainPage(flags);
}

WPARAM Request(int32_t request, int32_t thumb = 0) { return MAKEWPARAM(request, thumb); }
WPARAM Wheel(int16_t delta) { return MAKEWPARAM(0, static_cast<uint16_t>(delta)); }

TEST(PlayerViewScrolling, EachBarAndTheWheelMoveThePageTheSurfaceAndTheChildWindows) {
    Scene scene;
    VRSPlayerView* view = ShowLargeMainPage(scene, 600, 500);
    HWND window = view->GetWindow();
    HWND child = nullptr;
    ChildOwner owner;
    ASSERT_TRUE(view->CreateChildWindow(VRSRect(10, 100, 30, 120), child, &owner));
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
        POINT offset;
    } steps[] = {
        {"the vertical thumb dragged", WM_VSCROLL, Request(SB_THUMBTRACK, 50), {0, -50}},
        {"a line right", WM_HSCROLL, Request(SB_LINEDOWN), {-1, -50}},
        {"a wheel notch toward the user", WM_MOUSEWHEEL, Wheel(-120), {-1, -70}},
        {"a sixth of a notch", WM_MOUSEWHEEL, Wheel(-5), {-1, -70}},
        {"a notch away", WM_MOUSEWHEEL, Wheel(120), {-1, -50}},
        {"a line up", WM_VSCROLL, Request(SB_LINEUP), {-1, -49}},
        {"the left end", WM_HSCROLL, Request(SB_TOP), {0, -49}},
        {"the top", WM_VSCROLL, Request(SB_TOP), {0, 0}},
    };
    for (const auto& step : steps) {
        SendMessageA(window, step.message, step.wParam, 0);
        const POINT offset = view->GetPageOffset();
        EXPECT_EQ(offset.x, step.offset.x) << step.name;
        EXPECT_EQ(offset.y, step.offset.y) << step.name;
        EXPECT_EQ(GetScrollPos(window, SB_HORZ), -step.offset.x) << step.name;
        EXPECT_EQ(GetScrollPos(window, SB_VERT), -step.offset.y) << step.name;
        EXPECT_EQ(view->GetOrigin().x, -step.offset.x) << step.name;
        EXPECT_EQ(view->GetOrigin().y, -step.offset.y) << step.name;
        EXPECT_EQ(ClientPosition(child).x, 10 + step.offset.x) << step.name;
        EXPECT_EQ(ClientPosition(child).y, 100 + step.offset.y) << step.name;
    }
}

TEST(PlayerViewScrolling, ACentredPageDoesNotMove) {
    Scene scene;
    VRSPlayerView* view = scene.ShowMainPage();
    const POINT centred = view->GetPageOffset();
    ASSERT_GT(centred.y, 0);
    for (const WPARAM wParam : {Request(SB_BOTTOM), Request(SB_TOP), Request(SB_THUMBTRACK, 10)})
        SendMessageA(view->GetWindow(), WM_VSCROLL, wParam, 0);
    SendMessageA(view->GetWindow(), WM_MOUSEWHEEL, Wheel(-120), 0);
    EXPECT_EQ(view->GetPageOffset().x, centred.x);
    EXPECT_EQ(view->GetPageOffset().y, centred.y);
}

// The surface's origin is the page point at the client's top left, also on
// an axis where the page is centred and has no bar.
TEST(PlayerViewScrolling, TheSurfaceKeepsTheCentringOfTheOtherAxis) {
    Scene scene;
    VRSPlayerView* view = ShowLargeMainPage(scene, 600, 100);
    const int32_t centred = view->GetPageOffset().y;
    ASSERT_GT(centred, 0);
    SendMessageA(view->GetWindow(), WM_HSCROLL, Request(SB_LINEDOWN), 0);
    EXPECT_EQ(view->GetPageOffset().x, -1);
    EXPECT_EQ(view->GetOrigin().x, 1);
    EXPECT_EQ(view->GetOrigin().y, -centred);
}

bool HasScrollBars(HWND window) {
    return (GetWindowLongA(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0;
}

// Edge scrolling asks for a full-screen publication with its flag, shown in
// the publication's window.
TEST(PlayerViewEdgeScrolling, IsTheModeOfTheFullScreenMainWindowWithItsFlag) {
    const struct {
        const char* name;
        bool fullScreen;
        uint32_t flags;
        bool edgeScrolls;
    } cases[] = {
        {"full screen with the flag", true, VRSPublication::EdgeScroll, true},
        {"full screen without it", true, 0, false},
        {"the flag in a window", false, VRSPublication::EdgeScroll, false},
    };
    for (const auto& c : cases) {
        Scene scene;
        scene.publication->GetProperties()->fullScreen = c.fullScreen;
        VRSPlayerView* view = ShowLargeMainPage(scene, 3000, 3000, c.flags);
        EXPECT_EQ(view->IsEdgeScrollMode(), c.edgeScrolls) << c.name;
        EXPECT_EQ(HasScrollBars(view->GetWindow()), !c.edgeScrolls) << c.name;
    }
    Scene scene;
    scene.publication->GetProperties()->fullScreen = true;
    scene.publication->GetProperties()->flags = VRSPublication::EdgeScroll;
    VRSPlayerView* chapterView = scene.player.OpenPlayerView(5);
    chapterView->SetPageInstance(scene.chapterPage);
    EXPECT_FALSE(chapterView->IsEdgeScrollMode()) << "a chapter's own window";
}

// The main window fills the screen; the page is as wide as it and 50 pixels
// taller, so only the vertical axis scrolls.
struct EdgeScene {
    EdgeScene() {
        scene.publication->GetProperties()->fullScreen = true;
        view = ShowLargeMainPage(scene, Screen().x, Screen().y + 50, VRSPublication::EdgeScroll);
    }
    static POINT Screen() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }
    void MoveTo(int32_t x, int32_t y) { view->OnMouseMove(0, MAKELPARAM(x, y)); }

    Scene scene;
    VRSPlayerView* view;
};

TEST(PlayerViewEdgeScrolling, RunsWhileTheMouseRestsInTheZoneAndStopsAtThePagesEdge) {
    EdgeScene edge;
    HWND window = edge.view->GetWindow();
    const POINT screen = EdgeScene::Screen();
    edge.MoveTo(screen.x / 2, screen.y - 10);
    ASSERT_TRUE(edge.view->IsEdgeScrolling());
    EXPECT_EQ(GetCapture(), window);
    const int32_t offsets[] = {-20, -40, -50, -50};
    for (int32_t expected : offsets) {
        SendMessageA(window, WM_TIMER, VRSRunView::EdgeTimerId, 0);
        EXPECT_EQ(edge.view->GetPageOffset().y, expected);
        EXPECT_EQ(edge.view->GetPageOffset().x, 0) << "a page as wide as the screen";
        EXPECT_EQ(edge.view->GetOrigin().y, -expected);
    }
    edge.MoveTo(screen.x - 5, screen.y - 5);
    EXPECT_TRUE(edge.view->IsEdgeScrolling()) << "running, any move in the zone goes on";
    SendMessageA(window, WM_TIMER, VRSRunView::EdgeTimerId + 1, 0);
    edge.MoveTo(screen.x - 5, 5);
    EXPECT_EQ(edge.view->GetPageOffset().y, -50) << "another timer";
    SendMessageA(window, WM_TIMER, VRSRunView::EdgeTimerId, 0);
    EXPECT_EQ(edge.view->GetPageOffset().y, -30) << "up the page, to the top zone";
    edge.MoveTo(screen.x / 2, screen.y / 2);
    EXPECT_FALSE(edge.view->IsEdgeScrolling());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(PlayerViewEdgeScrolling, NeverStartsOnACentredAxisNorOutsideTheWindow) {
    EdgeScene edge;
    const POINT screen = EdgeScene::Screen();
    edge.MoveTo(screen.x / 2, screen.y / 2);
    edge.MoveTo(-5, screen.y / 2);
    EXPECT_FALSE(edge.view->IsEdgeScrolling()) << "left of the window, held by another's capture";
    edge.MoveTo(screen.x / 2, screen.y / 2);
    edge.MoveTo(screen.x - 5, screen.y / 2);
    EXPECT_TRUE(edge.view->IsEdgeScrolling()) << "a page as wide as the screen may start";
    edge.MoveTo(screen.x / 2, screen.y / 2);
    edge.scene.mainPage->GetProperties()->pageRect.Set(0, 0, 100, 80);
    edge.view->LeavePage(edge.scene.mainPage);
    edge.view->SetPageInstance(edge.scene.mainPage);
    edge.MoveTo(screen.x / 2 + 1, screen.y - 5);
    EXPECT_FALSE(edge.view->IsEdgeScrolling()) << "a centred page";
}

TEST(PlayerViewEdgeScrolling, StopsWhenTheViewGoes) {
    EdgeScene edge;
    edge.MoveTo(EdgeScene::Screen().x / 2, EdgeScene::Screen().y - 10);
    ASSERT_EQ(GetCapture(), edge.view->GetWindow());
    edge.scene.player.CloseView(edge.view->GetWindow());
    EXPECT_EQ(GetCapture(), nullptr);
}

// An object that holds the view's capture (a drag) holds the window's mouse
// too, so that a release outside the window still reaches it; edge
// scrolling that stops meanwhile leaves it.
TEST(PlayerViewCapture, AnObjectsCaptureHoldsTheWindowsMouse) {
    EdgeScene edge;
    std::vector<std::string> log;
    TestGraphicalObject* object = TestGraphicalObject::Add(*edge.scene.mainPage, "object", {0, 0, 50, 40}, log);
    const HWND window = edge.view->GetWindow();
    edge.view->SetCaptureObject(object);
    EXPECT_EQ(GetCapture(), window);
    edge.MoveTo(EdgeScene::Screen().x / 2, EdgeScene::Screen().y - 10);
    ASSERT_TRUE(edge.view->IsEdgeScrolling());
    edge.MoveTo(EdgeScene::Screen().x / 2, EdgeScene::Screen().y / 2);
    ASSERT_FALSE(edge.view->IsEdgeScrolling());
    EXPECT_EQ(GetCapture(), window) << "the object still holds it";
    edge.view->ReleaseCaptureObject(object);
    EXPECT_EQ(GetCapture(), nullptr);
}

// The publication's cursor shows after a move; its busy cursor while the
// player is busy.
TEST(PlayerViewCursor, ShowsThePublicationsCursorAndItsBusyCursorWhileBusy) {
    Scene scene;
    VRSPublication::VRSPublicationProperties& record = *scene.publication->GetProperties();
    record.cursor = VRSExternalResourceIdentifier("%7F89", VRSExternalResourceIdentifier::LocationAsIs);
    record.busyCursor = VRSExternalResourceIdentifier("%7F02", VRSExternalResourceIdentifier::LocationAsIs);
    VRSPlayerView* view = scene.ShowMainPage();
    view->OnMouseMove(0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
    scene.player.SetBusy(true);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    scene.player.SetBusy(false);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

VRSRect ClientOf(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return {0, 0, r.right, r.bottom};
}

// A window size, and how a fixed 640 x 480 page then lies in the client
// area: centred, or at the top left with bars.
struct ResizeStep {
    const char* name;
    SIZE window;
    bool bars;
    POINT offset;
};

// In a frameless window of windowSize whose page is smaller than its client,
// the strips along the right and bottom edges, where the bars were, are
// margins painted in the colour.
void ExpectColourWhereBarsWere(HWND window, SIZE windowSize, COLORREF colour, const char* name) {
    UpdateWindow(window);
    const LONG right = windowSize.cx - 2;
    const LONG bottom = windowSize.cy - 2;
    const POINT wereBars[] = {{right, windowSize.cy / 2}, {windowSize.cx / 2, bottom}, {right, bottom}};
    HDC dc = GetDC(window);
    for (const POINT& point : wereBars)
        EXPECT_EQ(GetPixel(dc, point.x, point.y), colour) << name << ": " << point.x << ", " << point.y;
    ReleaseDC(window, dc);
}

// Each scroll bar that comes or goes resizes the client area while the view
// lays the page out; the page is placed for the client the window ends with.
// The strips the bars leave are then the margins' and take the page colour.
TEST(PlayerViewResize, ShrinkingThenGrowingPlacesThePageForTheClientTheBarsLeave) {
    Scene scene;
    const COLORREF colour = RGB(0, 0, 255);
    scene.mainPage->GetProperties()->backgroundColour = colour;
    VRSPlayerView* view = ShowLargeMainPage(scene, 640, 480);
    HWND window = view->GetWindow();
    const ResizeStep steps[] = {
        {"larger than the page", {800, 600}, false, {80, 60}},
        {"smaller", {400, 300}, true, {0, 0}},
        {"the page's size: the client beside the bars is smaller", {640, 480}, true, {0, 0}},
        // Beside both bars (17 pixels) the client is wider than the page but
        // not taller: the horizontal bar goes first, and only the height it
        // leaves lets the vertical one go.
        {"a little larger: one bar goes, then the other", {660, 490}, false, {10, 5}},
        // Both bars again, for a window that leaves both at once.
        {"smaller again", {400, 300}, true, {0, 0}},
        {"larger again", {700, 540}, false, {30, 30}},
    };
    for (const ResizeStep& step : steps) {
        MoveWindow(window, 0, 0, step.window.cx, step.window.cy, TRUE);
        Pump();
        EXPECT_EQ(HasScrollBars(window), step.bars) << step.name;
        EXPECT_EQ(view->GetClientRect(), ClientOf(window)) << step.name;
        EXPECT_EQ(view->GetPageOffset().x, step.offset.x) << step.name;
        EXPECT_EQ(view->GetPageOffset().y, step.offset.y) << step.name;
        if (!step.bars)
            ExpectColourWhereBarsWere(window, step.window, colour, step.name);
    }
}

// The main page shown by an instance that stretches both ways, in a chapter
// that keeps the page's proportions (100 x 80): its height follows its width.
struct ProportionalScene {
    class Stretching : public VRSPageInstance {
    public:
        using VRSPageInstance::VRSPageInstance;
        bool CanStretchHorizontally() const override { return true; }
        bool CanStretchVertically() const override { return true; }
    };

    ProportionalScene() {
        scene.mainPage->GetChapter()->GetProperties()->keepAspectRatio = true;
        view = scene.player.OpenPlayerView(1);
        view->SetPageInstance(&instance);
    }
    ~ProportionalScene() { view->LeavePage(&instance); }

    Scene scene;
    Stretching instance{scene.mainPage};
    VRSPlayerView* view;
};

// At 300 x 230 the page is 300 x 240 and needs the vertical bar, but beside
// the bar it is 283 x 226 and fits: the bar would come and go for ever.
// Whether the window comes from a larger size or a smaller one, the bar
// stays once shown and the page is laid out beside it.
TEST(PlayerViewResize, ABarThatWouldComeAndGoStaysAndThePageFitsBesideIt) {
    const struct {
        const char* name;
        SIZE before;
    } cases[] = {{"from a larger window", {400, 400}}, {"from a smaller window", {300, 200}}};
    for (const auto& c : cases) {
        ProportionalScene proportional;
        VRSPlayerView* view = proportional.view;
        HWND window = view->GetWindow();
        MoveWindow(window, 0, 0, c.before.cx, c.before.cy, TRUE);
        MoveWindow(window, 0, 0, 300, 230, TRUE);
        Pump();
        const int32_t bar = GetSystemMetrics(SM_CXVSCROLL);
        EXPECT_EQ(ClientOf(window), VRSRect(0, 0, 300 - bar, 230)) << c.name;
        EXPECT_EQ(view->GetClientRect(), ClientOf(window)) << c.name;
        const int32_t width = 300 - bar;
        EXPECT_EQ(view->GetPageRect(), VRSRect(0, 0, width, width * 80 / 100)) << c.name;
        const int32_t centred = (230 - width * 80 / 100) / 2;
        EXPECT_EQ(view->GetPageOffset().y, centred) << c.name;
        for (const WPARAM wParam : {Request(SB_LINEDOWN), Request(SB_BOTTOM)})
            SendMessageA(window, WM_VSCROLL, wParam, 0);
        EXPECT_EQ(view->GetPageOffset().y, centred) << c.name << ": the bar moves nothing";
    }
}

// A showing whose own layout moves its window: each time the page is laid
// out, `move` is given the window and the number of layouts so far.
class WindowMovingShowing : public VRSPageInstance {
public:
    using Move = std::function<void(HWND, int32_t)>;
    WindowMovingShowing(VRSPage* page, Move moveWindow) : VRSPageInstance(page), move(std::move(moveWindow)) {}
    void SetRect(const VRSRect& rect) override {
        VRSPageInstance::SetRect(rect);
        ++layouts;
        if (window)
            move(window, layouts);
    }
    Move move;
    HWND window = nullptr;
    int32_t layouts = 0;
};

// Shows the main page through a window-moving showing in a view of its own
// and lays it out again for the client the window has; returns how many
// layouts that took.
int32_t CountLayoutsForTheClient(WindowMovingShowing::Move move) {
    Scene scene;
    WindowMovingShowing instance(scene.mainPage, std::move(move));
    VRSPlayerView* view = scene.player.OpenPlayerView(1);
    view->SetPageInstance(&instance);
    instance.window = view->GetWindow();
    instance.layouts = 0;
    const VRSRect client = ClientOf(instance.window);
    EXPECT_TRUE(view->Layout(client.right, client.bottom, false, true));
    view->LeavePage(&instance);
    return instance.layouts;
}

// Whatever the window tells of while the page is laid out, the layout ends:
// here it is resized to the other of two widths each time and never settles.
TEST(PlayerViewResize, ALayoutEndsInAWindowThatNeverSettles) {
    const int32_t layouts = CountLayoutsForTheClient(
        [](HWND window, int32_t count) { MoveWindow(window, 0, 0, count % 2 ? 320 : 300, 230, FALSE); });
    EXPECT_GT(layouts, 1) << "laid out again for the size the window took";
    EXPECT_LE(layouts, 5);
}

// A window that the layout resizes and then puts back ends at the size just
// laid out, which is the last size it tells of: there is nothing to lay out
// again.
TEST(PlayerViewResize, AWindowPutBackDuringTheLayoutIsLaidOutOnce) {
    const int32_t layouts = CountLayoutsForTheClient([](HWND window, int32_t) {
        const RECT r = WindowRect(window);
        MoveWindow(window, r.left, r.top, r.right - r.left + 20, r.bottom - r.top + 10, FALSE);
        MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    });
    EXPECT_EQ(layouts, 1);
}

} // namespace
