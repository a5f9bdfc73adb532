/*
 * Checks how one mixer line's left and right levels are read and written through VRSMixerVolume.
 * Each test builds a TestMixer, adds lines to its devices and then looks at the levels answered or
 * at the values left in the line. Both sides may share one channel, and a line may have more than
 * two.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "presentation/sound/VRSMixerVolume.h"
#include "tests/support/TestMixer.h"

namespace {

constexpr uint32_t WaveOut = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
constexpr uint32_t Synthesizer = MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER;
constexpr uint32_t CompactDisc = MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC;

std::vector<uint32_t> Values(std::vector<int32_t> percents) {
    std::vector<uint32_t> values;
    for (int32_t percent : percents)
        values.push_back(TestMixer::Value(percent));
    return values;
}

} // namespace

// Device 0 lacks the line and device 1's control cannot be read: device 2's is used.
TEST(MixerVolume, TheFirstDeviceWhoseVolumeControlOfTheLineWorksIsUsed) {
    TestMixer mixer;
    // A working line of another type, so a search that took the first control it met would answer
    // 20 %.
    mixer.AddLine(0, Synthesizer, Values({20}));
    TestMixer::Line& locked = mixer.AddLine(1, WaveOut, Values({40, 40}));
    locked.readable = false;
    TestMixer::Line& used = mixer.AddLine(2, WaveOut, Values({60, 80}));
    VRSMixerVolume::Levels levels;
    ASSERT_TRUE(VRSMixerVolume::Read(WaveOut, levels));
    EXPECT_EQ(levels.left, TestMixer::Value(60));
    EXPECT_EQ(levels.right, TestMixer::Value(80));
    ASSERT_TRUE(VRSMixerVolume::Write(WaveOut, {1234, 4321}));
    EXPECT_EQ(used.values, (std::vector<uint32_t>{1234, 4321}));
    // Write has to settle on the same device as Read: the unreadable line gets no set at all.
    EXPECT_EQ(locked.sets, 0);
    EXPECT_FALSE(VRSMixerVolume::Read(CompactDisc, levels)) << "no device has the line";
}

TEST(MixerVolume, AOneChannelLineGivesBothSidesItsValueAndTakesTheLeft) {
    TestMixer mixer;
    TestMixer::Line& mono = mixer.AddLine(0, CompactDisc, Values({40}));
    VRSMixerVolume::Levels levels;
    ASSERT_TRUE(VRSMixerVolume::Read(CompactDisc, levels));
    EXPECT_EQ(levels.left, TestMixer::Value(40));
    EXPECT_EQ(levels.right, TestMixer::Value(40));
    ASSERT_TRUE(VRSMixerVolume::Write(CompactDisc, {TestMixer::Value(20), TestMixer::Value(60)}));
    // The right side's 60 % has no channel of its own and is dropped.
    EXPECT_EQ(mono.values, Values({20}));
}

TEST(MixerVolume, FurtherChannelsKeepTheirValues) {
    TestMixer mixer;
    TestMixer::Line& surround = mixer.AddLine(0, WaveOut, {1, 2, 3, 4});
    ASSERT_TRUE(VRSMixerVolume::Write(WaveOut, {0xFFFF, 0}));
    // The two sides replace 1 and 2, while 3 and 4 stay.
    EXPECT_EQ(surround.values, (std::vector<uint32_t>{0xFFFF, 0, 3, 4}));
    surround.settable = false;
    EXPECT_FALSE(VRSMixerVolume::Write(WaveOut, {0, 0}));
}
