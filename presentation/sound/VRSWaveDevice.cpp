/*
 * Forwards wave output calls to the Windows multimedia functions and keeps one device choice for
 * the whole process: Get answers the installed device, or the system's while none is installed.
 */
#include "presentation/sound/VRSWaveDevice.h"

namespace {

class SystemWaveDevice : public VRSWaveDevice {
public:
    uint32_t CountDevices() override {
        WAVEOUTCAPSA caps{};
        if (waveOutGetDevCapsA(WAVE_MAPPER, &caps, sizeof caps) != MMSYSERR_NOERROR)
            return 0;
        return waveOutGetNumDevs();
    }
    MMRESULT Open(HWAVEOUT& device, const WAVEFORMATEX* format, HWND window) override {
        // With CALLBACK_WINDOW the completions are posted as window messages, so they arrive only
        // while the window's thread runs its message loop.
        return waveOutOpen(&device, WAVE_MAPPER, format, DWORD_PTR(window), 0, CALLBACK_WINDOW);
    }
    MMRESULT Prepare(HWAVEOUT device, WAVEHDR* header) override {
        return waveOutPrepareHeader(device, header, sizeof *header);
    }
    MMRESULT Unprepare(HWAVEOUT device, WAVEHDR* header) override {
        return waveOutUnprepareHeader(device, header, sizeof *header);
    }
    MMRESULT Write(HWAVEOUT device, WAVEHDR* header) override { return waveOutWrite(device, header, sizeof *header); }
    MMRESULT Reset(HWAVEOUT device) override { return waveOutReset(device); }
    MMRESULT GetPosition(HWAVEOUT device, MMTIME& time) override {
        return waveOutGetPosition(device, &time, sizeof time);
    }
    MMRESULT Close(HWAVEOUT device) override { return waveOutClose(device); }
};

SystemWaveDevice systemDevice;
VRSWaveDevice* installed = nullptr;

} // namespace

VRSWaveDevice& VRSWaveDevice::Get() { return installed ? *installed : systemDevice; }

// Only the pointer is kept, so a device must be replaced here before it is destroyed.
void VRSWaveDevice::Install(VRSWaveDevice* device) { installed = device; }
