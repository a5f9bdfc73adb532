#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "foundation/KTDialog.h"
#include "tests/support/DialogAnswerer.h"

namespace {

constexpr int32_t TestTemplate = 9001;
constexpr const char* TestCaption = "Dialog Under Test";

// A dialog of the test template that counts its handlers' calls, answers
// OK as told and notes where it was placed.
class TestDialog : public KTDialog {
public:
    explicit TestDialog(int32_t templateId = TestTemplate)
        : KTDialog(GetModuleHandleA(nullptr), templateId, nullptr) {}

    bool OnInitDialog() override {
        RECT bounds;
        GetWindowRect(GetWindow(), &bounds);
        placed = {bounds.left, bounds.top};
        size = {bounds.right - bounds.left, bounds.bottom - bounds.top};
        topmost = (GetWindowLongA(GetWindow(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        return true;
    }
    bool OnOK() override {
        ++okCalls;
        if (okThrows)
            throw std::runtime_error("a failing OK handler");
        return okEnds;
    }
    bool OnCancel() override {
        ++cancelCalls;
        return true;
    }
    bool OnCommand(uintptr_t wParam, intptr_t lParam) override {
        commands.push_back(LOWORD(wParam));
        return true;
    }

    bool okEnds = true;
    bool okThrows = false;
    int okCalls = 0;
    int cancelCalls = 0;
    std::vector<int> commands;
    Origin placed{};
    SIZE size{};
    bool topmost = false;
};

using DialogAnswerers = std::vector<DialogAnswerer::Answer>;

} // namespace

TEST(KTDialog, CentredOriginIsHalfTheScreenLessHalfTheDialog) {
    struct Case {
        int32_t screenWidth, screenHeight, width, height, x, y;
    };
    const Case cases[] = {
        {1024, 768, 300, 200, 362, 284},
        {640, 480, 640, 480, 0, 0},
        {800, 600, 301, 201, 250, 200},   // halves taken apart, each rounded down
        {640, 480, 800, 600, -80, -60},   // larger than the screen: off it on every side
    };
    for (const Case& c : cases) {
        const KTDialog::Origin origin = KTDialog::CentredOrigin(c.screenWidth, c.screenHeight, c.width, c.height);
        EXPECT_EQ(origin.x, c.x) << c.width << " x " << c.height << " on " << c.screenWidth;
        EXPECT_EQ(origin.y, c.y) << c.width << " x " << c.height << " on " << c.screenHeight;
    }
}

TEST(KTDialog, ModalDialogIsCentredOnTheScreenAndTopmost) {
    TestDialog dialog;
    DialogAnswerer answerer(TestCaption, DialogAnswerers{DialogAnswerer::Press(IDOK)});
    ASSERT_EQ(dialog.DoModal(), KTDialog::EndedWithOK);
    const KTDialog::Origin expected = KTDialog::CentredOrigin(
        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), dialog.size.cx, dialog.size.cy);
    EXPECT_EQ(dialog.placed.x, expected.x);
    EXPECT_EQ(dialog.placed.y, expected.y);
    EXPECT_TRUE(dialog.topmost);
}

TEST(KTDialog, OkAndCancelEndTheDialogWithTheirCodes) {
    for (const int command : {IDOK, IDCANCEL}) {
        TestDialog dialog;
        DialogAnswerer answerer(TestCaption, DialogAnswerers{DialogAnswerer::Press(command)});
        EXPECT_EQ(dialog.DoModal(), command == IDOK ? KTDialog::EndedWithOK : KTDialog::EndedWithCancel);
        EXPECT_EQ(dialog.okCalls, command == IDOK ? 1 : 0);
        EXPECT_EQ(dialog.cancelCalls, command == IDCANCEL ? 1 : 0);
    }
}

// The Cancel that follows reaches the dialog only while it is still open.
TEST(KTDialog, OkHandlerThatAnswersFalseOrThrowsLeavesTheDialogOpen) {
    for (const bool throws : {false, true}) {
        TestDialog dialog;
        dialog.okEnds = false;
        dialog.okThrows = throws;
        DialogAnswerer answerer(TestCaption, DialogAnswerers{[](HWND window) {
                                    DialogAnswerer::Press(IDOK)(window);
                                    DialogAnswerer::Press(IDCANCEL)(window);
                                }});
        EXPECT_EQ(dialog.DoModal(), KTDialog::EndedWithCancel) << "throws: " << throws;
        EXPECT_EQ(dialog.okCalls, 1);
        EXPECT_EQ(dialog.cancelCalls, 1);
    }
}

TEST(KTDialog, OtherCommandsGoToOnCommand) {
    TestDialog dialog;
    DialogAnswerer answerer(TestCaption, DialogAnswerers{[](HWND window) {
                                DialogAnswerer::Press(77)(window);
                                DialogAnswerer::Press(IDCANCEL)(window);
                            }});
    EXPECT_EQ(dialog.DoModal(), KTDialog::EndedWithCancel);
    // The text box's notifications come as commands too.
    EXPECT_NE(std::find(dialog.commands.begin(), dialog.commands.end(), 77), dialog.commands.end());
}

TEST(KTDialog, MissingTemplateFailsTheModalRun) {
    TestDialog dialog(TestTemplate + 100);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.GetWindow(), nullptr);
}

// The window of a modal run is gone once DoModal returns; a handle kept
// after that may name another window by the time the dialog is deleted.
TEST(KTDialog, DialogForgetsItsWindowWhenTheModalRunEnds) {
    TestDialog dialog;
    DialogAnswerer answerer(TestCaption, DialogAnswerers{DialogAnswerer::Press(IDOK)});
    ASSERT_EQ(dialog.DoModal(), KTDialog::EndedWithOK);
    EXPECT_EQ(dialog.GetWindow(), nullptr);
}

TEST(KTDialog, ModelessDialogIsDestroyedWithTheObject) {
    HWND window;
    {
        TestDialog dialog;
        window = dialog.Create();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(dialog.GetWindow(), window);
    }
    EXPECT_FALSE(IsWindow(window));
}

TEST(KTDialog, ModelessDialogDestroyedByOthersIsForgotten) {
    TestDialog dialog;
    HWND window = dialog.Create();
    ASSERT_NE(window, nullptr);
    DestroyWindow(window);
    EXPECT_EQ(dialog.GetWindow(), nullptr);
}
