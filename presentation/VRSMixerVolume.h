#pragma once
#include <cstdint>

// The volume of a mixer line of one component type (such as
// MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT), in percent for the left and the
// right side: the first volume control of the first mixer device that has
// the line and lets it be read (and, to set it, set). Devices and controls
// that fail are passed over; with none left both calls fail and change
// nothing.
class VRSMixerVolume {
public:
    // The line's volume packed as right percent << 16 | left percent.
    static bool Read(uint32_t componentType, uint32_t& packed);
    static bool Write(uint32_t componentType, int32_t left, int32_t right);

    static constexpr int32_t Left(uint32_t packed) { return int32_t(packed & 0xFFFF); }
    static constexpr int32_t Right(uint32_t packed) { return int32_t(packed >> 16); }
};
