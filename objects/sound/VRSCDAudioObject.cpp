/*
 * Maps the channel operations of the sound object onto the CD-audio calls of the sound receiver.
 * Play, stop and fade pass this object along, while volume is set and read for the channel as a
 * whole.
 */
#include "objects/sound/VRSCDAudioObject.h"

#include "core/app/VRSSoundReceiver.h"
#include "core/behaviour/VRSActionCodes.h"

int32_t VRSCDAudioObject::PlayChannel(VRSSoundReceiver& sound, int32_t loops, uint32_t from, uint32_t to) {
    return sound.PlayCDAudio(*this, loops, from, to);
}

void VRSCDAudioObject::StopChannel(VRSSoundReceiver& sound) { sound.StopCDAudio(this); }

void VRSCDAudioObject::FadeChannel(VRSSoundReceiver& sound, uint32_t milliseconds, int32_t target) {
    sound.FadeCDAudio(milliseconds, target, this);
}

void VRSCDAudioObject::SetChannelVolume(VRSSoundReceiver& sound, int32_t percent) { sound.SetCDVolume(percent); }

int32_t VRSCDAudioObject::GetChannelVolume(const VRSSoundReceiver& sound) const { return sound.GetCDVolume(); }

// The base also takes this code plus one, as the notice that the play ended.
int32_t VRSCDAudioObject::GetStartedNotice() const { return VRSActionCode::CDAudioStarted; }
