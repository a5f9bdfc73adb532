#pragma once
// TestMixer: the system's mixers in place of the real ones for its lifetime:
// devices holding lines of component types, each line with a mute control
// and then a volume control whose values (one per channel, 0 to 0xFFFF) the
// test reads and sets. A line can refuse to be read or set.
//
//   TestMixer mixer;
//   TestMixer::Line& wave = mixer.AddLine(0, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, {0xFFFF, 0x8000});
#include <cstdint>
#include <deque>
#include <vector>

#include "presentation/sound/VRSMixer.h"

class TestMixer : public VRSMixer {
public:
    struct Line {
        uint32_t device;
        uint32_t componentType;
        std::vector<uint32_t> values;
        bool readable = true;
        bool settable = true;
        int32_t sets = 0;
    };

    TestMixer() { VRSMixer::Install(this); }
    ~TestMixer() override { VRSMixer::Install(nullptr); }
    TestMixer(const TestMixer&) = delete;
    TestMixer& operator=(const TestMixer&) = delete;

    // The devices number one more than the highest that has a line.
    Line& AddLine(uint32_t device, uint32_t componentType, std::vector<uint32_t> values);
    // The control value of a percent of the full scale.
    static uint32_t Value(int32_t percent) { return uint32_t(percent * 0xFFFF / 100); }

    uint32_t CountDevices() override { return devices; }
    bool GetLine(uint32_t device, MIXERLINEA& line) override;
    bool GetControls(uint32_t device, MIXERLINECONTROLSA& controls) override;
    bool GetValues(uint32_t device, MIXERCONTROLDETAILS& details) override;
    bool SetValues(uint32_t device, MIXERCONTROLDETAILS& details) override;

    // A deque: the references AddLine hands out stay valid.
    std::deque<Line> lines;
    uint32_t devices = 0;

private:
    Line* Find(uint32_t device, uint32_t controlId);
};
