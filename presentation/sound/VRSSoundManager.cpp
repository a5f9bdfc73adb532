/*
 * Runs the wave, MIDI and CD channels: a play ends the one before it on its channel, records who
 * asked for it, then hands the work to the channel's player. The players report back through
 * NotifyChannel, which sends the notice to the recorded object. Such a notice can lead straight
 * into another play, so the order in which fields are set and cleared around the player calls
 * matters. Volumes are percents of the levels read at start-up, and fades advance through actions
 * that the manager posts to itself and takes in ReceiveAction.
 */
#include "presentation/sound/VRSSoundManager.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>

#include "core/app/VRSApp.h"
#include "core/app/VRSClock.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSSoundObjectAction.h"
#include "media/VRSWaveSource.h"
#include "presentation/sound/VRSMixerVolume.h"
#include "presentation/sound/VRSPlayLength.h"

namespace {

constexpr uint32_t ChannelBit(int32_t index) { return 1u << index; }

int32_t Percent(int32_t value) { return std::clamp(value, 0, 100); }

// Stands for no object: a channel recorded with it sends no notices.
const VRSObjectCode NoCode{0, 0, 0};

} // namespace

VRSSoundManager::VRSSoundManager(TrackPlayerMaker makeMidiPlayer, TrackPlayerMaker makeCD)
    : makeCDPlayer(std::move(makeCD)) {
    Register();
    wavePlayer.Reset(new VRSWavePlayer(*this));
    if (makeMidiPlayer)
        midiPlayer.Reset(makeMidiPlayer(*this));
    channels[WaveChannel].mixerLine = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
    channels[MidiChannel].mixerLine = MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER;
    channels[CDChannel].mixerLine = MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC;
    for (Channel& channel : channels)
        channel.startupRead = VRSMixerVolume::Read(channel.mixerLine, channel.startupVolume);
    VRSWaveSourceWatcher::Install(this);
}

// Only lines whose level was read are put back: writing a level never read
// would mute the line for the whole system.
VRSSoundManager::~VRSSoundManager() {
    // The watcher goes first, so that deleting an owned source below is not reported back to a
    // manager that is closing down.
    VRSWaveSourceWatcher::Install(nullptr);
    ForgetEveryWave();
    // The players go before the levels are put back, and the MIDI player before the object copy it
    // was given.
    wavePlayer.Reset();
    midiPlayer.Reset();
    cdPlayer.Reset();
    midiObject.Reset();
    for (const Channel& channel : channels)
        if (channel.startupRead)
            VRSMixerVolume::Write(channel.mixerLine, channel.startupVolume);
    Unregister();
}

int32_t VRSSoundManager::PlayWaveSource(VRSWaveSource* source, const VRSActionReceiver* object, int32_t loops,
                                        uint32_t from, uint32_t to) {
    return PlayWave(source, object, loops, from, to, false);
}

// The play counter counts before the open, so that the object holds the
// number of its play.
int32_t VRSSoundManager::PlayWaveObject(VRSWaveSource* source, int32_t& playNumber, const VRSActionReceiver* object,
                                        int32_t loops, uint32_t from, uint32_t to) {
    // Done before the number is taken, because a stop notice may start a play that counts too:
    // with the counter at 4, such a play takes 5 and this one 6.
    ForgetEveryWave();
    playNumber = ++playCounter;
    return PlayWave(source, object, loops, from, to, true);
}

int32_t VRSSoundManager::PlayWave(VRSWaveSource* source, const VRSActionReceiver* object, int32_t loops,
                                  uint32_t from, uint32_t to, bool takesSource) {
    // The old play ends before Record, so that its end notice still goes to the object that
    // started it.
    ForgetEveryWave();
    Record(WaveChannel, object);
    // On failure the source is neither kept nor deleted here, and the channel is left without an
    // object to notify.
    if (!wavePlayer->Open(source, loops, from, to)) {
        Forget(WaveChannel);
        return 0;
    }
    // PlayWaveObject has counted its play already. Counting the others here makes the number held
    // by an earlier wave object stale.
    if (!takesSource)
        ++playCounter;
    currentSource = source;
    ownsSource = takesSource;
    // WaveDuration reads currentSource, so it runs after that is set and before Start, whose
    // notice could lead to another play.
    const int32_t duration = WaveDuration(loops, from, to);
    wavePlayer->Start();
    return duration;
}

