/*
 * Exercises VRSWavePlayer alone, over a test device and a test source that can each be told to
 * fail. Open borrows bytes from the source and prepares buffers, Start writes them, and each
 * completion message that comes to the player's window makes it refill a buffer or end the play.
 * The tests step the device with PlayNext and pump messages in between, then check the bytes
 * played, the notices sent and that loans, buffers and devices were given back. The last tests
 * cover a player that has no window.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/app/VRSUpdateController.h"
#include "core/behaviour/VRSActionCodes.h"
#include "foundation/VRSCallbackGuard.h"
#include "foundation/VRSException.h"
#include "presentation/sound/VRSChannelNotices.h"
#include "presentation/sound/VRSWavePlayer.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestWaveDevice.h"
#include "tests/support/TestWaveSource.h"

namespace {

struct RecordedNotices : VRSChannelNotices {
    void NotifyChannel(int32_t notice) override { got.push_back(notice); }
    std::vector<int32_t> got;
};

// Dispatches whatever is waiting for any window of this thread, the player's completions among
// them.
void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

// Takes the bytes from `from` up to but not including `to`; `to` may not exceed the size.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + to);
}

// A wave player over the test device and a 1000-byte source (one second)
// of 4 buffers of 100 bytes.
struct WavePlayerTest : testing::Test {
    // Plays every buffer written, serving each completion as it comes.
    void PlayOut() {
        // Pumping after each buffer lets the player refill before the next one is asked for. The
        // limit ends the loop even if a play never runs out.
        for (int i = 0; i < 10000 && device.PlayNext(); ++i)
            PumpMessages();
    }
    bool QueuedCompletion() {
        MSG message;
        // Looks without removing, so asking does not change what the player will find in the
        // queue.
        return PeekMessageA(&message, player.GetWindow(), MM_WOM_DONE, MM_WOM_DONE, PM_NOREMOVE);
    }

    TestClock clock{1000};
    TestPlayer app;
    TestWaveDevice device;
    // Declared before the player, which is given a reference to it.
    RecordedNotices notices;
    VRSWavePlayer player{notices};
    TestWaveSource source{CountingBytes(1000)};
};

} // namespace

TEST_F(WavePlayerTest, ARangeThatEndsBeforeItStartsOrStartsPastTheDataDoesNotOpen) {
    // Needs no data to refuse: 500 lies before 1000 whatever the source's length.
    EXPECT_FALSE(player.Open(&source, 0, 1000, 500));
    EXPECT_EQ(source.opens, 0) << "refused before the source opens";
    // The length is known once the source is open, so 1500 against 1000 bytes is found out after
    // the open, and the source has to be closed again.
    EXPECT_FALSE(player.Open(&source, 0, 1500, VRSWavePlayer::ToTheEnd));
    EXPECT_EQ(source.opens, 1);
    EXPECT_FALSE(source.isOpen) << "the source is closed again";
    EXPECT_FALSE(player.IsOpen());
}

// The device failing after the source opened leaves the source closed too.
TEST_F(WavePlayerTest, ADeviceThatDoesNotOpenLeavesTheSourceClosed) {
    device.failsOpen = true;
    EXPECT_FALSE(player.Open(&source, 0, 0, VRSWavePlayer::ToTheEnd));
    EXPECT_EQ(source.opens, 1);
    EXPECT_FALSE(source.isOpen);
    // The other way round: when the source is what fails, the device may not be left open.
    source.failsOpen = true;
    device.failsOpen = false;
    EXPECT_FALSE(player.Open(&source, 0, 0, VRSWavePlayer::ToTheEnd));
    EXPECT_FALSE(device.isOpen);
}

TEST_F(WavePlayerTest, TwoLoopsPlayTheRangeThreeTimesThenStopByThemselves) {
    // 250 bytes do not fill whole buffers of 100, so the loop has to turn back to byte 200 at the
    // range's end and not at a buffer's end. Three plays make 750 bytes.
    ASSERT_TRUE(player.Open(&source, 2, 200, 450));
    player.Start();
    EXPECT_EQ(notices.got, std::vector<int32_t>{VRSActionCode::WaveStarted});
    PlayOut();
    const std::vector<uint8_t> range = Slice(source.bytes, 200, 450);
    std::vector<uint8_t> thrice;
    for (int i = 0; i < 3; ++i)
        thrice.insert(thrice.end(), range.begin(), range.end());
    EXPECT_EQ(device.played, thrice);
    EXPECT_EQ(notices.got, (std::vector<int32_t>{VRSActionCode::WaveStarted, VRSActionCode::WaveEnded}));
    // HasFinished tells a play that ran to its end from one that was stopped, though both send
    // WaveEnded.
    EXPECT_TRUE(player.HasFinished());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(device.isOpen);
    EXPECT_EQ(source.loaned, 0) << "every loan given back";
    EXPECT_EQ(device.prepared, 0);
}

// A source may lend fewer bytes than asked for: the next buffer starts where
// the loan ended, so nothing is skipped.
TEST_F(WavePlayerTest, ShortLoansPlayEveryByteInOrder) {
    // Less than a third of a buffer per loan. Advancing by the 100 bytes asked for would skip 70
    // each time.
    source.lendsAtMost = 30;
    ASSERT_TRUE(player.Open(&source, 0, 0, VRSWavePlayer::ToTheEnd));
    player.Start();
    PlayOut();
    EXPECT_EQ(device.played, source.bytes);
    EXPECT_TRUE(player.HasFinished());
}

TEST_F(WavePlayerTest, ASourceThatStopsLendingEndsThePlayAfterWhatItLent) {
    // Six loans of 100 bytes succeed, so bytes 0 to 599 are heard and the play then ends instead
    // of waiting for more.
    source.loansBeforeFailure = 6;
    ASSERT_TRUE(player.Open(&source, 0, 0, VRSWavePlayer::ToTheEnd));
    player.Start();
    PlayOut();
    EXPECT_EQ(device.played, Slice(source.bytes, 0, 600));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(source.loaned, 0);
}

TEST_F(WavePlayerTest, StoppingDropsTheCompletionsStillQueued) {
    ASSERT_TRUE(player.Open(&source, 0, 0, VRSWavePlayer::ToTheEnd));
    player.Start();
    // Leaves one completion in the queue undispatched; the reset inside Stop hands back the
    // remaining buffers with completions of their own. Any left behind could later be taken for
    // buffers of the next play.
    ASSERT_TRUE(device.PlayNext());
    ASSERT_TRUE(QueuedCompletion());
    player.Stop();
    EXPECT_FALSE(QueuedCompletion()) << "neither the one played nor those of the reset";
    EXPECT_EQ(notices.got.back(), VRSActionCode::WaveEnded);
    EXPECT_FALSE(player.HasFinished()) << "stopped, not finished";
    EXPECT_EQ(source.loaned, 0);
    EXPECT_FALSE(device.isOpen);
}

TEST_F(WavePlayerTest, TheUpdateRefillsWhenACompletionIsLate) {
    ASSERT_TRUE(player.Open(&source, 0, 0, VRSWavePlayer::ToTheEnd));
    player.Start();
    ASSERT_TRUE(device.PlayNext());
    const size_t written = device.queued.size();
    uint32_t due = VRSUpdateController::NotDue;
    // No message was pumped, so the player has to notice by itself that a buffer came back, and
    // write it again.
    player.OnUpdate(due);
    EXPECT_EQ(device.queued.size(), written + 1) << "the buffer played is written again";
    EXPECT_EQ(due, clock.Now() + 100) << "one buffer of 100 bytes at 1000 bytes a second";
    player.Close();
    // `due` still holds the time from the call before, so the closed player has to set it to
    // NotDue, not just leave it.
    player.OnUpdate(due);
    EXPECT_EQ(due, VRSUpdateController::NotDue);
}

TEST_F(WavePlayerTest, ClosingAnUnstartedPlayLetsGoOfTheDeviceAndTheLoans) {
    ASSERT_TRUE(player.Open(&source, 0, 0, VRSWavePlayer::ToTheEnd));
    // Open already borrows the first buffers' bytes before anything is played, so Close has loans
    // to return even without a Start.
    EXPECT_GT(source.loaned, 0);
    player.Close();
    EXPECT_EQ(source.loaned, 0);
    EXPECT_EQ(device.prepared, 0);
    EXPECT_FALSE(device.isOpen);
    EXPECT_FALSE(source.isOpen);
    EXPECT_TRUE(notices.got.empty()) << "it never started";
}

TEST_F(WavePlayerTest, ThePositionComesInEachTimeFormatTheDriverAnswers) {
    struct Case {
        UINT type;
        DWORD value;
        int32_t ms;
    };
    // At 1000 samples and 1000 bytes a second, 500 samples are 500 ms and 750 bytes are 750 ms. A
    // format the player cannot convert gives 0.
    const Case cases[] = {{TIME_MS, 250, 250}, {TIME_SAMPLES, 500, 500}, {TIME_BYTES, 750, 750}, {TIME_SMPTE, 9, 0}};
    EXPECT_EQ(player.GetPosition(), 0) << "not open";
    ASSERT_TRUE(player.Open(&source, 0, 0, VRSWavePlayer::ToTheEnd));
    EXPECT_EQ(player.GetPosition(), 0) << "not playing";
    player.Start();
    for (const Case& c : cases) {
        device.position.wType = c.type;
        // The members of MMTIME's union share their storage, so setting ms also sets the sample or
        // byte count for the other types.
        device.position.u.ms = c.value;
        EXPECT_EQ(player.GetPosition(), c.ms) << "type " << c.type;
    }
}

TEST_F(WavePlayerTest, DeviceFailuresRaiseTheirWaveErrors) {
    // Runs the call and answers the code of the wave error it raised, or 0 if none. These
    // exceptions are thrown as pointers, so whoever catches one deletes it.
    const auto code = [](auto&& act) {
        try {
            act();
        } catch (VRSWaveErrorException* error) {
            const int32_t value = error->GetErrorCode();
            delete error;
            return value;
        }
        return 0;
    };
    device.failsPrepare = true;
    // Buffers are prepared while opening, so the failure surfaces in Open and not in Start.
    EXPECT_EQ(code([&] { player.Open(&source, 0, 0, VRSWavePlayer::ToTheEnd); }), 2);
    device.failsPrepare = false;
    // The raised error left the play half open; closing it gives the next case a fresh start.
    player.Close();
    ASSERT_TRUE(player.Open(&source, 0, 0, VRSWavePlayer::ToTheEnd));
    device.failsWrite = true;
    EXPECT_EQ(code([&] { player.Start(); }), 1);
    device.failsWrite = false;
    player.Close();
    ASSERT_TRUE(player.Open(&source, 0, 0, VRSWavePlayer::ToTheEnd));
    player.Start();
    device.failsReset = true;
    EXPECT_EQ(code([&] { player.Stop(); }), 4);
    // Lets the player's own teardown at the end of the test meet a device that resets again.
    device.failsReset = false;
}

// The completion's service runs in the window procedure: its wave error is
// kept for the message loop instead of crossing the system's frames.
TEST_F(WavePlayerTest, AWaveErrorInTheWindowReachesTheMessageLoop) {
    ASSERT_TRUE(player.Open(&source, 0, 0, VRSWavePlayer::ToTheEnd));
    player.Start();
    // The first buffers are prepared by now, so the failure strikes at the refill that the
    // completion asks for.
    device.failsPrepare = true;
    ASSERT_TRUE(device.PlayNext());
    PumpMessages();
    ASSERT_TRUE(VRSCallbackGuard::HasPending());
    try {
        // Throws the kept error from here, outside the window procedure; coming back normally
        // would mean that it was lost.
        VRSCallbackGuard::RethrowPending();
        ADD_FAILURE() << "nothing rethrown";
    } catch (VRSWaveErrorException* error) {
        EXPECT_EQ(error->GetErrorCode(), 2);
        delete error;
    }
    device.failsPrepare = false;
}

// Without a wave output device there is no window to hear the device, and
// no play opens.
TEST(WavePlayerWindow, WithoutADeviceThereIsNoWindowAndNoPlay) {
    TestPlayer app;
    app.errors.clear(); // a later test player's timer finds its class taken
    TestWaveDevice device(0);
    RecordedNotices notices;
    VRSWavePlayer player(notices);
    TestWaveSource source(CountingBytes(100));
    EXPECT_EQ(player.GetWindow(), nullptr);
    EXPECT_FALSE(player.Open(&source, 0, 0, VRSWavePlayer::ToTheEnd));
    EXPECT_FALSE(source.isOpen);
    // Having no device is an ordinary state and not reported as an error.
    EXPECT_EQ(app.errors, std::vector<int32_t>{});
}

namespace {

LRESULT CALLBACK RefuseCreation(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answering FALSE to WM_NCCREATE makes the window's creation fail and return null; other
    // messages get the default treatment.
    return message == WM_NCCREATE ? FALSE : DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

// A "VRSWAVE" class whose windows refuse to be made stands in for a window
// the system will not make: the player reports error 2 and has no window.
TEST(WavePlayerWindow, AWindowThatCannotBeMadeIsReportedAsError2) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    // An earlier player may have left the class registered, and a name can be registered just once
    // per module, so it is freed first. The result is not checked, as there may be nothing to
    // remove.
    UnregisterClassA(VRSWavePlayer::WindowClass, module);
    WNDCLASSA refusing{};
    refusing.lpfnWndProc = RefuseCreation;
    refusing.hInstance = module;
    refusing.lpszClassName = VRSWavePlayer::WindowClass;
    ASSERT_NE(RegisterClassA(&refusing), 0);
    {
        TestPlayer app;
        app.errors.clear(); // a later test player's timer finds its class taken
        TestWaveDevice device;
        RecordedNotices notices;
        VRSWavePlayer player(notices);
        EXPECT_EQ(player.GetWindow(), nullptr);
        EXPECT_EQ(app.errors, std::vector<int32_t>{2});
    }
    // Frees the name again, so that later players register their own class and not find the
    // refusing one.
    EXPECT_TRUE(UnregisterClassA(VRSWavePlayer::WindowClass, module));
}
