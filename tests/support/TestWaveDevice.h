#pragma once
// TestWaveDevice: the wave output device in place of the system's for its
// lifetime. Written buffers queue up; the test plays them (PlayNext), which
// appends their bytes to `played`, marks them done and posts MM_WOM_DONE to
// the window given at the open, as the system's device does. Each call can
// be told to fail. Or the buffers finish as the clock passes their
// duration (PlayTo): a buffer written to an idle device starts at once,
// each other one when the one before it ends.
//
//   TestWaveDevice device;
//   player.Start();
//   while (device.PlayNext()) PumpMessages();
//   device.PlayTo(VRSClock::Read());   // or: what has finished by now
#include <cstdint>
#include <deque>
#include <vector>

#include "presentation/sound/VRSWaveDevice.h"

class TestWaveDevice : public VRSWaveDevice {
public:
    explicit TestWaveDevice(uint32_t devices = 1) : devices(devices) { VRSWaveDevice::Install(this); }
    ~TestWaveDevice() override { VRSWaveDevice::Install(nullptr); }
    TestWaveDevice(const TestWaveDevice&) = delete;
    TestWaveDevice& operator=(const TestWaveDevice&) = delete;

    uint32_t CountDevices() override { return devices; }
    MMRESULT Open(HWAVEOUT& device, const WAVEFORMATEX* format, HWND window) override;
    MMRESULT Prepare(HWAVEOUT device, WAVEHDR* header) override;
    MMRESULT Unprepare(HWAVEOUT device, WAVEHDR* header) override;
    MMRESULT Write(HWAVEOUT device, WAVEHDR* header) override;
    MMRESULT Reset(HWAVEOUT device) override;
    MMRESULT GetPosition(HWAVEOUT device, MMTIME& time) override;
    MMRESULT Close(HWAVEOUT device) override;

    // Plays the oldest buffer written; false when none waits.
    bool PlayNext();
    // Plays every buffer whose duration has passed by `now` (the clock's ms).
    void PlayTo(uint32_t now);

    uint32_t devices;
    bool failsOpen = false;
    bool failsPrepare = false;
    bool failsWrite = false;
    bool failsReset = false;
    // What GetPosition answers, whatever format was asked for.
    MMTIME position{};
    std::vector<uint8_t> played;
    std::deque<WAVEHDR*> queued;
    // When each queued buffer finishes playing, by the clock.
    std::deque<uint32_t> ends;
    uint32_t bytesPerSecond = 0;
    bool isOpen = false;
    int32_t opens = 0;
    int32_t prepared = 0; // headers prepared and not yet unprepared
    HWND window = nullptr;
};
