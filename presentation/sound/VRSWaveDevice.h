#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

// The system's wave output as the wave player drives it: the wave mapper
// opened with a window for its completions (MM_WOM_DONE), headers prepared,
// written, reset and unprepared, and the position of the play. Everything
// that plays waves calls it here, so that tests can put a device of their
// own in its place. Answers are the system's MMRESULT codes.
class VRSWaveDevice {
public:
    virtual ~VRSWaveDevice() = default;

    // The wave output devices; 0 when there is none or the wave mapper's
    // capabilities cannot be read.
    virtual uint32_t CountDevices() = 0;
    // The wave mapper with this format; its completions go to the window.
    virtual MMRESULT Open(HWAVEOUT& device, const WAVEFORMATEX* format, HWND window) = 0;
    virtual MMRESULT Prepare(HWAVEOUT device, WAVEHDR* header) = 0;
    virtual MMRESULT Unprepare(HWAVEOUT device, WAVEHDR* header) = 0;
    virtual MMRESULT Write(HWAVEOUT device, WAVEHDR* header) = 0;
    virtual MMRESULT Reset(HWAVEOUT device) = 0;
    virtual MMRESULT GetPosition(HWAVEOUT device, MMTIME& time) = 0;
    virtual MMRESULT Close(HWAVEOUT device) = 0;

    // The device in use.
    static VRSWaveDevice& Get();
    // Puts a device in place of the system's; null puts the system's back.
    // The caller keeps ownership.
    static void Install(VRSWaveDevice* device);
};
