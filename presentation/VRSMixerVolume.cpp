#include "presentation/VRSMixerVolume.h"

#include <algorithm>
#include <vector>

#include "presentation/VRSMixer.h"

namespace {

constexpr uint32_t FullScale = 0xFFFF;
// More channels than any line has: a driver's count is not trusted further.
constexpr uint32_t MaxChannels = 32;

struct Control {
    uint32_t device;
    uint32_t controlId;
    uint32_t channels;
};

// The volume controls of the device's line of that type, in list order;
// none when the line or its controls cannot be had.
std::vector<Control> VolumeControls(VRSMixer& mixer, uint32_t device, uint32_t componentType) {
    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = componentType;
    if (!mixer.GetLine(device, line) || line.cControls == 0)
        return {};
    std::vector<MIXERCONTROLA> list(line.cControls);
    MIXERLINECONTROLSA controls{};
    controls.cbStruct = sizeof controls;
    controls.dwLineID = line.dwLineID;
    controls.cControls = line.cControls;
    controls.cbmxctrl = sizeof(MIXERCONTROLA);
    controls.pamxctrl = list.data();
    if (!mixer.GetControls(device, controls))
        return {};
    const uint32_t channels = std::clamp<uint32_t>(line.cChannels, 1, MaxChannels);
    std::vector<Control> found;
    for (const MIXERCONTROLA& control : list)
        if (control.dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME)
            found.push_back(Control{device, control.dwControlID, channels});
    return found;
}

// Runs use(mixer, control, details, values) on the line's volume controls
// in the order the search takes them, each with its current values read,
// until one answers true.
template <class Use>
bool SearchVolumeControls(uint32_t componentType, Use&& use) {
    VRSMixer& mixer = VRSMixer::Get();
    const uint32_t devices = mixer.CountDevices();
    for (uint32_t device = 0; device < devices; ++device) {
        for (const Control& control : VolumeControls(mixer, device, componentType)) {
            std::vector<MIXERCONTROLDETAILS_UNSIGNED> values(control.channels);
            MIXERCONTROLDETAILS details{};
            details.cbStruct = sizeof details;
            details.dwControlID = control.controlId;
            details.cChannels = control.channels;
            details.cbDetails = sizeof(MIXERCONTROLDETAILS_UNSIGNED);
            details.paDetails = values.data();
            if (mixer.GetValues(device, details) && use(mixer, control, details, values))
                return true;
        }
    }
    return false;
}

} // namespace

bool VRSMixerVolume::Read(uint32_t componentType, uint32_t& packed) {
    return SearchVolumeControls(componentType, [&](VRSMixer&, const Control& control, MIXERCONTROLDETAILS&,
                                                   const std::vector<MIXERCONTROLDETAILS_UNSIGNED>& values) {
        const uint32_t left = values[0].dwValue * 100 / FullScale;
        const uint32_t right = control.channels > 1 ? values[1].dwValue * 100 / FullScale : left;
        packed = right << 16 | left;
        return true;
    });
}

bool VRSMixerVolume::Write(uint32_t componentType, int32_t left, int32_t right) {
    return SearchVolumeControls(componentType, [&](VRSMixer& mixer, const Control& control,
                                                   MIXERCONTROLDETAILS& details,
                                                   std::vector<MIXERCONTROLDETAILS_UNSIGNED>& values) {
        // Further channels keep the values just read.
        values[0].dwValue = DWORD(left * int32_t(FullScale) / 100);
        if (control.channels > 1)
            values[1].dwValue = DWORD(right * int32_t(FullScale) / 100);
        return mixer.SetValues(control.device, details);
    });
}
