// objects/sound/: The sound objects: wave, MIDI and CD audio, playing through the sound manager's channels. Start with
// VRSSoundObject, then VRSWaveObject.

#pragma once
#include <cstdint>

#include "core/tree/VRSObject.h"

class VRSSoundObjectAction;
class VRSSoundReceiver;

// The invisible page objects that play a sound through the sound manager's
// channel of their kind (wave, MIDI, CD audio), only through what the core
// knows of it (VRSSoundReceiver). They start with their page or when shown
// (flag PlaysAtStart), or on the actions play (200), stop (201) and volume
// (300); they fade in and out, and broadcast the start and the end of their
// playback (700 and 701) to the objects of the pages shown, which
// synchronization triggers turn into events. A new play on a channel
// replaces the one before.
class VRSSoundObject : public VRSObject {
public:
    enum Flag : uint8_t {
        StoredFlag = 0x01,   // stored and copied, not used by the player
        PlaysAtStart = 0x02, // at page begin (active, interactive view) and whenever shown
        StopsWave = 0x04,    // before playing, the wave channel stops
        StopsMidi = 0x08,
        StopsCDAudio = 0x10,
        StopsAtPageEnd = 0x20, // its own playback stops when its page instance ends
        CopiedFlags = 0x3F,
    };
    static constexpr uint32_t ToTheEnd = 0xFFFFFFFF;

    // After the event list and map: flags (u8) and loops (i16), which every
    // record holds; then from (u32), to (u32), volume (i16), fade-in (u32) and
    // fade-out (u32), each in a guard of its own (missing: 0, the end, 100,
    // 0, 0). Times are in ms (positions of CD audio are TMSF); loops are the
    // repetitions after the first play, -1 without end.
    class VRSSoundProperties : public VRSObjectObjectProperties {
    public:
        void Read(VRSCompiledFile& file) override;
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
        // The flags of CopiedFlags and every field, then the events and the map.
        void CopyFrom(const VRSObjectProperties& other) override;

        uint8_t flags = 0;
        int16_t loops = 0;
        uint32_t from = 0;
        uint32_t to = ToTheEnd;
        int16_t volume = 100;
        uint32_t fadeIn = 0;
        uint32_t fadeOut = 0;
    };

    using VRSObject::VRSObject;

    // Stops the channels its flags name, then sends itself the play of its
    // record's range.
    void Play();

    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    // Plays when its flag asks and the page begins active on an interactive view.
    void BeginPageInstance(VRSPageInstance& instance, bool active) override;
    void EndPageInstance(bool active) override;
    // Plays again when its flag asks. Hiding (the object base's) does not
    // stop the sound.
    void Show(int32_t depth) override;

    virtual const VRSSoundProperties& GetSoundProperties() const = 0;

protected:
    // The kind's channel at the sound manager. The play answers its length
    // in ms including the repetitions, -1 without end, 0 when it did not start.
    virtual int32_t PlayChannel(VRSSoundReceiver& sound, int32_t loops, uint32_t from, uint32_t to) = 0;
    virtual void StopChannel(VRSSoundReceiver& sound) = 0;
    virtual void FadeChannel(VRSSoundReceiver& sound, uint32_t milliseconds, int32_t target) = 0;
    virtual void SetChannelVolume(VRSSoundReceiver& sound, int32_t percent) = 0;
    virtual int32_t GetChannelVolume(const VRSSoundReceiver& sound) const = 0;
    // The channel's started notice; the ended one follows it.
    virtual int32_t GetStartedNotice() const = 0;
    // Whether the fades and the faded stop follow a play of that length.
    virtual bool FollowsPlay(int32_t length) const { return true; }
    // Whether the kind takes pause (202) and resume (203), without effect.
    virtual bool TakesPauseAndResume() const { return false; }
    // At page begin, before it may play: false when it has nothing to play.
    virtual bool PrepareAtPageBegin() { return true; }

    // The application's sound manager; null without one.
    static VRSSoundReceiver* GetSound();

private:
    void ReceivePlay(const VRSSoundObjectAction& action);
    void ReceiveStop(const VRSSoundObjectAction& action);
    void ReceiveVolume(const VRSSoundObjectAction& action);
    // Posts the action to the object itself, delayed by that many ms.
    void PostToSelf(uint32_t delay, VRSSoundObjectAction* action);
    void AddressToSelf(VRSObjectAction& action) const;

    // Names the play begun last, which a posted stop belongs to. It starts
    // at 1 for "none yet": 0 is a stop's "whatever plays", and the final stop
    // of a fade begun before any play must not stop the first.
    uint32_t plays = 1;
};
