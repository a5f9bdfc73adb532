#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "graphics/VRSDib.h"
#include "media/KTAVI.h"
#include "media/VRSVideoWaveSource.h"
#include "tests/support/AviLibrary.h"
#include "tests/support/AviWriter.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/TempFile.h"

namespace {

using AviDamage = AviLibraryTest;

constexpr size_t WaveChannels = 2, WaveRate = 4, WaveBlockAlign = 12, ColoursUsed = 32;

using Edit = std::function<void(AviWriter&)>;

// A 15 frames-a-second 8-bit video of four colours, three 3 x 2 frames, and
// a second of 8-bit mono sound; the edit changes it before it is written.
std::vector<uint8_t> Damaged(const Edit& edit) {
    AviWriter writer;
    writer
        .Video(AviVideoFormat(3, 2, 8, {{0, 0, 0, 0}, {1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}}),
               {AviFrame(3, 2, 8, 1), AviFrame(3, 2, 8, 2), AviFrame(3, 2, 8, 3)}, 15, 1)
        .Audio(PcmFormat(1, 8000, 8), {std::vector<uint8_t>(8000, 0x80)});
    edit(writer);
    return writer.Build();
}

struct Outcome {
    bool opened = false;
    int32_t micros = 0;
    int32_t framesShown = 0;
    bool soundOpens = false;
};

// Opens the file, shows its first ten frames and the last it claims, and
// plays a buffer of its sound.
Outcome Play(const std::vector<uint8_t>& bytes) {
    const TempFile file(bytes, ".avi");
    Outcome outcome;
    KTAVI avi;
    outcome.opened = avi.Open(file.Path().c_str(), 24);
    if (!outcome.opened)
        return outcome;
    int32_t count = 0, ms = 0;
    avi.GetTiming(count, outcome.micros);
    for (int32_t i = 0; i < std::min(count, 10); ++i)
        outcome.framesShown += avi.GetFrame(i, ms) ? 1 : 0;
    if (count > 10)
        outcome.framesShown += avi.GetFrame(count - 1, ms) ? 1 : 0;
    if (avi.HasAudio()) {
        VRSVideoWaveSource source(avi);
        outcome.soundOpens = source.Open();
        const uint8_t* data = nullptr;
        uint32_t length = 1000;
        const uint32_t loan = source.LockData(0, data, length);
        source.UnlockData(loan);
    }
    return outcome;
}

TEST_F(AviDamage, ValuesFromTheFileGiveAFailedOpenOrSaneTimesAndBuffers) {
    const struct {
        const char* name;
        Edit edit;
        bool opens;
        int32_t micros;
        bool soundOpens;
    } cases[] = {
        {"nothing changed", [](AviWriter&) {}, true, 66666, true},
        {"rate 0", [](AviWriter& w) { w.VideoStream().rate = 0; }, false, 0, false},
        {"scale 0", [](AviWriter& w) { w.VideoStream().scale = 0; }, false, 0, false},
        {"sound of no sample rate", [](AviWriter& w) { w.AudioFormat() = With32(w.AudioFormat(), WaveRate, 0); }, false,
         0, false},
        {"a rate above a million", [](AviWriter& w) { w.VideoStream().rate = 3000000; }, true,
         KTVideoStream::ShortestFrame, true},
        {"sound without block alignment",
         [](AviWriter& w) { w.AudioFormat() = With16(w.AudioFormat(), WaveBlockAlign, 0); }, false, 0, false},
        {"sound without channels", [](AviWriter& w) { w.AudioFormat() = With16(w.AudioFormat(), WaveChannels, 0); },
         true, 66666, false},
        {"a colour table shorter than it says",
         [](AviWriter& w) { w.VideoFormat() = With32(w.VideoFormat(), ColoursUsed, 256); }, true, 66666, true},
        {"a huge initial-frames count", [](AviWriter& w) { w.AudioStream().initialFrames = 0x7FFFFFFF; }, true, 66666,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Play(Damaged(c.edit));
        EXPECT_EQ(outcome.opened, c.opens);
        if (!c.opens)
            continue;
        EXPECT_EQ(outcome.micros, c.micros);
        EXPECT_EQ(outcome.framesShown, 3);
        EXPECT_EQ(outcome.soundOpens, c.soundOpens);
    }
}

TEST_F(AviDamage, AShortColourTableIsAnsweredAsAFullOne) {
    const TempFile file(Damaged([](AviWriter& w) { w.VideoFormat() = With32(w.VideoFormat(), ColoursUsed, 256); }),
                        ".avi");
    KTAVI avi;
    ASSERT_TRUE(avi.Open(file.Path().c_str(), 8));
    EXPECT_EQ(avi.GetFormat()->bmiHeader.biClrUsed, 256u);
    EXPECT_EQ(avi.GetDIB()->GetColourCount(), 256);
    EXPECT_EQ(avi.GetFormat()->bmiColors[3].rgbRed, 3);
}

TEST_F(AviDamage, AFrameCountBeyondTheFramesStoredShowsOnlyThose) {
    const Outcome outcome = Play(Damaged([](AviWriter& w) { w.VideoStream().length = 1000000; }));
    ASSERT_TRUE(outcome.opened);
    EXPECT_EQ(outcome.framesShown, 3);
}

} // namespace
