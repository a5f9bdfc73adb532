#pragma once
#include <cstdint>

// The volume of a mixer line of one component type (such as
// MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT), in the control's own values for the
// left and the right side (0 to 0xFFFF), so that levels written back as
// read leave the line exactly where it was. The control is the first volume
// control of the first mixer device that has the line and lets it be read
// (and, to set it, set). Devices and controls that fail are passed over;
// with none left both calls fail and change nothing.
class VRSMixerVolume {
public:
    struct Levels {
        uint32_t left = 0;
        uint32_t right = 0;

        // Both sides at percent of these levels.
        Levels Scaled(int32_t percent) const;
    };

    static bool Read(uint32_t componentType, Levels& levels);
    static bool Write(uint32_t componentType, const Levels& levels);
};
