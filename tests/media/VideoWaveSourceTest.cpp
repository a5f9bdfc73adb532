#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "media/KTAVI.h"
#include "media/VRSVideoWaveSource.h"
#include "media/VRSWaveSourceWatcher.h"
#include "tests/support/AviLibrary.h"
#include "tests/support/AviWriter.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/TempFile.h"

namespace {

using VideoWaveSource = AviLibraryTest;

constexpr uint32_t Rate = 22050; // bytes a second of 8-bit mono sound

// A 15 frames-a-second video with a track of 8-bit mono sound.
std::vector<uint8_t> Video(const std::vector<uint8_t>& sound, uint32_t initialFrames = 0, uint16_t channels = 1,
                           uint16_t bits = 8) {
    AviWriter writer;
    writer.Video(AviVideoFormat(2, 2, 24), {AviFrame(2, 2, 24, 1), AviFrame(2, 2, 24, 2)}, 15, 1)
        .Audio(PcmFormat(channels, Rate, bits), {sound});
    writer.AudioStream().initialFrames = initialFrames;
    return writer.Build();
}

TEST_F(VideoWaveSource, EachBufferHoldsOneVideoFramesSound) {
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        int32_t count;
        uint32_t size;
    } cases[] = {
        // 15 frames a second, B bytes a second, alignment 1: B / 15 + 1.
        {"15 frames a second", Video(CountingBytes(100)), 15, Rate / 15 + 1},
        {"4 initial frames", Video(CountingBytes(100), 4), 4, Rate / 15 + 1},
        {"16-bit stereo", Video(CountingBytes(400), 0, 2, 16), 15, 4 * Rate / 15 + 4},
        {"no video: a fifteenth of a second", AviWriter().Audio(PcmFormat(1, Rate, 8), {CountingBytes(100)}).Build(),
         15, Rate / 15 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFile file(c.file, ".avi");
        KTAVI avi;
        ASSERT_TRUE(avi.Open(file.Path().c_str(), 24));
        VRSVideoWaveSource source(avi);
        int32_t count = 0;
        uint32_t size = 0;
        source.GetBuffering(count, size);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(size, c.size);
        ASSERT_TRUE(source.Open());
        EXPECT_EQ(source.GetFormat(), avi.GetAudioFormat());
        EXPECT_EQ(source.GetDataLength(), avi.GetAudioLength());
    }
}

TEST_F(VideoWaveSource, BuffersOfMoreThanEightSecondsAreRefused) {
    const struct {
        uint32_t initialFrames;
        bool opens;
    } cases[] = {{15 * 8, true}, {15 * 8 + 1, false}, {1000000, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initialFrames);
        const TempFile file(Video(CountingBytes(100), c.initialFrames), ".avi");
        KTAVI avi;
        ASSERT_TRUE(avi.Open(file.Path().c_str(), 24));
        VRSVideoWaveSource source(avi);
        EXPECT_EQ(source.Open(), c.opens);
        int32_t count = -1;
        uint32_t size = 1;
        source.GetBuffering(count, size);
        EXPECT_EQ(count, c.opens ? int32_t(c.initialFrames) : 0);
    }
}

TEST_F(VideoWaveSource, LockDataFillsAFreeBufferAndGivesOnlyWhatRemains) {
    const std::vector<uint8_t> sound = CountingBytes(3000);
    const TempFile file(Video(sound, 2), ".avi");
    KTAVI avi;
    ASSERT_TRUE(avi.Open(file.Path().c_str(), 24));
    VRSVideoWaveSource source(avi);
    ASSERT_TRUE(source.Open());
    const uint32_t bufferSize = Rate / 15 + 1;
    const uint8_t* data = nullptr;
    uint32_t length = 5000;
    const uint32_t first = source.LockData(0, data, length);
    ASSERT_EQ(first, 0u);
    EXPECT_EQ(length, bufferSize);
    EXPECT_TRUE(std::equal(data, data + length, sound.begin()));
    // Near the end, only the bytes that remain.
    length = 5000;
    const uint32_t second = source.LockData(2900, data, length);
    ASSERT_EQ(second, 1u);
    EXPECT_EQ(length, 100u);
    EXPECT_TRUE(std::equal(data, data + length, sound.begin() + 2900));
    // Both buffers lent: none to give.
    length = 10;
    EXPECT_EQ(source.LockData(10, data, length), VRSWaveSource::NoData);
    source.UnlockData(first);
    length = 10;
    EXPECT_EQ(source.LockData(10, data, length), first);
    EXPECT_EQ(length, 10u);
    source.UnlockData(first);
    // Past the end, nothing.
    length = 10;
    EXPECT_EQ(source.LockData(3000, data, length), VRSWaveSource::NoData);
    const std::unique_ptr<VRSWaveSource> clone(source.Clone());
    EXPECT_EQ(clone->GetDataLength(), 0u);
    ASSERT_TRUE(clone->Open());
    EXPECT_EQ(clone->GetDataLength(), 3000u);
}

// Notes what the source still holds when it is told of.
class NotingWatcher : public VRSWaveSourceWatcher {
public:
    void ReleaseSource(VRSWaveSource& source) override {
        told = &source;
        lengthWhenTold = source.GetDataLength();
    }
    VRSWaveSource* told = nullptr;
    uint32_t lengthWhenTold = 0;
};

TEST_F(VideoWaveSource, ASourceGoingAwayTellsTheSoundManagerBeforeItsBuffersGo) {
    const TempFile file(Video(CountingBytes(300)), ".avi");
    KTAVI avi;
    ASSERT_TRUE(avi.Open(file.Path().c_str(), 24));
    NotingWatcher watcher;
    VRSWaveSourceWatcher::Install(&watcher);
    auto source = std::make_unique<VRSVideoWaveSource>(avi);
    ASSERT_TRUE(source->Open());
    VRSWaveSource* going = source.get();
    source.reset();
    VRSWaveSourceWatcher::Install(nullptr);
    EXPECT_EQ(watcher.told, going);
    EXPECT_EQ(watcher.lengthWhenTold, 300u);
    // With no manager, as at shutdown, nobody is told.
    watcher.told = nullptr;
    {
        VRSVideoWaveSource unwatched(avi);
        ASSERT_TRUE(unwatched.Open());
    }
    EXPECT_EQ(watcher.told, nullptr);
}

} // namespace
