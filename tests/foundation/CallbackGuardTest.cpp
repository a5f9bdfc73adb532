#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>

#include "foundation/VRSCallbackGuard.h"
#include "foundation/VRSException.h"

namespace {

LRESULT CALLBACK ThrowingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return VRSCallbackGuard::Run<LRESULT>(0, [&]() -> LRESULT {
        if (message == WM_APP)
            throw std::runtime_error("thrown inside a window procedure");
        return DefWindowProcA(window, message, wParam, lParam);
    });
}

} // namespace

TEST(VRSCallbackGuard, ExceptionFromAWindowProcedureIsRethrownByTheLoop) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ThrowingProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "GuardTestWindow";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = CreateWindowA("GuardTestWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(SendMessageA(window, WM_APP, 0, 0), 0);  // the neutral result
    EXPECT_TRUE(VRSCallbackGuard::HasPending());
    EXPECT_THROW(VRSCallbackGuard::RethrowPending(), std::runtime_error);
    EXPECT_FALSE(VRSCallbackGuard::HasPending());
    EXPECT_NO_THROW(VRSCallbackGuard::RethrowPending());
    DestroyWindow(window);
}

TEST(VRSCallbackGuard, FirstExceptionWins) {
    VRSCallbackGuard::Run(0, []() -> int { throw 1; });
    VRSCallbackGuard::Run(0, []() -> int { throw 2; });
    try {
        VRSCallbackGuard::RethrowPending();
        FAIL() << "nothing was rethrown";
    } catch (int first) {
        EXPECT_EQ(first, 1);
    }
    EXPECT_EQ(VRSCallbackGuard::Run(7, [] { return 3; }), 3);
}

TEST(VRSCallbackGuard, ADroppedReportedExceptionIsDeleted) {
    static int alive = 0;
    struct Counted : VRSException {
        Counted() { ++alive; }
        ~Counted() override { --alive; }
    };
    VRSCallbackGuard::Run(0, []() -> int { throw 1; });
    VRSCallbackGuard::Run(0, []() -> int { throw static_cast<VRSException*>(new Counted); });
    EXPECT_EQ(alive, 0);
    EXPECT_THROW(VRSCallbackGuard::RethrowPending(), int);
}
