#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

// The system's mixers as the sound manager reads and sets line volumes: the
// mixer devices by number (the number serves as the mixer's identifier), a
// device's line of a component type, the line's controls and their values.
// Everything that reaches the mixers calls it here, so that tests can put
// mixers of their own in its place.
class VRSMixer {
public:
    virtual ~VRSMixer() = default;

    virtual uint32_t CountDevices() = 0;
    // The device's capabilities can be read and it has a line of the
    // component type that `line` names; the line is filled in.
    virtual bool GetLine(uint32_t device, MIXERLINEA& line) = 0;
    // Every control of the line that `controls` names, into its list.
    virtual bool GetControls(uint32_t device, MIXERLINECONTROLSA& controls) = 0;
    // A control's unsigned values, one per channel.
    virtual bool GetValues(uint32_t device, MIXERCONTROLDETAILS& details) = 0;
    virtual bool SetValues(uint32_t device, MIXERCONTROLDETAILS& details) = 0;

    // The mixers in use.
    static VRSMixer& Get();
    // Puts mixers in place of the system's; null puts the system's back.
    // The caller keeps ownership.
    static void Install(VRSMixer* mixer);
};
