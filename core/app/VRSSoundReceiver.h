#pragma once
#include <cstdint>

#include "core/app/VRSActionReceiver.h"

class VRSObject;
class VRSWaveSource;

// What the player core and the page objects know of the single owner of
// wave, MIDI and CD-audio output: the receiver {0,0,2}. The sound manager of
// the presentation layer implements it; the application makes it through
// its VRSSoundMaker.
//
// Durations are in milliseconds and count the repetitions: -1 for a play
// without end, 0 for one that did not start. Volumes are percent (0 to 100)
// of the level each mixer line had when the manager was made. An object
// given to a play is the one the channel's start and stop notices go to
// (null: nobody).
class VRSSoundReceiver : public VRSActionReceiver {
public:
    static constexpr int32_t ReceiverInstance = 2;

    VRSSoundReceiver() : VRSActionReceiver(MakeClassCode(0, 0), ReceiverInstance) {}

    // Wave. A source given to PlayWaveSource stays the caller's; one given to
    // PlayWaveObject becomes the manager's when the play starts (else it
    // stays the caller's), and the object's play number names the play.
    virtual int32_t PlayWaveSource(VRSWaveSource* source, const VRSActionReceiver* object, int32_t loops,
                                   uint32_t from, uint32_t to) = 0;
    virtual int32_t PlayWaveObject(VRSWaveSource* source, int32_t& playNumber, const VRSActionReceiver* object,
                                   int32_t loops, uint32_t from, uint32_t to) = 0;
    // Stops the wave when it plays that source; null: whatever plays.
    virtual void StopWave(const VRSWaveSource* source = nullptr) = 0;
    // Stops the wave only while the play number is the current one.
    virtual void StopWaveIfCurrent(int32_t playNumber) = 0;
    // The position of the play of that source (null: the current one): -1
    // when none or another plays, -2 when the play has finished.
    virtual int32_t WavePosition(const VRSWaveSource* source) = 0;
    virtual bool HasWavePlayer() = 0;

    // MIDI and CD audio; a stop given an object stops only its play.
    virtual int32_t PlayMidi(VRSObject& object, int32_t loops, uint32_t from, uint32_t to) = 0;
    virtual void StopMidi(const VRSObject* object = nullptr) = 0;
    virtual int32_t PlayCDAudio(VRSObject& object, int32_t loops, uint32_t from, uint32_t to) = 0;
    virtual void StopCDAudio(const VRSObject* object = nullptr) = 0;
    // Every channel, whoever started it.
    virtual void StopAll() = 0;

    // Fades the channel from its current percent to the target over the time
    // given; a source, play number or object that is not the current one
    // changes nothing.
    virtual void FadeWave(uint32_t milliseconds, int32_t target, const VRSWaveSource* source) = 0;
    virtual void FadeWaveIfCurrent(uint32_t milliseconds, int32_t target, int32_t playNumber) = 0;
    virtual void FadeMidi(uint32_t milliseconds, int32_t target, const VRSObject* object) = 0;
    virtual void FadeCDAudio(uint32_t milliseconds, int32_t target, const VRSObject* object) = 0;
    // Sets the channel's volume at once, ending a fade that runs on it.
    virtual void SetWaveVolume(int32_t percent) = 0;
    virtual void SetMidiVolume(int32_t percent) = 0;
    virtual void SetCDVolume(int32_t percent) = 0;
    // The channel's current percent, which relative volume changes start from.
    virtual int32_t GetWaveVolume() const = 0;
    virtual int32_t GetMidiVolume() const = 0;
    virtual int32_t GetCDVolume() const = 0;
};
