#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app/VRSPlayerApp.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/core/app/RecordingViewFactory.h"
#include "tests/support/PublicationReading.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestPlayer.h"

namespace {

// One chapter of one page, in a window of the given style.
std::vector<uint8_t> OnePageInAStyledWindow() {
    PublicationRoot root;
    root.fields.windowStyle = 0x00C80000;
    return OnePagePublication(root);
}

// Whether the run reached its main loop: a thread timer that only a loop
// dispatches notes it and ends the loop.
bool loopRan = false;
void CALLBACK EndTheLoop(HWND, UINT, UINT_PTR, DWORD) {
    loopRan = true;
    PostQuitMessage(0);
}

bool RunReachesTheLoop(RecordingViewFactory* factory) {
    RegisterPlayerClasses();
    const TempFile file(OnePageInAStyledWindow());
    loopRan = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, EndTheLoop);
    {
        VRSPlayerApp app(GetModuleHandleA(nullptr));
        if (factory)
            app.SetViewFactory(*factory);
        app.Run(file.Path().c_str(), nullptr);
    }
    KillTimer(nullptr, timer);
    return loopRan;
}

TEST(PlayerAppStart, TheStartPageOpensTheMainViewInThePublicationsWindow) {
    RecordingViewFactory factory;
    EXPECT_TRUE(RunReachesTheLoop(&factory));
    ASSERT_EQ(factory.requests.size(), 1u);
    EXPECT_EQ(factory.requests[0].instance, 1);
    EXPECT_EQ(factory.requests[0].parent, nullptr);
    EXPECT_EQ(factory.requests[0].style, factory.requests[0].publicationStyle);
    EXPECT_EQ(factory.requests[0].style, 0x00C80000u);
    const std::vector<std::string> shown(factory.log.begin(), factory.log.begin() + std::min<size_t>(2, factory.log.size()));
    EXPECT_EQ(shown, (std::vector<std::string>{"set 0.4.1 0.3.1", "show 0.3.1"})) << "the start page is shown in it";
}

// A publication named relative to the current folder keeps its folder when
// the current folder changes later (stored information changes it).
TEST(PlayerAppStart, ARelativePublicationPathIsTakenAsAFullOne) {
    RegisterPlayerClasses();
    const TempFile file(OnePageInAStyledWindow());
    const std::string path = file.Path();
    const size_t separator = path.find_last_of("\\/");
    char saved[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryA(path.substr(0, separator + 1).c_str()));
    RecordingViewFactory factory;
    VRSPlayerApp app(GetModuleHandleA(nullptr));
    app.SetViewFactory(factory);
    const bool running = app.BeginRun(path.substr(separator + 1).c_str(), nullptr);
    SetCurrentDirectoryA(saved);
    EXPECT_TRUE(running);
    EXPECT_STREQ(app.GetFileManager()->GetPublicationFolder().CStr(), path.substr(0, separator + 1).c_str());
    app.ShutDown();
}

// Nothing could end a loop without a window: the run ends as when no page
// is found.
TEST(PlayerAppStart, WithoutAViewAfterTheStartPageTheRunEnds) {
    RecordingViewFactory refusing;
    refusing.makes = false;
    EXPECT_FALSE(RunReachesTheLoop(&refusing));
    EXPECT_EQ(refusing.requests.size(), 1u);
    EXPECT_FALSE(RunReachesTheLoop(nullptr)) << "no factory makes no view";
}

} // namespace
