/*
 * Maps the channel operations of the sound object onto the MIDI calls of the sound receiver. Play,
 * stop and fade name this object; the volume calls name none and act on the channel.
 */
#include "objects/sound/VRSMidiObject.h"

#include "core/app/VRSSoundReceiver.h"
#include "core/behaviour/VRSActionCodes.h"

int32_t VRSMidiObject::PlayChannel(VRSSoundReceiver& sound, int32_t loops, uint32_t from, uint32_t to) {
    return sound.PlayMidi(*this, loops, from, to);
}

void VRSMidiObject::StopChannel(VRSSoundReceiver& sound) { sound.StopMidi(this); }

void VRSMidiObject::FadeChannel(VRSSoundReceiver& sound, uint32_t milliseconds, int32_t target) {
    sound.FadeMidi(milliseconds, target, this);
}

void VRSMidiObject::SetChannelVolume(VRSSoundReceiver& sound, int32_t percent) { sound.SetMidiVolume(percent); }

int32_t VRSMidiObject::GetChannelVolume(const VRSSoundReceiver& sound) const { return sound.GetMidiVolume(); }

// The code after this one is what the base takes as the end notice.
int32_t VRSMidiObject::GetStartedNotice() const { return VRSActionCode::MidiStarted; }