// The range's length times the plays, as the MIDI channel gives it: a wave
// object times its fade-out by this.
int32_t VRSSoundManager::WaveDuration(int32_t loops, uint32_t from, uint32_t to) {
    if (loops == VRSWavePlayer::Endless)
        return -1;
    const uint32_t bytesPerSecond = currentSource->GetFormat() ? currentSource->GetFormat()->nAvgBytesPerSec : 0;
    if (bytesPerSecond == 0)
        return 0;
    // In ms: 441000 bytes at 176400 bytes per second give 2500. Playing 500 to 2000 with loops 2
    // then lasts 1500 * 3 = 4500. The product is 64-bit because a 32-bit one would wrap for data
    // beyond about 4 MB.
    const int64_t length = int64_t(currentSource->GetDataLength()) * 1000 / bytesPerSecond;
    // An end beyond the data is cut to its length; a start beyond the end gives a negative length,
    // which VRSPlayLength turns into 0.
    const int64_t end = to == VRSWavePlayer::ToTheEnd ? length : std::min<int64_t>(to, length);
    return VRSPlayLength(end - int64_t(from), loops);
}

// The source is forgotten before the player lets go of it: the stop notice
// may start another play from inside.
void VRSSoundManager::ForgetWave() {
    if (!currentSource)
        return;
    VRSWaveSource* source = currentSource;
    const bool owned = ownsSource;
    currentSource = nullptr;
    ownsSource = false;
    wavePlayer->Close();
    if (owned)
        delete source;
}

// The stop notice of the play replaced may start another play from inside;
// that one goes too, so that no source is lost under the new play.
void VRSSoundManager::ForgetEveryWave() {
    while (currentSource)
        ForgetWave();
}

void VRSSoundManager::StopWave(const VRSWaveSource* source) {
    // Null stops whatever wave plays; a source that is not the current one leaves the play alone.
    if (currentSource && (!source || source == currentSource))
        ForgetWave();
}

void VRSSoundManager::StopWaveIfCurrent(int32_t playNumber) {
    // An object holding number 7 can no longer stop the channel once another play has made the
    // counter 8.
    if (playNumber == playCounter)
        ForgetWave();
}

int32_t VRSSoundManager::WavePosition(const VRSWaveSource* source) {
    // Answers -1 when no wave is held, another source is asked about, or the play stopped
    // unfinished; -2 when it ran to its end and its source is still held.
    if (!currentSource || (source && source != currentSource))
        return -1;
    if (wavePlayer->IsPlaying())
        return wavePlayer->GetPosition();
    return wavePlayer->HasFinished() ? -2 : -1;
}

void VRSSoundManager::ReleaseSource(VRSWaveSource& source) {
    if (&source != currentSource)
        return;
    // Cleared before Close, so that a play started from the stop notice finds no old source to
    // delete a second time.
    currentSource = nullptr;
    ownsSource = false;
    wavePlayer->Close();
}

int32_t VRSSoundManager::PlayMidi(VRSObject& object, int32_t loops, uint32_t from, uint32_t to) {
    StopMidiNow();
    if (!midiPlayer)
        return 0;
    Record(MidiChannel, &object);
    // The channel keeps a copy, so later calls recognise the object by IsSameInstance and not by
    // its address.
    midiObject.Reset(object.Clone());
    const int32_t duration = midiPlayer->PlayFor(*midiObject, loops, from, to);
    // NotStarted is tested apart from the durations, since -1 is a valid answer for an endless
    // play.
    if (duration == VRSTrackPlayer::NotStarted) {
        midiObject.Reset();
        Forget(MidiChannel);
        return 0;
    }
    return duration;
}

void VRSSoundManager::StopMidi(const VRSObject* object) {
    if (midiObject && (!object || object->IsSameInstance(*midiObject)))
        StopMidiNow();
}

void VRSSoundManager::StopMidiNow() {
    // PlayMidi sets midiObject only after it has found a player, so the player needs no null test
    // here.
    if (!midiObject)
        return;
    midiPlayer->StopAndClose();
    midiObject.Reset();
}

int32_t VRSSoundManager::PlayCDAudio(VRSObject& object, int32_t loops, uint32_t from, uint32_t to) {
    // Made on the first play; when the maker answers null, the next play asks it again.
    if (!cdPlayer && makeCDPlayer)
        cdPlayer.Reset(makeCDPlayer(*this));
    if (!cdPlayer)
        return 0;
    StopCDNow();
    // Only the address is kept, to compare with later calls; it is not used to reach the object.
    cdObject = &object;
    Record(CDChannel, &object);
    const int32_t duration = cdPlayer->PlayFor(object, loops, from, to);
    if (duration == VRSTrackPlayer::NotStarted) {
        cdObject = nullptr;
        Forget(CDChannel);
        return 0;
    }
    return duration;
}

