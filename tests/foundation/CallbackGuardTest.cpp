#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <thread>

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

// A window of the current thread whose procedure throws on WM_APP; null when
// it cannot be made.
HWND CreateThrowingWindow() {
    static const ATOM windowClass = [] {
        WNDCLASSA description = {};
        description.lpfnWndProc = ThrowingProcedure;
        description.hInstance = GetModuleHandleA(nullptr);
        description.lpszClassName = "GuardTestWindow";
        return RegisterClassA(&description);
    }();
    if (!windowClass)
        return nullptr;
    return CreateWindowA("GuardTestWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

} // namespace

TEST(VRSCallbackGuard, ExceptionFromAWindowProcedureIsRethrownByTheLoop) {
    HWND window = CreateThrowingWindow();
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

TEST(VRSCallbackGuard, ADroppedExceptionThrownByPointerIsDeleted) {
    static int alive = 0;
    struct CountedReport : VRSException {
        CountedReport() { ++alive; }
        ~CountedReport() override { --alive; }
    };
    struct CountedAssertion : VRSAssertException {
        CountedAssertion() { ++alive; }
        ~CountedAssertion() override { --alive; }
    };
    const struct {
        const char* kind;
        void (*throwIt)();
    } cases[] = {
        {"reported", [] { throw static_cast<VRSException*>(new CountedReport); }},
        {"assertion", [] { throw static_cast<VRSAssertException*>(new CountedAssertion); }},
    };
    for (const auto& c : cases) {
        VRSCallbackGuard::Run(0, []() -> int { throw 1; });
        VRSCallbackGuard::Run(0, [&]() -> int {
            c.throwIt();
            return 0;
        });
        EXPECT_EQ(alive, 0) << c.kind;
        EXPECT_THROW(VRSCallbackGuard::RethrowPending(), int) << c.kind;
    }
}

// GetMessage runs the procedure of a message sent from another thread before
// it returns; what that procedure kept reaches the loop from NextMessage,
// also when the message that GetMessage then returns ends the loop.
TEST(VRSCallbackGuard, NextMessageRethrowsWhatGetMessageDispatched) {
    HWND window = CreateThrowingWindow();
    ASSERT_NE(window, nullptr);

    const struct {
        const char* name;
        UINT after; // posted once the throwing message has been handled
        bool more;  // what NextMessage answers for it when nothing was kept
    } cases[] = {
        {"WM_QUIT", WM_QUIT, false},
        {"WM_NULL", WM_NULL, true},
    };
    for (const auto& c : cases) {
        const DWORD loopThread = GetCurrentThreadId();
        std::thread sender([&] {
            SendMessageA(window, WM_APP, 0, 0);
            PostThreadMessageA(loopThread, c.after, 0, 0);
        });
        MSG message;
        EXPECT_THROW(VRSCallbackGuard::NextMessage(message), std::runtime_error) << c.name;
        sender.join();
        EXPECT_FALSE(VRSCallbackGuard::HasPending()) << c.name;

        // Nothing kept: the message itself decides.
        PostThreadMessageA(loopThread, c.after, 0, 0);
        EXPECT_EQ(VRSCallbackGuard::NextMessage(message), c.more) << c.name;
        EXPECT_EQ(message.message, c.after) << c.name;
    }
    DestroyWindow(window);
}
