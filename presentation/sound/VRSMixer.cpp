/*
 * Forwards each mixer call to the Windows mixer API and turns its result code into true or false.
 * VRSMixer::Get hands out the installed replacement if there is one, else the one system mixer,
 * which keeps no state of its own.
 */
#include "presentation/sound/VRSMixer.h"

namespace {

// MIXER_OBJECTF_MIXER lets a device number stand where a handle could, so no mixer is opened and
// none has to be closed.
HMIXEROBJ Identifier(uint32_t device) { return reinterpret_cast<HMIXEROBJ>(uintptr_t(device)); }

class SystemMixer : public VRSMixer {
public:
    uint32_t CountDevices() override { return mixerGetNumDevs(); }
    bool GetLine(uint32_t device, MIXERLINEA& line) override {
        MIXERCAPSA caps{};
        if (mixerGetDevCapsA(device, &caps, sizeof caps) != MMSYSERR_NOERROR)
            return false;
        // The API needs the size set before the call; dwComponentType comes from the caller and
        // selects the line.
        line.cbStruct = sizeof line;
        return mixerGetLineInfoA(Identifier(device), &line, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) ==
               MMSYSERR_NOERROR;
    }
    bool GetControls(uint32_t device, MIXERLINECONTROLSA& controls) override {
        return mixerGetLineControlsA(Identifier(device), &controls, MIXER_OBJECTF_MIXER | MIXER_GETLINECONTROLSF_ALL) ==
               MMSYSERR_NOERROR;
    }
    bool GetValues(uint32_t device, MIXERCONTROLDETAILS& details) override {
        return mixerGetControlDetailsA(Identifier(device), &details,
                                       MIXER_OBJECTF_MIXER | MIXER_GETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
    }
    bool SetValues(uint32_t device, MIXERCONTROLDETAILS& details) override {
        return mixerSetControlDetails(Identifier(device), &details,
                                      MIXER_OBJECTF_MIXER | MIXER_SETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
    }
};

SystemMixer systemMixer;
VRSMixer* installed = nullptr;

} // namespace

VRSMixer& VRSMixer::Get() { return installed ? *installed : systemMixer; }

void VRSMixer::Install(VRSMixer* mixer) { installed = mixer; }