void VRSSoundManager::StopCDAudio(const VRSObject* object) {
    if (!object || object == cdObject)
        StopCDNow();
}

void VRSSoundManager::StopCDNow() {
    if (cdPlayer)
        cdPlayer->StopAndClose();
    cdObject = nullptr;
}

void VRSSoundManager::StopAll() {
    ForgetEveryWave();
    StopMidiNow();
    StopCDNow();
}

void VRSSoundManager::Record(ChannelIndex index, const VRSActionReceiver* object) {
    Channel& channel = channels[index];
    // Codes are copied instead of a pointer, so a notice can still be addressed when the object
    // itself is gone.
    channel.object = object ? object->GetCode() : NoCode;
    channel.view = object ? object->GetViewCode() : NoCode;
    channel.page = object ? object->GetPageCode() : NoCode;
}

void VRSSoundManager::Forget(ChannelIndex index) { Record(index, nullptr); }

// Notices come in pairs per channel: started, then ended.
void VRSSoundManager::NotifyChannel(int32_t notice) {
    // A notice 3 above WaveStarted gives 3 / 2 = 1, the MIDI channel, and being odd it is the
    // ended one of the pair.
    const int32_t index = (notice - VRSActionCode::WaveStarted) / 2;
    VRSApp* app = VRSGetApp();
    if (index < 0 || index >= ChannelCount || !app || channels[index].object == NoCode)
        return;
    VRSObjectAction action;
    action.SetReceiverCode(channels[index].object);
    action.SetViewCode(channels[index].view);
    action.SetPageCode(channels[index].page);
    action.SetActionCode(notice);
    app->SendAction(action);
}

void VRSSoundManager::FadeWave(uint32_t milliseconds, int32_t target, const VRSWaveSource* source) {
    if (!source || source == currentSource)
        FadeChannel(WaveChannel, milliseconds, target);
}

void VRSSoundManager::FadeWaveIfCurrent(uint32_t milliseconds, int32_t target, int32_t playNumber) {
    if (playNumber == playCounter)
        FadeChannel(WaveChannel, milliseconds, target);
}

void VRSSoundManager::FadeMidi(uint32_t milliseconds, int32_t target, const VRSObject* object) {
    // A MIDI fade needs a play being held, whereas wave and CD fades without a source or object
    // run on an idle channel too.
    if (midiObject && (!object || object->IsSameInstance(*midiObject)))
        FadeChannel(MidiChannel, milliseconds, target);
}

void VRSSoundManager::FadeCDAudio(uint32_t milliseconds, int32_t target, const VRSObject* object) {
    if (!object || object == cdObject)
        FadeChannel(CDChannel, milliseconds, target);
}

// A new fade ends the one that ran on the channel: its steps still queued
// carry the old number and do nothing.
void VRSSoundManager::FadeChannel(ChannelIndex index, uint32_t milliseconds, int32_t target) {
    Fade& fade = channels[index].fade;
    fade.running = true;
    ++fade.number;
    fade.start = VRSClock::Read();
    fade.duration = milliseconds;
    // Starting from the percent reached so far keeps the volume from jumping when one fade
    // replaces another.
    fade.from = channels[index].percent;
    fade.to = Percent(target);
    // The first step runs at once. With 0 ms it applies the target and posts nothing, so a fade of
    // 0 is a plain volume change.
    StepFade(index, fade.number);
}

void VRSSoundManager::StepFade(ChannelIndex index, uint32_t fadeNumber) {
    Fade& fade = channels[index].fade;
    if (!fade.running || fadeNumber != fade.number)
        return;
    // The unsigned difference stays right when the 32-bit count wraps: from 0xFFFFFFF0 to 0x10 is
    // 32.
    const uint32_t elapsed = VRSClock::Read() - fade.start;
    // Taking the finished case first also keeps a duration of 0 out of the division below.
    if (elapsed >= fade.duration) {
        fade.running = false;
        ApplyPercent(index, fade.to);
        return;
    }
    // From 80 to 20 in 1000 ms, after 300 ms: 80 + (-60 * 300 / 1000) = 62. The level follows the
    // time elapsed, not the number of steps, so late steps do not lengthen the fade.
    ApplyPercent(index, fade.from + int32_t(int64_t(fade.to - fade.from) * elapsed / fade.duration));
    auto* step = new VRSObjectAction;
    // The step codes follow the channel order; ReceiveAction subtracts WaveFadeStep to get the
    // index back.
    step->SetActionCode(VRSActionCode::WaveFadeStep + int32_t(index));
    step->SetExtraWord(fadeNumber);
    PostToSelf(FadeStepDelay, step);
}

