/*
 * Runs a sound's life through actions: page events call Play, which sends channel stops and then a
 * play action addressed to this object, and ReceiveAction turns that into calls on the channel
 * hooks of the derived class. Fades that end in a stop work by posting a delayed stop action back
 * to the same object. The play counter ties such a stop to the play it was meant for, so it must
 * be raised before anything is posted for a new play.
 */
#include "objects/sound/VRSSoundObject.h"

#include <algorithm>

#include "core/app/VRSApp.h"
#include "core/app/VRSPageView.h"
#include "core/app/VRSSoundReceiver.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSSoundObjectAction.h"
#include "core/publication/VRSPageInstance.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

const VRSObjectCode NoCode{0, 0, 0};

struct ChannelStop {
    uint8_t flag;
    int32_t action;
};
constexpr ChannelStop ChannelStops[] = {
    {VRSSoundObject::StopsWave, VRSActionCode::StopWave},
    {VRSSoundObject::StopsMidi, VRSActionCode::StopMidi},
    {VRSSoundObject::StopsCDAudio, VRSActionCode::StopCDAudio},
};

} // namespace

// Fields are read in stored order. Flags and loops are required; a record that lacks the later
// ones gets the whole range, volume 100 and no fades.
void VRSSoundObject::VRSSoundProperties::Read(VRSCompiledFile& file) {
    VRSObjectObjectProperties::Read(file);
    ReadField(file, flags);
    ReadField(file, loops);
    ReadOptionalField(file, from, 0);
    ReadOptionalField(file, to, ToTheEnd);
    ReadOptionalField(file, volume, 100);
    ReadOptionalField(file, fadeIn, 0);
    ReadOptionalField(file, fadeOut, 0);
}

void VRSSoundObject::VRSSoundProperties::CopyFrom(const VRSObjectProperties& other) {
    if (const auto* record = dynamic_cast<const VRSSoundProperties*>(&other)) {
        // Flags outside CopiedFlags are dropped, so a copy can behave differently from its source.
        flags = record->flags & CopiedFlags;
        loops = record->loops;
        from = record->from;
        to = record->to;
        volume = record->volume;
        fadeIn = record->fadeIn;
        fadeOut = record->fadeOut;
    }
    VRSObjectObjectProperties::CopyFrom(other);
}

VRSSoundReceiver* VRSSoundObject::GetSound() {
    VRSApp* app = VRSGetApp();
    return app ? app->GetSoundManager() : nullptr;
}

void VRSSoundObject::AddressToSelf(VRSObjectAction& action) const {
    action.SetReceiverCode(GetCode());
    action.SetViewCode(GetViewCode());
    action.SetPageCode(GetPageCode());
}

// The stops go out before the play; the other way round, a stop for this sound's own channel would
// end the play just begun.
void VRSSoundObject::Play() {
    VRSApp* app = VRSGetApp();
    if (!app)
        return;
    const VRSSoundProperties& record = GetSoundProperties();
    for (const ChannelStop& stop : ChannelStops) {
        if (!(record.flags & stop.flag))
            continue;
        VRSObjectAction action;
        // Addressed to the sound receiver rather than to an object on a page, hence no view or
        // page code.
        action.SetReceiverCode(VRSObjectCode(0, 0, VRSSoundReceiver::ReceiverInstance));
        action.SetViewCode(NoCode);
        action.SetPageCode(NoCode);
        action.SetActionCode(stop.action);
        app->SendAction(action);
    }
    VRSSoundObjectAction play;
    AddressToSelf(play);
    play.SetActionCode(VRSActionCode::Play);
    // The range and loops travel in the action, and ReceivePlay takes them from there; volume and
    // fades it takes from the record.
    play.SetRange(record.from, record.to, record.loops);
    app->SendAction(play);
}

bool VRSSoundObject::ReceiveAction(VRSObjectAction& action, VRSActionContext& context) {
    const int32_t code = action.GetActionCode();
    // Play, Stop and SetVolume count only in an action of this type, which carries their range,
    // fade or volume. Other codes go on to the tests below.
    if (const auto* sound = dynamic_cast<const VRSSoundObjectAction*>(&action)) {
        switch (code) {
        case VRSActionCode::Play:
            ReceivePlay(*sound);
            return true;
        case VRSActionCode::Stop:
            ReceiveStop(*sound);
            return true;
        case VRSActionCode::SetVolume:
            ReceiveVolume(*sound);
            return true;
        default:
            break;
        }
    }
    if ((code == VRSActionCode::Pause || code == VRSActionCode::Resume) && TakesPauseAndResume())
        return true;
    if (code == GetStartedNotice()) {
        NotifyStarted();
        return true;
    }
    // The end notice is the start notice plus one, so a channel's two codes must stay adjacent.
    if (code == GetStartedNotice() + 1) {
        NotifyEnded();
        return true;
    }
    return VRSObject::ReceiveAction(action, context);
}

