#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

#include "presentation/sound/VRSTrackPlayer.h"

class VRSChannelNotices;

// Plays audio-CD tracks through the MCI "cdaudio" device, opened for each
// play. Positions are TMSF: the track in the low byte, then minutes, seconds
// and frames into it; a start of 0 is the first track, and without an end
// the play runs to the start of the next track (the last one to the end of
// the disc). MCI reports the end of each play to a hidden window of class
// "CD_PLAYER", which plays the range again while repetitions are left; only
// the successful end of the play of the device open now counts. It tells
// the channel notices when a play starts (CDAudioStarted) and stops
// (CDAudioEnded).
class VRSCDPlayer : public VRSTrackPlayer {
public:
    static constexpr const char* WindowClass = "CD_PLAYER";
    static constexpr MCIDEVICEID NoDevice = MCIDEVICEID(-1);
    static constexpr uint32_t ToTheEnd = 0xFFFFFFFF;
    static constexpr int32_t Endless = -1;
    // A track byte of an end that means the end of the disc.
    static constexpr uint8_t LastTrack = 99;

    explicit VRSCDPlayer(VRSChannelNotices& notices);
    // Stops, and destroys the window.
    ~VRSCDPlayer() override;

    // Opens the device and plays from..to (ToTheEnd: to the next track),
    // loops more times (Endless: without end), after stopping the play
    // before; false when nothing plays (the device is then closed).
    bool Play(int32_t loops, uint32_t from, uint32_t to);
    // With a device open: stops and closes it (CDAudioEnded).
    void Stop();
    // The last play's length including its repetitions, -1 without end; a
    // length that the device could not give leaves the one before.
    int32_t GetDuration() const { return duration; }
    bool IsOpen() const { return device != NoDevice; }
    HWND GetWindow() const { return window; }

    int32_t PlayFor(VRSObject& object, int32_t loops, uint32_t from, uint32_t to) override;
    void StopAndClose() override { Stop(); }

    // The milliseconds of an MSF position (minutes, seconds, frames in its
    // low three bytes; 75 frames a second, taken as 13 ms each).
    static int64_t MsfMilliseconds(uint32_t minutes, uint32_t seconds, uint32_t frames);

private:
    void PlayEnded(WPARAM status, LPARAM device);
    bool Open();
    void CloseDevice();
    // The range's length; false when the device cannot give a track's start.
    bool RangeLength(int64_t& length);
    bool TrackStart(uint32_t track, uint32_t tracks, int64_t& start);
    MCIERROR SendPlay();

    VRSChannelNotices& notices;
    MCIDEVICEID device = NoDevice;
    HWND window = nullptr;
    uint32_t from = 0;
    uint32_t to = ToTheEnd;
    int32_t loopsLeft = 0;
    int32_t duration = 0;
};
