/*
 * Checks how a video object opens, plays, seeks, repeats, draws and closes, once over a decoder of
 * numbered frames and once over a logging double of MCI. TestVideo swaps the decoder in through
 * OpenDecoder, so the playback logic of VRSPlayerVideo itself runs. The fixtures put the video on
 * page 1, fill in its record, show the page and move time by hand: Step advances the clock and
 * calls OnUpdate, while MciVideo delivers the double's notices. Settings go in before the page is
 * shown or the video reopened, because a decoder copies its setup when it is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/VRSUpdateController.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSVideoObjectAction.h"
#include "core/tree/VRSObjectFlags.h"
#include "graphics/VRSDib.h"
#include "graphics/VRSPalette.h"
#include "media/KTVideoStream.h"
#include "objects/motion/VRSPlayerVideo.h"
#include "tests/objects/resources/ResourceObjectTestBase.h"
#include "tests/support/TestMci.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestWaveSource.h"

namespace {

using Props = VRSVideo::VRSVideoProperties;
// Step starts its due time from this value, so a video that asks for no further update leaves it
// unchanged.
constexpr uint32_t NotDue = VRSUpdateController::NotDue;

// What a test's decoder is to be: a count (-1: none), the time of a frame,
// each frame's own time (NoFrameTime: none), and the first frame that
// cannot be had (-1: all can).
struct DecoderSetup {
    // With these defaults a frame lasts 100 ms, so a position of 3000 ms is frame 30 and the last
    // frame is 99.
    int32_t count = 100;
    int32_t micros = 100000;
    int32_t frameTime = KTVideoStream::NoFrameTime;
    int32_t failsFrom = -1;
    bool withTrack = false;
    // 8-bit frames with these 256 colours instead of 24-bit ones.
    std::vector<RGBQUAD> colourTable;
};

// Frames of 4 x 2 pixels at 24 bits (or 8), each filled with its number; it
// marks `alive` for as long as it exists.
class FakeDecoder : public KTVideoStream {
public:
    // The setup is copied: a later change to TestVideo::setup reaches the next decoder, not this
    // one. A test that wants to change a running decoder writes to fake->setup.
    FakeDecoder(const DecoderSetup& setup, bool& alive) : setup(setup), alive(alive) {
        alive = true;
        const bool paletted = !setup.colourTable.empty();
        // With the count of used colours left at 0, an 8-bit header stands for all 256. A row is
        // 12 bytes at 24 bits and 4 bytes at 8, both multiples of four, so no row needs padding.
        format.header = {sizeof(BITMAPINFOHEADER), 4, 2, 1, WORD(paletted ? 8 : 24), BI_RGB, 0, 0, 0, 0, 0};
        // The cap keeps a longer table from running past format.colours; a shorter one leaves the
        // other entries black, as format starts zeroed.
        std::copy_n(setup.colourTable.begin(), std::min<size_t>(setup.colourTable.size(), 256), format.colours);
        dib.Create(&format.header);
    }
    ~FakeDecoder() override { alive = false; }

    void Close() override {}
    bool HasVideo() const override { return true; }
    bool HasAudio() const override { return setup.withTrack; }
    void GetTiming(int32_t& count, int32_t& micros) const override {
        count = setup.count;
        micros = setup.micros;
    }
    // The cast relies on format having the layout of a BITMAPINFO: the header first, the colours
    // right behind it.
    const BITMAPINFO* GetFormat() const override { return reinterpret_cast<const BITMAPINFO*>(&format); }
    // With a count of -1 only failsFrom limits the index from above. A refused index leaves the
    // time, the pixels and the decoded list as they were.
    bool GetFrame(int32_t index, int32_t& milliseconds) override {
        if (index < 0 || (setup.count > 0 && index >= setup.count) ||
            (setup.failsFrom >= 0 && index >= setup.failsFrom))
            return false;
        milliseconds = setup.frameTime;
        // The fill value is the index cut to a byte, so frame 510 is filled with 254.
        std::fill(dib.GetBits(), dib.GetBits() + dib.GetImageSize(), uint8_t(index));
        decoded.push_back(index);
        return true;
    }
    const VRSDib* GetDIB() const override { return &dib; }

    DecoderSetup setup;
    // The frames handed out, in the order they were asked for; tests read it to see that a frame
    // was really fetched and not just counted.
    std::vector<int32_t> decoded;

private:
    // Refers to a flag outside the decoder, so it can still be read once the decoder is gone.
    bool& alive;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } format{};
    VRSDib dib;
};

// A sound track that notes whether the decoder it reads was still there
// when it went.
class FakeTrack : public TestWaveSource {
public:
    FakeTrack(const bool& decoderAlive, bool& outlivedDecoder)
        : TestWaveSource(std::vector<uint8_t>(1000)), decoderAlive(decoderAlive), outlivedDecoder(outlivedDecoder) {}
    // The flag is sampled at the moment of destruction: still true means the track went first,
    // already false means the decoder did.
    ~FakeTrack() override { outlivedDecoder = !decoderAlive; }

private:
    const bool& decoderAlive;
    bool& outlivedDecoder;
};

// A video whose decoder is the fake one, whatever the resource's type.
class TestVideo : public VRSPlayerVideo {
public:
    TestVideo() : VRSPlayerVideo(MakeClassCode(1, 5), 9) {}

    DecoderSetup setup;
    // Borrowed: AdoptDecoder takes the decoder over, and each OpenDecoder call replaces this
    // pointer. It dangles once the video has closed; decoderAlive is what can be read then.
    FakeDecoder* fake = nullptr;
    bool decoderAlive = false;
    bool trackOutlivedDecoder = false;
    int32_t opens = 0;

protected:
    bool OpenDecoder(int32_t, VRSResourceObject*) override {
        ++opens;
        auto decoder = std::make_unique<FakeDecoder>(setup, decoderAlive);
        // Taken before the move below, which leaves the unique_ptr empty.
        fake = decoder.get();
        std::unique_ptr<VRSWaveSource> track;
        if (setup.withTrack)
            track = std::make_unique<FakeTrack>(decoderAlive, trackOutlivedDecoder);
        // ColourKey is read from the record at the moment of opening; changing the flag afterwards
        // does not alter what was passed here.
        AdoptDecoder(std::move(decoder), std::move(track), nullptr,
                     (GetVideoProperties().videoFlags & Props::ColourKey) != 0);
        return true;
    }
};

// A video on page {0,4,1} with a stored resource child, shown in view
// {0,3,1} on the test clock, with the logging sound manager.
class Video : public ResourceObjectTestBase {
protected:
    Video() {
        // The members below are initialised before this body runs, so sound and video already
        // exist. The page holds the video from here on, and the fixture does not delete it.
        player.soundManager = &sound;
        video->InsertAfter(MakeStoredResource(1, VRSResourceManager::PictureFile, 1), nullptr);
        Page(1).InsertAfter(video, nullptr);
    }

    // The page shown with the video's record and decoder as given.
    void Start(uint16_t flags = 0, int16_t repeat = 0, const DecoderSetup& setup = {}) {
        // The record and the setup are filled in before Show, since showing the page may open the
        // video at once.
        video->GetVideoProperties().videoFlags = flags;
        video->GetVideoProperties().repeat = repeat;
        video->setup = setup;
        Show(1);
    }
    // Opened again over a decoder of that frame count.
    void Reopen(int32_t count) {
        // Starts from the defaults, so whatever a test had set besides the count goes back to 100
        // ms a frame, no track and 24 bits.
        DecoderSetup setup;
        setup.count = count;
        video->setup = setup;
        video->Open();
    }
    // The clock moves on, then the update runs; its next due time.
    uint32_t Step(uint32_t ms) {
        // OnUpdate is called directly and once, so one Step is one pass however many frames' time
        // it covers.
        clock.Advance(ms);
        uint32_t due = NotDue;
        video->OnUpdate(due);
        return due;
    }
    // Steps of `ms` until the video stops (at most `limit` steps); the
    // number of times it came back to its first frame, the first play
    // counted.
    int32_t PlaysUntilStopped(uint32_t ms, int32_t limit) {
        // A new play is recognised by the frame number falling, as from 4 back to 0. A range of a
        // single frame would therefore count as one play however often it repeats.
        int32_t plays = 1;
        int32_t before = video->GetCurrentFrame();
        // The limit is what ends the loop for a video that repeats without end.
        for (int32_t i = 0; i < limit && video->IsPlaying(); ++i) {
            Step(ms);
            if (video->GetCurrentFrame() < before)
                ++plays;
            before = video->GetCurrentFrame();
        }
        return plays;
    }
    bool Logged(const std::string& line) const {
        return std::find(player.log.begin(), player.log.end(), line) != player.log.end();
    }

    TestSoundManager sound{player.log};
    TestVideo* video = new TestVideo;
};

} // namespace

// 10 frames a second, frames 0 to 99; a play from -1 starts at the frame shown.
TEST_F(Video, APlayTakesItsRangeInFramesFromTheCurrentOneWhenNotGiven) {
    // At 100 ms a frame, 2000 and 5000 become frames 20 and 50. In the second case the play starts
    // at frame 30, where the seek left it, while GetFromPos is 0: the start of the range and the
    // first frame shown are separate values. Just -1 means "not given"; -50 is 4294967246 as an
    // unsigned number and is held to frame 99.
    const struct {
        int32_t seekTo;
        int32_t from;
        int32_t to;
        int32_t count;
        int32_t fromPos;
        int32_t toPos;
        int32_t current;
    } cases[] = {
        {0, -1, -1, 100, 0, 99, 0},
        {3000, -1, 5000, 100, 0, 50, 30},
        {0, 2000, 5000, 100, 20, 50, 20},
        {0, 20000, -1, 100, 99, 99, 99},
        {0, 2000, 90000, 100, 20, 99, 20},
        {0, -1, -1, -1, 0, VRSVideo::OpenEnd, 0},
        // Negative as unsigned numbers: past the end, so the last frame.
        {0, -5000, -1, 100, 99, 99, 99},
        {0, 2000, -3000, 100, 20, 99, 20},
        // Less than a frame below 0 is still past the end.
        {0, -50, -1, 100, 99, 99, 99},
        {0, 2000, -50, 100, 20, 99, 20},
    };
    Start();
    for (const auto& c : cases) {
        // A fresh decoder for each case makes the last decoded frame belong to that case.
        Reopen(c.count);
        video->Seek(VRSVideo::FromStart, c.seekTo);
        video->Play(c.from, c.to);
        const std::string what = std::to_string(c.from) + " to " + std::to_string(c.to);
        EXPECT_TRUE(video->IsPlaying()) << what;
        EXPECT_EQ(video->GetFromPos(), c.fromPos) << what;
        EXPECT_EQ(video->GetToPos(), c.toPos) << what;
        EXPECT_EQ(video->GetCurrentFrame(), c.current) << what;
        EXPECT_EQ(video->fake->decoded.back(), c.current) << what;
        video->Stop(true);
    }
}

TEST_F(Video, ASeekLandsOnTheFrameOfItsModeWithinTheVideo) {
    // Cases start from frame 30 when there is a count, so 1000 from the current frame gives 30 +
    // 10 = 40 and -5000 gives -20, held to 0. From the end, -1000 gives 99 - 10 = 89. Unlike in a
    // play, a negative result goes to the first frame, not the last. An unknown mode such as 7, or
    // a video without a count, lands on frame 0.
    const struct {
        int32_t count;
        int32_t mode;
        int32_t position;
        int32_t frame;
    } cases[] = {
        {100, VRSVideo::FromStart, 3000, 30},
        {100, VRSVideo::FromCurrent, 1000, 40},
        {100, VRSVideo::FromCurrent, -5000, 0},
        {100, VRSVideo::FromEnd, -1000, 89},
        {100, VRSVideo::FromStart, 20000, 99},
        {100, VRSVideo::FromEnd, 5000, 99},
        {100, VRSVideo::FromStart, -500, 0},
        {100, 7, 3000, 0},
        {-1, VRSVideo::FromStart, 3000, 0},
        {-1, VRSVideo::FromEnd, 3000, 0},
    };
    Start();
    for (const auto& c : cases) {
        Reopen(c.count);
        video->Seek(VRSVideo::FromStart, 3000);
        video->Seek(c.mode, c.position);
        EXPECT_EQ(video->GetCurrentFrame(), c.frame) << "count " << c.count << " mode " << c.mode << " at "
                                                     << c.position;
    }
}

// Without dropping, one frame a pass once a frame's time has gone by; with
// it, the frame of the time. The time is the sound track's while it plays,
// the clock's before it starts and after it has finished.
TEST_F(Video, TheUpdateStepsAFrameAPassOrFollowsItsClock) {
    // Three steps of 50 ms are 150 ms, one whole frame. Three of 1000 ms still give frame 3
    // without dropping, but frame 30 with it. A sound position of 4500 gives frame 45 after a pass
    // of just 10 ms, while the negative positions fall back to the clock: 2 x 1000 ms is frame 20.
    const struct {
        uint16_t flags;
        bool withTrack;
        int32_t soundPosition;
        uint32_t step;
        int32_t steps;
        int32_t frame;
    } cases[] = {
        {0, false, -1, 101, 3, 3},
        {0, false, -1, 1000, 3, 3},
        {0, false, -1, 50, 3, 1},
        {Props::DropsFrames, false, -1, 1000, 3, 30},
        {Props::DropsFrames, false, -1, 50, 3, 1},
        {Props::DropsFrames, true, 4500, 10, 1, 45},
        {Props::DropsFrames, true, -1, 1000, 2, 20},
        {Props::DropsFrames, true, -2, 1000, 2, 20},
    };
    for (const auto& c : cases) {
        DecoderSetup setup;
        setup.withTrack = c.withTrack;
        video->GetVideoProperties().videoFlags = c.flags;
        video->setup = setup;
        if (!video->IsOpened())
            Show(1);
        // Opening again is what brings this case's setup to a decoder; the page itself needs
        // showing just once.
        video->Open();
        sound.position = c.soundPosition;
        video->Play(-1, -1);
        uint32_t due = NotDue;
        for (int32_t i = 0; i < c.steps; ++i)
            due = Step(c.step);
        EXPECT_EQ(video->GetCurrentFrame(), c.frame) << "flags " << c.flags << ", sound at " << c.soundPosition;
        EXPECT_EQ(due, VRSUpdateController::DueNow) << "due on every pass while it plays";
        video->Stop(true);
        // Playing from -1 starts at the frame shown, so the next case has to find the video back
        // on frame 0.
        video->Seek(VRSVideo::FromStart, 0);
    }
}

TEST_F(Video, RepeatsPlayTheRangeAgainUntilNoneIsLeft) {
    DecoderSetup setup;
    setup.count = 5;
    // The count is of plays after the first: 2 gives three plays, -1 has no end and -2 acts like
    // 0. In the endless case 200 steps over 5 frames come back to the start 40 times, which makes
    // 41 plays.
    const struct {
        int16_t repeat;
        int32_t plays;
        bool stillPlaying;
    } cases[] = {{0, 1, false}, {2, 3, false}, {-1, 41, true}, {-2, 1, false}};
    for (const auto& c : cases) {
        // The video is not reopened between cases, so a play has to take up the repeat count as it
        // stands in the record by then.
        video->GetVideoProperties().repeat = c.repeat;
        video->setup = setup;
        if (!video->IsOpened())
            Start(0, c.repeat, setup);
        video->Play(-1, -1);
        EXPECT_EQ(PlaysUntilStopped(101, 200), c.plays) << "repeat " << c.repeat;
        EXPECT_EQ(video->IsPlaying(), c.stillPlaying) << "repeat " << c.repeat;
        if (!c.stillPlaying) {
            EXPECT_EQ(video->GetCurrentFrame(), 4) << "the last frame stays at the end";
        }
        // The endless case is still playing here, and the others rest on frame 4; both need
        // undoing before the next play from -1.
        video->Stop(true);
        video->Seek(VRSVideo::FromStart, 0);
    }
}

// The range of a repeat is the one of its own play, not the one of a play
// before it from the current position.
TEST_F(Video, ARepeatRestartsAtTheStartOfItsOwnPlayAndRestartsTheSoundTrack) {
    DecoderSetup setup;
    setup.count = 20;
    setup.withTrack = true;
    Start(Props::DropsFrames, 1, setup);
    video->Play(1000, 1500);
    EXPECT_TRUE(Logged("play wave source 0 1000 -1"));
    // Cleared so that the second match below can come only from the restart.
    player.log.clear();
    // The sound position counts from where the play began: 1000 + 600 ms is frame 16, past the end
    // at 15. Taken from the start of the video it would be frame 6 and nothing would repeat.
    sound.position = 600;
    Step(10);
    EXPECT_EQ(video->GetCurrentFrame(), 10) << "over the end of 10..15: back to its start";
    EXPECT_TRUE(Logged("play wave source 0 1000 -1"));
    EXPECT_EQ(video->GetRepeatsLeft(), 0);
}

TEST_F(Video, AVideoThatOpensWhenPlayedIsClosedAfterEveryStop) {
    DecoderSetup setup;
    setup.count = 3;
    Start(Props::OpensWhenPlayed, 0, setup);
    EXPECT_FALSE(video->IsOpened()) << "not at the page's start";
    for (int round = 0; round < 2; ++round) {
        video->Play(-1, -1);
        EXPECT_TRUE(video->IsOpened());
        video->Stop(false);
        EXPECT_FALSE(video->IsOpened()) << "round " << round;
    }
    video->Play(-1, -1);
    PlaysUntilStopped(101, 20);
    EXPECT_FALSE(video->IsOpened()) << "closed at the end of its range";
    // One open for each of the two rounds and one for the last play; showing the page added none.
    EXPECT_EQ(video->opens, 3);
}

// A frame time of 0 would divide every position by zero.
TEST_F(Video, AFrameTimeOfZeroKeepsTheTimeBefore) {
    DecoderSetup setup;
    setup.count = -1;
    setup.micros = 0;
    Start(Props::DropsFrames, 0, setup);
    EXPECT_EQ(video->GetFrameMicros(), VRSVideo::DefaultFrameMicros);
    // The play starts at 500 ms and the step adds 10, so frame 510 means that the default frame
    // time is 1 ms. Having no count, the fake serves an index that high.
    video->Play(500, -1);
    Step(10);
    EXPECT_EQ(video->GetCurrentFrame(), 510);
    setup.micros = 40000;
    // Now the decoder's timing is good but its frames report a time of 0, which must not replace
    // the 40000 microseconds either.
    setup.frameTime = 0;
    video->setup = setup;
    video->Open();
    video->Seek(VRSVideo::FromStart, 400);
    EXPECT_EQ(video->GetFrameMicros(), 40000);
}

TEST_F(Video, ClosingDeletesTheSoundTrackBeforeTheDecoderItReads) {
    DecoderSetup setup;
    setup.withTrack = true;
    Start(0, 0, setup);
    video->Play(-1, -1);
    video->Close();
    EXPECT_FALSE(video->decoderAlive);
    // The flag would be true had the decoder been destroyed first, since the track looks at
    // decoderAlive as it goes.
    EXPECT_FALSE(video->trackOutlivedDecoder);
    EXPECT_TRUE(Logged("stop wave"));
}

// Without a count the first frame that cannot be had is the end: the video
// repeats from its start, and stops when that frame cannot be had either.
TEST_F(Video, WithoutACountTheFirstMissingFrameEndsThePlay) {
    DecoderSetup setup;
    setup.count = -1;
    setup.failsFrom = 4;
    Start(0, -1, setup);
    video->Play(-1, -1);
    // The steps reach frames 1, 2 and 3, then ask for 4 and fail. That sets the end of the range,
    // open until then, to 4 and sends the video back to frame 0.
    for (int i = 0; i < 4; ++i)
        Step(101);
    EXPECT_EQ(video->GetToPos(), 4);
    EXPECT_EQ(video->GetCurrentFrame(), 0);
    EXPECT_TRUE(video->IsPlaying());
    // Written to the live decoder, as the video's own setup has already been copied. Now frame 0
    // fails too, and without the stop after one retry the endless repeat would go on asking for
    // it.
    video->fake->setup.failsFrom = 0;
    for (int i = 0; i < 4; ++i)
        Step(101);
    EXPECT_FALSE(video->IsPlaying()) << "one failed retry stops it";
    EXPECT_EQ(Step(101), NotDue);
}

TEST_F(Video, PlayStopAndSeekActionsReachAnEnabledVideoAddressedToIt) {
    Start();
    VRSVideoObjectAction action;
    action.SetReceiverCode(video->GetCode());
    VRSActionContext context(player, action);
    action.SetActionCode(VRSActionCode::Play);
    action.SetValues(1000, 3000);
    EXPECT_TRUE(video->ReceiveAction(action, context));
    EXPECT_EQ(video->GetCurrentFrame(), 10);
    EXPECT_TRUE(video->IsPlaying());
    action.SetActionCode(VRSActionCode::Seek);
    // A seek action carries the position first and the mode second, the reverse of the arguments
    // of Seek. 1000 ms before frame 99 is frame 89.
    action.SetValues(-1000, VRSVideo::FromEnd);
    EXPECT_TRUE(video->ReceiveAction(action, context));
    EXPECT_EQ(video->GetCurrentFrame(), 89);
    action.SetActionCode(VRSActionCode::Stop);
    EXPECT_TRUE(video->ReceiveAction(action, context));
    EXPECT_FALSE(video->IsPlaying());
    // Same class code, another object: the action has to be refused and the stopped video left
    // alone.
    action.SetReceiverCode(VRSObjectCode(1, 5, 77));
    action.SetActionCode(VRSActionCode::Play);
    EXPECT_FALSE(video->ReceiveAction(action, context));
    EXPECT_FALSE(video->IsPlaying());
}

// The fake frames are 4 x 2.
TEST_F(Video, ItIsSeeThroughWhereItsFrameMayLeavePartOfItsRectUncovered) {
    // Centred in 4 x 3, the frame leaves a row free. Keeping its 2:1 shape it fills 8 x 4, but in
    // 8 x 8 it covers half the height. Tiles cover 9 x 5 although neither side is a multiple of
    // the frame's. A colour key needs the mask even when the frame fits exactly.
    const struct {
        uint16_t flags;
        int32_t width;
        int32_t height;
        bool masked;
    } cases[] = {
        {VRSVideo::AtOrigin, 4, 2, false},
        {VRSVideo::AtOrigin, 8, 4, true},
        {VRSVideo::Centred, 4, 2, false},
        {VRSVideo::Centred, 4, 3, true},
        {VRSVideo::Tiled, 9, 5, false},
        {VRSVideo::Stretched, 8, 8, false},
        {VRSVideo::Stretched | Props::KeepsAspect, 8, 4, false},
        {VRSVideo::Stretched | Props::KeepsAspect, 8, 8, true},
        {VRSVideo::AtOrigin | Props::ColourKey, 4, 2, true},
    };
    Start();
    for (const auto& c : cases) {
        video->GetVideoProperties().videoFlags = c.flags;
        video->SetRect(VRSRect(10, 10, 10 + c.width, 10 + c.height));
        // Masked and unmasked cases alternate, so bits left from the case before would give wrong
        // results.
        video->ResetFlags();
        video->ComputeFlags();
        const uint32_t mask = VRSObjectFlags::NotOpaque | VRSObjectFlags::NeedsMask;
        // Both bits have to be set for a case to count as masked.
        EXPECT_EQ((video->GetFlags() & mask) == mask, c.masked)
            << "flags " << c.flags << ", " << c.width << " x " << c.height;
        EXPECT_FALSE(video->IsEmpty(false));
    }
}

TEST_F(Video, AClosedVideoIsTransparentAndDrawsAtAnyDepth) {
    Start(Props::OpensWhenPlayed);
    EXPECT_TRUE(video->IsTransparent());
    EXPECT_TRUE(video->CanDrawAtDepth(8));
    // Playing opens the video, and from here the depth of its frames decides the answer.
    video->Play(-1, -1);
    EXPECT_TRUE(video->CanDrawAtDepth(24));
    EXPECT_FALSE(video->CanDrawAtDepth(8)) << "24-bit frames on an 8-bit surface";
    video->GetVideoProperties().imageParameters.layout = VRSLayoutOrigin;
    EXPECT_FALSE(video->StretchesHorizontally());
    EXPECT_FALSE(video->StretchesVertically());
    video->GetVideoProperties().imageParameters.layout = VRSLayoutTile;
    EXPECT_TRUE(video->StretchesHorizontally());
}

// At 8 bits a decoder's frames draw as they are only when their colours are
// the application palette's, entry for entry.
TEST_F(Video, EightBitFramesDrawAtEightBitsOnlyInTheApplicationPalette) {
    VRSPalette palette;
    palette.MakeDefault();
    ASSERT_EQ(palette.GetCount(), 256);
    std::vector<RGBQUAD> same(256);
    for (int32_t i = 0; i < 256; ++i) {
        const VRSPaletteColour& entry = palette.GetColourTable()[i];
        // An RGBQUAD holds blue, green, red and a reserved byte, in that order.
        same[size_t(i)] = {entry.blue, entry.green, entry.red, 0};
    }
    std::vector<RGBQUAD> other = same;
    // Flips the lowest bit of one colour, the smallest difference there can be, so a comparison
    // with any tolerance would fail the second case.
    other[200].rgbRed ^= 1;
    const struct {
        const char* name;
        const std::vector<RGBQUAD>& table;
        bool withPalette;
        bool draws;
    } cases[] = {
        {"the palette's colours", same, true, true},
        {"one entry apart", other, true, false},
        {"without an application palette", same, false, false},
    };
    for (const auto& c : cases) {
        DecoderSetup setup;
        setup.colourTable = c.table;
        // Set before the video is opened and asked, so the answer is right whichever of the two
        // looks at the palette.
        player.palette = c.withPalette ? &palette : nullptr;
        video->setup = setup;
        if (!video->IsOpened())
            Show(1);
        video->Open();
        EXPECT_EQ(video->CanDrawAtDepth(8), c.draws) << c.name;
        EXPECT_TRUE(video->CanDrawAtDepth(24)) << c.name;
    }
    // The palette is local to this test while the player belongs to the fixture and lives longer,
    // so the pointer must not stay behind.
    player.palette = nullptr;
}

TEST_F(Video, HidingOrLeavingThePageClosesIt) {
    Start();
    video->Play(-1, -1);
    video->Hide(0);
    EXPECT_FALSE(video->IsOpened());
    video->Play(-1, -1);
    // Without this the checks after Leave would pass on a video that had been closed all along.
    ASSERT_TRUE(video->IsOpened());
    Leave(1);
    EXPECT_FALSE(video->IsOpened());
    EXPECT_FALSE(video->IsPlaying());
}

// Printing draws the frame the decoder opens on, whatever the record asks.
TEST_F(Video, OnAViewThatIsNotInteractiveADecoderVideoAlwaysOpens) {
    // Set before Start, because whether to open is decided as the page is shown. On an interactive
    // view the same flag leaves the video closed until it is played.
    views[0]->interactive = false;
    Start(Props::OpensWhenPlayed);
    EXPECT_TRUE(video->IsOpened());
    EXPECT_FALSE(video->HasTransitionOrAnimation());
}

// An AVI decodes nothing as it opens: the video shows, prints and keys its
// first frame before any play.
TEST_F(Video, AnOpenedVideoShowsItsFirstFrameBeforeItPlays) {
    Start(Props::ColourKey);
    ASSERT_NE(video->fake, nullptr);
    // Exactly one frame: opening fetches the first and does not read ahead.
    EXPECT_EQ(video->fake->decoded, std::vector<int32_t>{0});
    EXPECT_FALSE(video->IsPlaying());
}

TEST_F(Video, AVideoThatPlaysWhenShownPostsItselfItsPlayAsThePageShows) {
    Start(Props::PlaysWhenShown);
    ASSERT_TRUE(video->IsVisible());
    video->PageShown();
    EXPECT_FALSE(video->IsPlaying()) << "posted, not played at once";
    // The posted play arrives through the player's timer, so the ticks go to the player and not to
    // the video; four of them cover 220 ms.
    for (int i = 0; i < 4; ++i) {
        clock.Advance(55);
        player.OnTimerTick(clock.Now());
    }
    EXPECT_TRUE(video->IsPlaying());
}

TEST(VideoLayout, TheFrameIsDrawnWhereItsLayoutPutsIt) {
    // Centred, 40 x 30 leaves 60 across and 20 down, so it starts at 10 + 30 and 20 + 10. A 40 x
    // 40 frame keeping its shape grows to 50 x 50 and starts at 10 + 25 = 35. Tiling takes three
    // columns and two rows, and the outer tiles run past the rect uncut. A width of 0 gives no
    // tiles.
    const VRSRect rect(10, 20, 110, 70); // 100 x 50
    const struct {
        uint16_t flags;
        int32_t width;
        int32_t height;
        std::vector<VRSRect> expected;
    } cases[] = {
        {VRSVideo::AtOrigin, 40, 30, {{10, 20, 50, 50}}},
        {VRSVideo::Centred, 40, 30, {{40, 30, 80, 60}}},
        {VRSVideo::Stretched, 40, 30, {{10, 20, 110, 70}}},
        {VRSVideo::Stretched | Props::KeepsAspect, 40, 40, {{35, 20, 85, 70}}},
        {VRSVideo::Tiled, 40, 30, {{10, 20, 50, 50}, {50, 20, 90, 50}, {90, 20, 130, 50},
                                   {10, 50, 50, 80}, {50, 50, 90, 80}, {90, 50, 130, 80}}},
        {VRSVideo::Tiled, 0, 30, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRSVideo::FrameDestinations(c.flags, rect, c.width, c.height, rect), c.expected)
            << "flags " << c.flags;
}

// An 8 x 8 frame tiled over 1024 x 768 is 12288 tiles: a paint of a small
// area draws only those that meet it.
TEST(VideoLayout, OnlyTheTilesThatMeetTheAreaAreDrawn) {
    // Tiles are counted from the rect's corner, not the area's: an area from 15,25 to 20,29
    // crosses the tile edges at 18 and 28 and so meets four tiles, listed row by row. Right and
    // bottom edges are exclusive, so the area ending at 10,20 meets none.
    const VRSRect rect(10, 20, 1034, 788);
    const struct {
        VRSRect area;
        int32_t width;
        std::vector<VRSRect> expected;
    } cases[] = {
        {{10, 20, 18, 28}, 8, {{10, 20, 18, 28}}},
        {{15, 25, 20, 29}, 8, {{10, 20, 18, 28}, {18, 20, 26, 28}, {10, 28, 18, 36}, {18, 28, 26, 36}}},
        {{1030, 780, 2000, 2000}, 8, {{1026, 780, 1034, 788}}},
        {{0, 0, 10, 20}, 8, {}},
        {{500, 400, 503, 402}, 1, {{500, 400, 501, 401}, {501, 400, 502, 401}, {502, 400, 503, 401},
                                   {500, 401, 501, 402}, {501, 401, 502, 402}, {502, 401, 503, 402}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRSVideo::FrameDestinations(VRSVideo::Tiled, rect, c.width, c.width, c.area), c.expected)
            << c.area.left << "," << c.area.top;
    // 1024 / 8 = 128 columns by 768 / 8 = 96 rows.
    EXPECT_EQ(VRSVideo::FrameDestinations(VRSVideo::Tiled, rect, 8, 8, rect).size(), 12288u);
}

TEST(VideoLayout, TheMciWindowFollowsTheLayoutCutToTheRect) {
    // Centred, a width of 200 would run from -40 to 160 and is cut to 10 to 110; 400 x 300 at the
    // origin is cut to the rect's own size. Tiling has no single window, so the result is empty.
    const VRSRect rect(10, 20, 110, 70);
    const struct {
        uint16_t flags;
        int32_t width;
        int32_t height;
        VRSRect expected;
    } cases[] = {
        {VRSVideo::AtOrigin, 40, 30, {10, 20, 50, 50}},
        {VRSVideo::AtOrigin, 400, 300, {10, 20, 110, 70}},
        {VRSVideo::Tiled, 40, 30, {0, 0, 0, 0}},
        {VRSVideo::Stretched, 40, 30, {10, 20, 110, 70}},
        {VRSVideo::Stretched | Props::KeepsAspect, 40, 40, {35, 20, 85, 70}},
        {VRSVideo::Centred, 40, 30, {40, 30, 80, 60}},
        {VRSVideo::Centred, 200, 30, {10, 30, 110, 60}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRSVideo::MciWindowRect(c.flags, rect, c.width, c.height), c.expected) << "flags " << c.flags;
}

namespace {

// An MCI video of an outside file on page {0,4,1}; the MCI double's notices
// are handed to it as its child window would.
class MciVideo : public ResourceObjectTestBase {
protected:
    MciVideo() {
        video->InsertAfter(MakeOutsideResource(file.Path(), VRSExternalResourceIdentifier::LocationAsIs, 1), nullptr);
        Page(1).InsertAfter(video, nullptr);
    }

    // The repeat count comes first and the flags second, the other way round from Video::Start.
    // ThroughMci is added to whatever flags are given.
    void Start(int16_t repeat = 0, uint16_t flags = 0) {
        video->GetVideoProperties().videoFlags = Props::ThroughMci | flags;
        video->GetVideoProperties().repeat = repeat;
        Show(1);
    }
    // The notices sent since the last delivery reach the video.
    void Deliver() {
        // Copied and cleared before any is delivered, since handling a notice may start a repeat
        // that sends new ones. Those stay for the next delivery, and the loop does not run over a
        // list that changes.
        const std::vector<TestMci::Notice> notices = mci.notices;
        mci.notices.clear();
        for (const TestMci::Notice& notice : notices)
            EXPECT_TRUE(video->OnChildMessage(MM_MCINOTIFY, notice.status, LPARAM(notice.device)));
    }
    void EndPlay() {
        mci.EndPlay();
        Deliver();
    }

    TempFile file{std::vector<uint8_t>(16), ".avi"};
    TestMci mci;
    TestVideo* video = new TestVideo;
};

} // namespace

TEST_F(MciVideo, OpensItsFileInMillisecondsAndPlaysWithANotice) {
    Start();
    EXPECT_FALSE(video->IsOpened()) << "an MCI video waits for its page to be shown";
    video->Play(-1, -1);
    ASSERT_TRUE(video->IsOpened());
    EXPECT_TRUE(video->IsPlaying());
    // Guards the two indexed reads below.
    ASSERT_GE(mci.log.size(), 2u);
    EXPECT_EQ(mci.log[0], "open ? " + file.Path());
    EXPECT_EQ(mci.log[1], "set 1 ms");
    EXPECT_EQ(mci.log.back(), "play 1 notify");
    EXPECT_EQ(video->opens, 0) << "no decoder";
    EXPECT_TRUE(video->IsEmpty(true));
    Leave(1);
    EXPECT_EQ(mci.OpenDevices(), 0);
    EXPECT_EQ(mci.Count("close 1"), 1);
}

TEST_F(MciVideo, APlayFromTheCurrentPositionToAGivenEndPlaysNothing) {
    Start();
    // A video with a decoder plays this same request from its current frame; through MCI it opens
    // and then issues no play command.
    video->Play(-1, 5000);
    EXPECT_TRUE(video->IsOpened());
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_EQ(mci.Count("play"), 0);
}

// The notice of a play cut short by a stop or a seek says so; only a play
// that ran to its end ends the video or repeats it.
TEST_F(MciVideo, AStopOrASeekDuringAPlayDoesNotRestartIt) {
    // Repeating without end makes a mistake visible: a notice of a cut-short play taken for an end
    // would at once issue another play.
    Start(-1);
    video->Play(-1, -1);
    video->Stop(false);
    Deliver();
    EXPECT_FALSE(video->IsPlaying());
    // Count("play") also takes in longer lines such as "play 1 notify".
    EXPECT_EQ(mci.Count("play"), 1);

    video->Play(-1, -1);
    video->Seek(VRSVideo::FromStart, 2000);
    EXPECT_EQ(mci.log.back(), "play 1 notify") << "the play goes on from there";
    Deliver();
    EXPECT_TRUE(video->IsPlaying());
    // One from before the stop, one from the second play and one issued again after the seek.
    EXPECT_EQ(mci.Count("play"), 3);
    EXPECT_EQ(mci.Count("seek 1 to 2000"), 1);
}

TEST_F(MciVideo, ASeekWhileStoppedLeavesTheEndOfTheNextPlayReported) {
    Start();
    video->Open();
    // These seeks interrupt no play, so nothing they leave behind may swallow the notice of the
    // next play's end.
    video->Seek(VRSVideo::FromStart, 1000);
    video->Seek(VRSVideo::FromStart, 0);
    Deliver();
    video->Play(-1, -1);
    EXPECT_TRUE(video->IsPlaying());
    EndPlay();
    EXPECT_FALSE(video->IsPlaying());
}

TEST_F(MciVideo, RepeatsPlayTheirOwnRangeAgain) {
    Start(2);
    video->Play(-1, -1);
    EndPlay();
    EndPlay();
    EXPECT_TRUE(video->IsPlaying());
    EndPlay();
    EXPECT_FALSE(video->IsPlaying()) << "three plays";
    EXPECT_EQ(mci.Count("play 1 from 0 notify"), 2) << "a play from the current position repeats the whole video";

    // The new play gets its own repeat count. One finished play is enough for two commands with
    // this range: the first and its repeat.
    video->Play(1000, 3000);
    EndPlay();
    EXPECT_EQ(mci.Count("play 1 from 1000 to 3000 notify"), 2) << "a later play's repeats keep its range";
}

TEST_F(MciVideo, ARepeatCountBelowMinusOnePlaysOnce) {
    Start(-2);
    video->Play(-1, -1);
    EndPlay();
    EXPECT_FALSE(video->IsPlaying());
}

TEST_F(MciVideo, NoticesOfOtherDevicesOrMessagesAreNotTaken) {
    Start();
    video->Play(-1, -1);
    EXPECT_FALSE(video->OnChildMessage(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, LPARAM(video->GetMciDevice() + 1)));
    EXPECT_FALSE(video->OnChildMessage(WM_PAINT, 0, 0));
    EXPECT_TRUE(video->IsPlaying());
}

TEST_F(MciVideo, FailuresAreReportedAsMediaErrors) {
    // A failed open leaves the video closed, while a failed set is reported but leaves the device
    // open.
    const struct {
        const char* failing;
        int32_t code;
        bool opened;
    } cases[] = {{"open", VRSVideo::MciOpenFailed, false}, {"set", VRSVideo::MciCommandFailed, true}};
    Start();
    for (const auto& c : cases) {
        mci.failing = {c.failing};
        player.mediaErrorCodes.clear();
        video->Open();
        EXPECT_EQ(player.mediaErrorCodes, std::vector<int32_t>{c.code}) << c.failing;
        EXPECT_EQ(video->IsOpened(), c.opened) << c.failing;
        video->Close();
    }
}

TEST_F(MciVideo, OnAViewThatIsNotInteractiveItNeverOpens) {
    // The opposite of a video with a decoder, which opens on such a view even when its record says
    // to wait for a play.
    views[0]->interactive = false;
    Start();
    video->Play(-1, -1);
    EXPECT_FALSE(video->IsOpened());
    EXPECT_TRUE(mci.log.empty());
}

TEST_F(MciVideo, TheDeviceDrawsOverTheWholeWindowUnlessTheFrameLiesAtItsOrigin) {
    const struct {
        uint16_t layout;
        int32_t puts;
    } cases[] = {{VRSVideo::AtOrigin, 0}, {VRSVideo::Stretched, 1}, {VRSVideo::Centred, 1}};
    Start();
    for (const auto& c : cases) {
        mci.log.clear();
        video->GetVideoProperties().videoFlags = Props::ThroughMci | c.layout;
        video->Open();
        // The double's line of a command it has no name for.
        const auto line = [&](UINT message) {
            // The line names the device, so it can be built only after Open has given the video
            // one.
            std::string text = "command ";
            text += std::to_string(message);
            text += ' ';
            text += std::to_string(video->GetMciDevice());
            return text;
        };
        const std::string put = line(MCI_PUT), where = line(MCI_WHERE);
        EXPECT_EQ(mci.Count(where), 1) << "layout " << c.layout;
        EXPECT_EQ(mci.Count(put), c.puts) << "layout " << c.layout;
        video->SetRect(VRSRect(0, 0, 50, 50));
        // The log has not been cleared since Open, so the second query is the one made for the new
        // rect.
        EXPECT_EQ(mci.Count(where), 2) << "placed again after a new rect";
        video->Close();
    }
}

namespace {

// Videos with the real decoders.
class VideoResources : public ResourceObjectTestBase {};

} // namespace

// The real decoders over stored resources that hold no video: nothing
// opens, and the resource is let go of again.
TEST_F(VideoResources, AVideoWhoseDecoderCannotOpenLetsGoOfItsResource) {
    for (const int32_t type : {int32_t(VRSResourceManager::FlicAnimation), int32_t(VRSResourceManager::ImageSequence),
                               int32_t(VRSResourceManager::PictureFile)}) {
        // The plain class and not TestVideo, so its own OpenDecoder runs on the resource.
        auto* video = new VRSPlayerVideo(MakeClassCode(1, 5), 3);
        VRSPlayerInternalResourceObject* resource = MakeStoredResource(1, type, 1);
        video->InsertAfter(resource, nullptr);
        Page(1).InsertAfter(video, nullptr);
        Show(1);
        EXPECT_FALSE(video->IsOpened()) << "type " << type;
        EXPECT_EQ(resource->GetLockCount(), 0) << "type " << type;
        EXPECT_TRUE(video->IsTransparent());
        Leave(1);
        // Taken out of the page first and then deleted here, so that the next type starts with a
        // page without this video.
        Page(1).Remove(video, false);
        delete video;
    }
}

