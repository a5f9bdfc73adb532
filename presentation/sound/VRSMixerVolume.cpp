#include "presentation/sound/VRSMixerVolume.h"

#include <algorithm>
#include <vector>

#include "presentation/sound/VRSMixer.h"

namespace {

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

VRSMixerVolume::Levels VRSMixerVolume::Levels::Scaled(int32_t percent) const {
    const auto scale = [percent](uint32_t level) { return uint32_t(uint64_t(level) * uint32_t(percent) / 100); };
    return Levels{scale(left), scale(right)};
}

bool VRSMixerVolume::Read(uint32_t componentType, Levels& levels) {
    return SearchVolumeControls(componentType, [&](VRSMixer&, const Control& control, MIXERCONTROLDETAILS&,
                                                   const std::vector<MIXERCONTROLDETAILS_UNSIGNED>& values) {
        levels.left = values[0].dwValue;
        levels.right = control.channels > 1 ? values[1].dwValue : levels.left;
        return true;
    });
}

bool VRSMixerVolume::Write(uint32_t componentType, const Levels& levels) {
    return SearchVolumeControls(componentType, [&](VRSMixer& mixer, const Control& control,
                                                   MIXERCONTROLDETAILS& details,
                                                   std::vector<MIXERCONTROLDETAILS_UNSIGNED>& values) {
        // Further channels keep the values just read.
        values[0].dwValue = levels.left;
        if (control.channels > 1)
            values[1].dwValue = levels.right;
        return mixer.SetValues(control.device, details);
    });
}
