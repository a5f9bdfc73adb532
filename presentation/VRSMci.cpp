#include "presentation/VRSMci.h"

namespace {

class SystemMci : public VRSMci {
public:
    MCIERROR SendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, void* parameters) override {
        return mciSendCommandA(device, message, flags, DWORD_PTR(parameters));
    }
    uint32_t CountMidiOutputs() override {
        MIDIOUTCAPSA caps{};
        if (midiOutGetDevCapsA(MIDI_MAPPER, &caps, sizeof caps) != MMSYSERR_NOERROR)
            return 0;
        return midiOutGetNumDevs();
    }
};

SystemMci systemMci;
VRSMci* installed = nullptr;

} // namespace

VRSMci& VRSMci::Get() { return installed ? *installed : systemMci; }

void VRSMci::Install(VRSMci* mci) { installed = mci; }
