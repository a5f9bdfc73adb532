/*
 * Passes MCI commands to the system or to an installed replacement. The static helpers go through
 * Get for each call, so a replacement takes effect at once, even for devices already open.
 */
#include "presentation/sound/VRSMci.h"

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

bool VRSMci::AskStatus(MCIDEVICEID device, DWORD item, DWORD track, DWORD_PTR& answer) {
    MCI_STATUS_PARMS status{};
    status.dwItem = item;
    status.dwTrack = track;
    // Without MCI_TRACK the item is asked of the whole device and dwTrack is ignored.
    const DWORD_PTR flags = MCI_STATUS_ITEM | (track ? MCI_TRACK : 0);
    if (Get().SendCommand(device, MCI_STATUS, flags, &status) != 0)
        return false;
    // Written only on success; a refused question leaves the caller's value as it was.
    answer = status.dwReturn;
    return true;
}

void VRSMci::CloseDevice(MCIDEVICEID device) {
    MCI_GENERIC_PARMS close{};
    Get().SendCommand(device, MCI_CLOSE, MCI_WAIT, &close);
}

VRSMci& VRSMci::Get() { return installed ? *installed : systemMci; }

// Only the pointer is kept, so the object must outlive its use here.
void VRSMci::Install(VRSMci* mci) { installed = mci; }
