#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

#include "foundation/KTString.h"
#include "presentation/sound/VRSTrackPlayer.h"

class VRSChannelNotices;

// Plays a MIDI file through the MCI "sequencer" device, in milliseconds, a
// range of it a number of times: MCI reports the end of each play to a
// hidden window of class "VRSMIDI" (made only when there is a MIDI output
// device), which plays the range again while repetitions are left. Only the
// successful end of the play of the device open now counts: the notice of a
// play that was stopped or replaced, arriving late, changes nothing. It
// tells the channel notices when a play starts (MidiStarted) and stops
// (MidiEnded). The sound manager owns the one instance.
class VRSMidiPlayer : public VRSTrackPlayer {
public:
    static constexpr const char* WindowClass = "VRSMIDI";
    static constexpr uint32_t ToTheEnd = 0xFFFFFFFF;
    static constexpr int32_t Endless = -1;

    // Counts the MIDI output devices; only with one makes its window.
    explicit VRSMidiPlayer(VRSChannelNotices& notices);
    // Destroys the window and closes the device.
    ~VRSMidiPlayer() override;

    // Opens the file (closing the device open before), in milliseconds, and
    // takes the length of its first track as the duration; false when the
    // device does not open, its MIDI port is taken or the length cannot be
    // had (the device is then closed).
    bool Open(const KTString& path);
    // Plays from..to ms (ToTheEnd: the end), loops more times (Endless:
    // without end), after stopping a play in progress.
    bool Play(int32_t loops, uint32_t from, uint32_t to);
    // While playing: stops (MidiEnded) and handles at once the notices then
    // waiting for the window.
    void Stop();
    void Close();
    // The last play's length including its repetitions (-1 without end), or
    // the file's length after Open.
    int32_t GetDuration() const { return duration; }
    bool IsPlaying() const { return playing; }
    HWND GetWindow() const { return window; }

    // The file of the object's first resource child, opened and played.
    int32_t PlayFor(VRSObject& object, int32_t loops, uint32_t from, uint32_t to) override;
    void StopAndClose() override;

private:
    // The end of a play, as MCI reports it.
    void PlayEnded(WPARAM status, LPARAM device);
    MCIERROR SendPlay(bool always);
    // Not playing any more (MidiEnded).
    void EndPlay();
    void CloseDevice();

    VRSChannelNotices& notices;
    MCIDEVICEID device = 0;
    bool playing = false;
    int32_t loopsLeft = 0;
    uint32_t from = 0;
    uint32_t to = ToTheEnd;
    HWND window = nullptr;
    int32_t length = 0;
    int32_t duration = 0;
    KTString path;
};
