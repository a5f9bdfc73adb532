#pragma once
#include <cstdint>

class VRSObject;

// The player of the MIDI or the CD-audio channel as the sound manager drives
// it: the sequence of a MIDI object's file or the tracks of a CD-audio
// object. It reports its starts and stops (MidiStarted and MidiEnded, or
// CDAudioStarted and CDAudioEnded) to the manager's channel notices.
class VRSTrackPlayer {
public:
    virtual ~VRSTrackPlayer() = default;

    // What PlayFor answers for a play that did not start.
    static constexpr int32_t NotStarted = -2;

    // Opens the device for the object (which outlives the play) and plays
    // from, to, loops more times; the duration in ms including the
    // repetitions (0 for an empty range), -1 without end, NotStarted.
    virtual int32_t PlayFor(VRSObject& object, int32_t loops, uint32_t from, uint32_t to) = 0;
    // Stops when playing and closes the device.
    virtual void StopAndClose() = 0;
};
