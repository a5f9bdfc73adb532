// presentation/sound/: Sound: the sound manager with its wave, MIDI and CD players, and the seams over the wave
// device, the mixers and MCI. Start with VRSSoundManager, then VRSWavePlayer.

#pragma once
#include <cstdint>
#include <functional>

#include "core/app/VRSSoundReceiver.h"
#include "core/tree/VRSObject.h"
#include "foundation/KTAutoPtr.h"
#include "foundation/VRSObjectCode.h"
#include "media/VRSWaveSourceWatcher.h"
#include "presentation/sound/VRSChannelNotices.h"
#include "presentation/sound/VRSMixerVolume.h"
#include "presentation/sound/VRSTrackPlayer.h"
#include "presentation/sound/VRSWavePlayer.h"

class VRSSoundObjectAction;

// The single owner of sound output, the receiver {0,0,2}: one wave channel
// (its VRSWavePlayer), one MIDI channel and one CD-audio channel (their
// VRSTrackPlayer, when it has them). It keeps the source and the object of
// each play, passes the players' start and stop notices on to the object
// that started the channel, stops channels, and sets and fades their volumes
// on the system mixer's lines in percent of the levels it found when it was
// made, which it puts back when it goes.
//
// Fades step every 100 ms through actions it posts to itself; a volume set
// or a new fade ends the fade that ran on the channel, and a step left over
// from it does nothing.
class VRSSoundManager : public VRSSoundReceiver, public VRSChannelNotices, public VRSWaveSourceWatcher {
public:
    // Channel indexes; a channel's bit in the actions is 1 << index.
    enum ChannelIndex : int32_t { WaveChannel = 0, MidiChannel = 1, CDChannel = 2, ChannelCount = 3 };
    static constexpr uint32_t FadeStepDelay = 100;

    // Makes a channel's player, which reports to the notices given; null
    // makers, or makers that answer null, leave the channel without one.
    using TrackPlayerMaker = std::function<VRSTrackPlayer*(VRSChannelNotices&)>;

    // Registers, makes the wave player and the MIDI player, keeps the maker
    // of the CD player, which is made on its first play, and reads the
    // mixer's start-up volumes.
    explicit VRSSoundManager(TrackPlayerMaker makeMidiPlayer = nullptr, TrackPlayerMaker makeCDPlayer = nullptr);
    // Stops everything, restores the start-up volumes it read, unregisters.
    ~VRSSoundManager() override;

    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;

    int32_t PlayWaveSource(VRSWaveSource* source, const VRSActionReceiver* object, int32_t loops, uint32_t from,
                           uint32_t to) override;
    int32_t PlayWaveObject(VRSWaveSource* source, int32_t& playNumber, const VRSActionReceiver* object,
                           int32_t loops, uint32_t from, uint32_t to) override;
    void StopWave(const VRSWaveSource* source = nullptr) override;
    void StopWaveIfCurrent(int32_t playNumber) override;
    int32_t WavePosition(const VRSWaveSource* source) override;
    bool HasWavePlayer() override { return true; }
    int32_t PlayMidi(VRSObject& object, int32_t loops, uint32_t from, uint32_t to) override;
    void StopMidi(const VRSObject* object = nullptr) override;
    int32_t PlayCDAudio(VRSObject& object, int32_t loops, uint32_t from, uint32_t to) override;
    void StopCDAudio(const VRSObject* object = nullptr) override;
    void StopAll() override;

    void FadeWave(uint32_t milliseconds, int32_t target, const VRSWaveSource* source) override;
    void FadeWaveIfCurrent(uint32_t milliseconds, int32_t target, int32_t playNumber) override;
    void FadeMidi(uint32_t milliseconds, int32_t target, const VRSObject* object) override;
    void FadeCDAudio(uint32_t milliseconds, int32_t target, const VRSObject* object) override;
    void SetWaveVolume(int32_t percent) override { SetVolume(WaveChannel, percent); }
    void SetMidiVolume(int32_t percent) override { SetVolume(MidiChannel, percent); }
    void SetCDVolume(int32_t percent) override { SetVolume(CDChannel, percent); }
    int32_t GetWaveVolume() const override { return channels[WaveChannel].percent; }
    int32_t GetMidiVolume() const override { return channels[MidiChannel].percent; }
    int32_t GetCDVolume() const override { return channels[CDChannel].percent; }

    // A wave source that is being destroyed: when it plays, the player lets
    // go of it (it is not deleted here).
    void ReleaseSource(VRSWaveSource& source) override;
    // A player's notice, to the object that started its channel.
    void NotifyChannel(int32_t notice) override;

    VRSWavePlayer& GetWavePlayer() { return *wavePlayer; }

private:
    struct Fade {
        bool running = false;
        // Names the fade in its posted steps, so that a step of an ended one does nothing.
        uint32_t number = 0;
        uint32_t start = 0;
        uint32_t duration = 0;
        int32_t from = 0;
        int32_t to = 0;
    };
    struct Channel {
        uint32_t mixerLine;
        bool startupRead = false;
        // The control's own values: whole percents would lose a little on each run.
        VRSMixerVolume::Levels startupVolume;
        int32_t percent = 0;
        Fade fade;
        VRSObjectCode object{0, 0, 0};
        VRSObjectCode view{0, 0, 0};
        VRSObjectCode page{0, 0, 0};
    };

    int32_t PlayWave(VRSWaveSource* source, const VRSActionReceiver* object, int32_t loops, uint32_t from,
                     uint32_t to, bool takesSource);
    int32_t WaveDuration(int32_t loops, uint32_t from, uint32_t to);
    void ForgetWave();
    void ForgetEveryWave();
    void StopMidiNow();
    void StopCDNow();
    void Record(ChannelIndex index, const VRSActionReceiver* object);
    void Forget(ChannelIndex index);
    void ReceiveStop(VRSObjectAction& action);
    void ReceiveVolume(const VRSSoundObjectAction& action);
    void FadeChannel(ChannelIndex index, uint32_t milliseconds, int32_t target);
    void StepFade(ChannelIndex index, uint32_t fadeNumber);
    void SetVolume(ChannelIndex index, int32_t percent);
    void ApplyPercent(ChannelIndex index, int32_t percent);
    void PostToSelf(uint32_t delay, VRSObjectAction* action);

    KTAutoPtr<VRSWavePlayer> wavePlayer;
    KTAutoPtr<VRSTrackPlayer> midiPlayer;
    KTAutoPtr<VRSTrackPlayer> cdPlayer;
    TrackPlayerMaker makeCDPlayer;
    VRSWaveSource* currentSource = nullptr;
    bool ownsSource = false;
    int32_t playCounter = 0;
    KTAutoPtr<VRSObject> midiObject;
    const VRSObject* cdObject = nullptr;
    Channel channels[ChannelCount];
};
