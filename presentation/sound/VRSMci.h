#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

// The Media Control Interface as the players of MIDI files, CD-audio tracks
// and MCI videos drive it: commands sent with their parameter structures
// (never command strings, so that no path from a publication becomes part
// of a command text), and the count of MIDI output devices. Everything that
// drives MCI calls it here, so that tests can put devices of their own in
// its place. Answers are the system's MCIERROR codes.
class VRSMci {
public:
    virtual ~VRSMci() = default;

    // mciSendCommand: the message's flags and its parameter structure.
    virtual MCIERROR SendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, void* parameters) = 0;
    // The MIDI output devices; 0 when there is none or the MIDI mapper's
    // capabilities cannot be read.
    virtual uint32_t CountMidiOutputs() = 0;

    // The item's MCI_STATUS of the device (of the track, unless it is 0), in
    // the device's time format; false when MCI refuses it.
    static bool AskStatus(MCIDEVICEID device, DWORD item, DWORD track, DWORD_PTR& answer);
    // MCI_CLOSE, waiting for it.
    static void CloseDevice(MCIDEVICEID device);

    // The interface in use.
    static VRSMci& Get();
    // Puts one in place of the system's; null puts the system's back. The
    // caller keeps ownership.
    static void Install(VRSMci* mci);
};
