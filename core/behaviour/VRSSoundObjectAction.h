#pragma once
#include <cstdint>

#include "core/behaviour/VRSObjectAction.h"

// The actions of sound objects and of the sound manager {0,0,2}: play (code
// 200) a range a number of times, stop (201) after a fade, set the volume
// (300), absolute or relative to the channel's current percent, over a fade.
// Stop and volume name the channels they act on at the sound manager
// (Wave, Midi, CDAudio bits).
//
// Stored form: the base fields, then the fields of the action code, each in
// a guard of its own (missing: the constructor's value): play from (u32), to
// (u32), loops (i16); stop fade (u32), channels (u8); volume relative (u8),
// volume (i16), fade (u32), channels (u8). Other codes store nothing more.
class VRSSoundObjectAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 4);
    enum Channel : uint8_t { Wave = 1, Midi = 2, CDAudio = 4, AllChannels = 7 };
    static constexpr uint32_t ToTheEnd = 0xFFFFFFFF;

    VRSSoundObjectAction() : VRSSoundObjectAction(ClassCode, 0) {}
    // From 0 to the end, no repetition, no fade, every channel, volume 100
    // absolute.
    VRSSoundObjectAction(VRSClassCode classCode, int32_t instance) : VRSObjectAction(classCode, instance) {}
    VRSSoundObjectAction(const VRSSoundObjectAction& other) = default;
    ~VRSSoundObjectAction() override;

    VRSSoundObjectAction* Clone() const override;

    uint32_t GetFrom() const { return from; }
    uint32_t GetTo() const { return to; }
    int16_t GetLoops() const { return loops; }
    void SetRange(uint32_t newFrom, uint32_t newTo, int16_t newLoops) {
        from = newFrom;
        to = newTo;
        loops = newLoops;
    }
    uint32_t GetFade() const { return fade; }
    void SetFade(uint32_t milliseconds) { fade = milliseconds; }
    uint8_t GetChannels() const { return channels; }
    void SetChannels(uint8_t bits) { channels = bits; }
    bool IsRelative() const { return relative != 0; }
    int16_t GetVolume() const { return volume; }
    void SetVolume(int16_t percent, bool isRelative) {
        volume = percent;
        relative = isRelative ? 1 : 0;
    }

    // The play of a sound object that a stop it posts to itself belongs to:
    // that stop does nothing once the object has begun another play. 0 (a
    // stop read or sent by anyone else): whatever plays.
    uint32_t GetPlay() const { return play; }
    void SetPlay(uint32_t serial) { play = serial; }

protected:
    void ReadFields(VRSCompiledFile& file) override;

private:
    uint32_t from = 0;
    uint32_t to = ToTheEnd;
    int16_t loops = 0;
    uint32_t fade = 0;
    uint8_t channels = AllChannels;
    uint8_t relative = 0;
    int16_t volume = 100;
    uint32_t play = 0;
};
