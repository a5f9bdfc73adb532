#pragma once
#include <cstdint>

#include "objects/sound/VRSSoundObject.h"

// A sound object that plays the WAVE data of its first resource child on
// the wave channel. Its play number names its playback to the sound manager,
// so that it stops and fades only its own play, not a later one.
class VRSWaveObject : public VRSSoundObject {
public:
    class VRSWaveProperties : public VRSSoundProperties {
    public:
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
    };

    using VRSSoundObject::VRSSoundObject;
    // A copy has not played yet.
    VRSWaveObject(const VRSWaveObject& other) : VRSSoundObject(other) {}

    const VRSSoundProperties& GetSoundProperties() const override { return GetWaveProperties(); }
    virtual const VRSWaveProperties& GetWaveProperties() const = 0;
    // -1 until it plays.
    int32_t GetPlayNumber() const { return playNumber; }

protected:
    // Nothing without a resource child; the manager takes the source when
    // the play starts.
    int32_t PlayChannel(VRSSoundReceiver& sound, int32_t loops, uint32_t from, uint32_t to) override;
    void StopChannel(VRSSoundReceiver& sound) override;
    void FadeChannel(VRSSoundReceiver& sound, uint32_t milliseconds, int32_t target) override;
    void SetChannelVolume(VRSSoundReceiver& sound, int32_t percent) override;
    int32_t GetChannelVolume(const VRSSoundReceiver& sound) const override;
    int32_t GetStartedNotice() const override;
    // A play that did not start neither fades nor stops.
    bool FollowsPlay(int32_t length) const override { return length != 0; }
    bool TakesPauseAndResume() const override { return true; }
    // Its first resource child registers its resource: without one it has
    // nothing to play.
    bool PrepareAtPageBegin() override;

private:
    int32_t playNumber = -1;
};
