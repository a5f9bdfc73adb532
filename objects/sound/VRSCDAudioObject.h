#pragma once
#include <cstdint>

#include "objects/sound/VRSSoundObject.h"

// A sound object that plays audio-CD tracks on the CD-audio channel; its
// positions are TMSF (the track in the low byte). It hands itself to the
// sound manager, which stops and fades only the play of the same instance.
class VRSCDAudioObject : public VRSSoundObject {
public:
    class VRSCDAudioProperties : public VRSSoundProperties {
    public:
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
    };

    using VRSSoundObject::VRSSoundObject;

    const VRSSoundProperties& GetSoundProperties() const override { return GetCDAudioProperties(); }
    virtual const VRSCDAudioProperties& GetCDAudioProperties() const = 0;

protected:
    int32_t PlayChannel(VRSSoundReceiver& sound, int32_t loops, uint32_t from, uint32_t to) override;
    void StopChannel(VRSSoundReceiver& sound) override;
    void FadeChannel(VRSSoundReceiver& sound, uint32_t milliseconds, int32_t target) override;
    void SetChannelVolume(VRSSoundReceiver& sound, int32_t percent) override;
    int32_t GetChannelVolume(const VRSSoundReceiver& sound) const override;
    int32_t GetStartedNotice() const override;
};
