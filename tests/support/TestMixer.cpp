#include "tests/support/TestMixer.h"

#include <algorithm>

namespace {

// Line n has control 2n (mute) and 2n + 1 (volume).
constexpr uint32_t VolumeControl(uint32_t line) { return 2 * line + 1; }

} // namespace

TestMixer::Line& TestMixer::AddLine(uint32_t device, uint32_t componentType, std::vector<uint32_t> values) {
    devices = std::max(devices, device + 1);
    lines.push_back(Line{device, componentType, std::move(values)});
    return lines.back();
}

bool TestMixer::GetLine(uint32_t device, MIXERLINEA& line) {
    for (size_t index = 0; index < lines.size(); ++index) {
        if (lines[index].device != device || lines[index].componentType != line.dwComponentType)
            continue;
        line.dwLineID = DWORD(index);
        line.cChannels = DWORD(lines[index].values.size());
        line.cControls = 2;
        return true;
    }
    return false;
}

bool TestMixer::GetControls(uint32_t device, MIXERLINECONTROLSA& controls) {
    if (controls.cControls < 2 || controls.dwLineID >= lines.size())
        return false;
    controls.pamxctrl[0].dwControlID = 2 * controls.dwLineID;
    controls.pamxctrl[0].dwControlType = MIXERCONTROL_CONTROLTYPE_MUTE;
    controls.pamxctrl[1].dwControlID = VolumeControl(controls.dwLineID);
    controls.pamxctrl[1].dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    return true;
}

TestMixer::Line* TestMixer::Find(uint32_t device, uint32_t controlId) {
    const uint32_t index = controlId / 2;
    if (controlId % 2 == 0 || index >= lines.size() || lines[index].device != device)
        return nullptr;
    return &lines[index];
}

bool TestMixer::GetValues(uint32_t device, MIXERCONTROLDETAILS& details) {
    Line* line = Find(device, details.dwControlID);
    if (!line || !line->readable || details.cChannels != line->values.size())
        return false;
    auto* values = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details.paDetails);
    for (size_t channel = 0; channel < line->values.size(); ++channel)
        values[channel].dwValue = line->values[channel];
    return true;
}

bool TestMixer::SetValues(uint32_t device, MIXERCONTROLDETAILS& details) {
    Line* line = Find(device, details.dwControlID);
    if (!line || !line->settable || details.cChannels != line->values.size())
        return false;
    const auto* values = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(details.paDetails);
    for (size_t channel = 0; channel < line->values.size(); ++channel)
        line->values[channel] = values[channel].dwValue;
    ++line->sets;
    return true;
}