void VRSSoundManager::SetVolume(ChannelIndex index, int32_t percent) {
    channels[index].fade.running = false;
    ApplyPercent(index, Percent(percent));
}

// Percent of the start-up level of each side; a line whose level could not
// be read is left alone.
void VRSSoundManager::ApplyPercent(ChannelIndex index, int32_t percent) {
    Channel& channel = channels[index];
    // Kept even when the line cannot be written, so that the volume getters and relative changes
    // go on working from it.
    channel.percent = percent;
    if (channel.startupRead)
        VRSMixerVolume::Write(channel.mixerLine, channel.startupVolume.Scaled(percent));
}

void VRSSoundManager::PostToSelf(uint32_t delay, VRSObjectAction* action) {
    // Takes over the action: the application gets it for posting, or it is deleted here when there
    // is no application.
    action->SetReceiverCode(GetCode());
    action->SetViewCode(NoCode);
    action->SetPageCode(NoCode);
    if (VRSApp* app = VRSGetApp())
        app->PostAction(delay, action, nullptr);
    else
        delete action;
}

bool VRSSoundManager::ReceiveAction(VRSObjectAction& action, VRSActionContext&) {
    const int32_t code = action.GetActionCode();
    switch (code) {
    case VRSActionCode::Stop:
        ReceiveStop(action);
        return true;
    case VRSActionCode::SetVolume:
        // A SetVolume action of another class names no channels: it counts as handled but changes
        // nothing.
        if (auto* sound = dynamic_cast<VRSSoundObjectAction*>(&action))
            ReceiveVolume(*sound);
        return true;
    case VRSActionCode::StopWave:
        StopWave(nullptr);
        return true;
    case VRSActionCode::StopMidi:
        StopMidi(nullptr);
        return true;
    case VRSActionCode::StopCDAudio:
        StopCDAudio(nullptr);
        return true;
    case VRSActionCode::WaveFadeStep:
    case VRSActionCode::MidiFadeStep:
    case VRSActionCode::CDAudioFadeStep:
        StepFade(ChannelIndex(code - VRSActionCode::WaveFadeStep), action.GetExtraWord());
        return true;
    default:
        return false;
    }
}

// A faded stop fades the channels to silence and stops them once the fade
// is over, through a copy of itself without the fade.
void VRSSoundManager::ReceiveStop(VRSObjectAction& action) {
    auto* sound = dynamic_cast<VRSSoundObjectAction*>(&action);
    // A plain stop action carries no channel bits, so it stops all three channels.
    if (!sound) {
        StopAll();
        return;
    }
    const uint8_t bits = sound->GetChannels();
    // The copy posted at the end of a faded stop comes back through this branch, with the same
    // channel bits.
    if (sound->GetFade() == 0) {
        if (bits & ChannelBit(WaveChannel))
            StopWave(nullptr);
        if (bits & ChannelBit(MidiChannel))
            StopMidi(nullptr);
        if (bits & ChannelBit(CDChannel))
            StopCDAudio(nullptr);
        return;
    }
    if (bits & ChannelBit(WaveChannel))
        FadeWave(sound->GetFade(), 0, nullptr);
    if (bits & ChannelBit(MidiChannel))
        FadeMidi(sound->GetFade(), 0, nullptr);
    if (bits & ChannelBit(CDChannel))
        FadeCDAudio(sound->GetFade(), 0, nullptr);
    VRSSoundObjectAction* final = sound->Clone();
    final->SetFade(0);
    PostToSelf(sound->GetFade(), final);
}

void VRSSoundManager::ReceiveVolume(const VRSSoundObjectAction& action) {
    for (int32_t index = 0; index < ChannelCount; ++index) {
        if (!(action.GetChannels() & ChannelBit(index)))
            continue;
        // A relative volume adds to the percent reached now, even in mid-fade. FadeChannel limits
        // the sum: 80 + 30 becomes 100, and 20 - 50 becomes 0.
        const int32_t target = action.GetVolume() + (action.IsRelative() ? channels[index].percent : 0);
        switch (index) {
        case WaveChannel:
            FadeWave(action.GetFade(), target, nullptr);
            break;
        case MidiChannel:
            FadeMidi(action.GetFade(), target, nullptr);
            break;
        // Only CDChannel gets here, as the loop ends below ChannelCount.
        default:
            FadeCDAudio(action.GetFade(), target, nullptr);
            break;
        }
    }
}
