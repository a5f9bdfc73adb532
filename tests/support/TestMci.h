#pragma once
// TestMci: the Media Control Interface in place of the system's for its
// lifetime. It plays the devices' part: each open gives a new device id; a
// "sequencer" has a length, a "cdaudio" device a disc of tracks (each
// track's start as an MSF position, and the disc's end). Every command is
// logged as a line ("open sequencer C:\a.mid", "set 1 ms", "status 1
// length track 1", "play 1 from 2000 to 5000 notify", "stop 1", "close 1");
// a command fails when its line starts with one of `failing`. The end of a
// play is sent when the test asks (EndPlay), with the status and the device
// it names, as MM_MCINOTIFY to the window the play named; a play stopped or
// replaced while it waits for its end gets MCI's "aborted" or "superseded"
// notice, as the system's does, and a seek cuts it short as a stop does.
//
//   TestMci mci;
//   mci.tracks = {Msf(0, 2, 0), Msf(4, 0, 0)};
//   ... play ...
//   mci.EndPlay();   // the last play ended; then pump the messages
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/sound/VRSMci.h"

class TestMci : public VRSMci {
public:
    TestMci() { VRSMci::Install(this); }
    ~TestMci() override { VRSMci::Install(nullptr); }
    TestMci(const TestMci&) = delete;
    TestMci& operator=(const TestMci&) = delete;

    MCIERROR SendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, void* parameters) override;
    uint32_t CountMidiOutputs() override { return midiOutputs; }

    static DWORD Msf(int minutes, int seconds, int frames) { return MCI_MAKE_MSF(minutes, seconds, frames); }
    static DWORD Tmsf(int track, int minutes, int seconds, int frames) {
        return MCI_MAKE_TMSF(track, minutes, seconds, frames);
    }

    // The play waiting for its end ends (none: nothing): its successful
    // notice.
    void EndPlay();
    // A notice of that status and device to the window the last play named,
    // as one of a play long gone arrives late.
    void SendNotice(WPARAM status, MCIDEVICEID device);
    // The devices open now.
    int32_t OpenDevices() const { return int32_t(open.size()); }
    // The log lines that start with `prefix`.
    int32_t Count(const std::string& prefix) const;

    uint32_t midiOutputs = 1;
    uint32_t sequenceLength = 5000;
    std::vector<DWORD> tracks;            // the start of each track, MSF
    DWORD discEnd = 0;                    // MSF
    bool givesDiscEndAsTrack = true;      // the track after the last starts at the disc's end
    std::vector<std::string> failing;
    std::vector<std::string> log;
    MCIDEVICEID lastDevice = 0;
    HWND lastWindow = nullptr;
    // Every notice sent, with its status and device, also those of plays
    // that named no window: a test without windows hands them on itself.
    struct Notice {
        WPARAM status;
        MCIDEVICEID device;
    };
    std::vector<Notice> notices;

private:
    struct Device {
        MCIDEVICEID id;
        std::string type;
    };
    struct WaitingPlay {
        MCIDEVICEID device = 0;
        HWND window = nullptr;
    };

    MCIERROR Open(DWORD_PTR flags, MCI_OPEN_PARMSA& parameters);
    MCIERROR Status(const std::string& device, DWORD_PTR flags, MCI_STATUS_PARMS& parameters);
    MCIERROR Play(MCIDEVICEID device, DWORD_PTR flags, const MCI_PLAY_PARMS& parameters);
    const Device* Find(MCIDEVICEID device) const;
    bool Fails(const std::string& line) const;
    // The play waiting on the device, if any, gets this notice.
    void Interrupt(MCIDEVICEID device, WPARAM status);

    std::vector<Device> open;
    std::vector<WaitingPlay> waiting;
    MCIDEVICEID nextDevice = 1;
};
