/*
 * Plays a wave resource on the sound manager's wave channel and controls that playback. The play
 * call gets the object's play number, and stop and fade hand the number back to name their own
 * playback. The volume calls carry no number, so they act on the channel as a whole.
 */
#include "objects/sound/VRSWaveObject.h"

#include "core/app/VRSApp.h"
#include "core/app/VRSSoundReceiver.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/resources/VRSResourceManager.h"
#include "core/tree/VRSResourceObject.h"
#include "media/VRSResourceWaveSource.h"

int32_t VRSWaveObject::PlayChannel(VRSSoundReceiver& sound, int32_t loops, uint32_t from, uint32_t to) {
    VRSResourceObject* resource = GetResourceAt(0);
    VRSApp* app = VRSGetApp();
    VRSResourceManager* resources = app ? app->GetResourceManager() : nullptr;
    if (!resource || !resources)
        return 0;
    auto* source = new VRSResourceWaveSource(*resources, resource->GetResourceId());
    const int32_t length = sound.PlayWaveObject(source, playNumber, this, loops, from, to);
    // Length 0 means the play did not start, so the source still belongs here; -1 or a positive
    // length leaves it with the manager.
    if (length == 0)
        delete source;
    return length;
}

void VRSWaveObject::StopChannel(VRSSoundReceiver& sound) { sound.StopWaveIfCurrent(playNumber); }

void VRSWaveObject::FadeChannel(VRSSoundReceiver& sound, uint32_t milliseconds, int32_t target) {
    sound.FadeWaveIfCurrent(milliseconds, target, playNumber);
}

void VRSWaveObject::SetChannelVolume(VRSSoundReceiver& sound, int32_t percent) { sound.SetWaveVolume(percent); }

int32_t VRSWaveObject::GetChannelVolume(const VRSSoundReceiver& sound) const { return sound.GetWaveVolume(); }

int32_t VRSWaveObject::GetStartedNotice() const { return VRSActionCode::WaveStarted; }

bool VRSWaveObject::PrepareAtPageBegin() {
    VRSResourceObject* resource = GetResourceAt(0);
    return resource && resource->Load(0) != 0;
}