// The faded stop falls due the fade-out before the end; at once when the
// play is no longer than its fade-out (or did not start).
void VRSSoundObject::ReceivePlay(const VRSSoundObjectAction& action) {
    VRSSoundReceiver* sound = GetSound();
    if (!sound)
        return;
    const VRSSoundProperties& record = GetSoundProperties();
    // Raised even if the play then fails, which makes stops still pending from earlier plays
    // stale.
    ++plays;
    // Set before the channel starts, so that a fade-in rises from silence instead of beginning
    // with a burst at full volume.
    SetChannelVolume(*sound, record.fadeIn ? 0 : record.volume);
    const int32_t length = PlayChannel(*sound, action.GetLoops(), action.GetFrom(), action.GetTo());
    if (!FollowsPlay(length))
        return;
    if (record.fadeIn)
        FadeChannel(*sound, record.fadeIn, record.volume);
    // A length of -1 posts no stop. A length of 10000 with a fade-out of 2000 posts it after 8000;
    // a length of 1500 posts it with delay 0.
    if (record.fadeOut && length != -1) {
        auto* stop = new VRSSoundObjectAction;
        stop->SetActionCode(VRSActionCode::Stop);
        stop->SetFade(record.fadeOut);
        stop->SetPlay(plays);
        const uint32_t played = uint32_t(std::max(length, 0));
        PostToSelf(played > record.fadeOut ? played - record.fadeOut : 0, stop);
    }
}

// The fade-out of an earlier play, still pending, would cut a replay short;
// so would the final stop of a fade begun before it.
void VRSSoundObject::ReceiveStop(const VRSSoundObjectAction& action) {
    VRSSoundReceiver* sound = GetSound();
    // Play number 0 stops whichever play is running; another number must match the counter. A stop
    // posted for play 1 is ignored once play 2 has begun.
    if (!sound || (action.GetPlay() != 0 && action.GetPlay() != plays))
        return;
    if (action.GetFade() == 0) {
        StopChannel(*sound);
        return;
    }
    FadeChannel(*sound, action.GetFade(), 0);
    // The clone with fade 0 comes back here when the fade is over and takes the branch above,
    // which stops the channel and ends the chain.
    VRSSoundObjectAction* final = action.Clone();
    final->SetFade(0);
    final->SetPlay(plays);
    PostToSelf(action.GetFade(), final);
}

void VRSSoundObject::ReceiveVolume(const VRSSoundObjectAction& action) {
    VRSSoundReceiver* sound = GetSound();
    if (!sound)
        return;
    // A relative volume is added to the channel's current one: 20 on a channel at 50 fades to 70.
    const int32_t target = action.GetVolume() + (action.IsRelative() ? GetChannelVolume(*sound) : 0);
    FadeChannel(*sound, action.GetFade(), target);
}

// The action must come from new: it is handed to the application with its delay, or deleted here
// when there is none.
void VRSSoundObject::PostToSelf(uint32_t delay, VRSSoundObjectAction* action) {
    AddressToSelf(*action);
    if (VRSApp* app = VRSGetApp())
        app->PostAction(delay, action, nullptr);
    else
        delete action;
}

void VRSSoundObject::BeginPageInstance(VRSPageInstance& instance, bool active) {
    VRSObject::BeginPageInstance(instance, active);
    if (!PrepareAtPageBegin())
        return;
    const VRSPageView* view = instance.GetView();
    // Starting with the page needs the flag, an active instance and an interactive view.
    if ((GetSoundProperties().flags & PlaysAtStart) && active && view && view->IsInteractive())
        Play();
}

// The channel is stopped directly, without an action or a fade, before the base ends the page
// instance.
void VRSSoundObject::EndPageInstance(bool active) {
    if (GetSoundProperties().flags & StopsAtPageEnd)
        if (VRSSoundReceiver* sound = GetSound())
            StopChannel(*sound);
    VRSObject::EndPageInstance(active);
}

// The start flag also plays the sound whenever the object is shown, before the base handles the
// showing.
void VRSSoundObject::Show(int32_t depth) {
    if (GetSoundProperties().flags & PlaysAtStart)
        Play();
    VRSObject::Show(depth);
}
