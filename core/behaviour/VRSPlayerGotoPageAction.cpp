#include "core/behaviour/VRSPlayerGotoPageAction.h"

#include "core/app/VRSPlayer.h"
#include "core/behaviour/VRSActionCodes.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSPlayerGotoPageAction::VRSPlayerGotoPageAction(VRSClassCode classCode, int32_t instance)
    : VRSObjectAction(classCode, instance) {}

VRSPlayerGotoPageAction::~VRSPlayerGotoPageAction() = default;

VRSPlayerGotoPageAction VRSPlayerGotoPageAction::MakeQuit() {
    VRSPlayerGotoPageAction quit;
    quit.SetReceiverCode(VRSObjectCode(0, 0, VRSPlayer::ReceiverInstance));
    quit.SetActionCode(VRSActionCode::Quit);
    quit.SetViewSelector(VRSObjectCode(0, 0, 5));
    quit.SetTarget(VRSObjectCode(0, 0, 0));
    return quit;
}

VRSPlayerGotoPageAction* VRSPlayerGotoPageAction::Clone() const { return new VRSPlayerGotoPageAction(*this); }

void VRSPlayerGotoPageAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    ReadField(file, viewSelector);
    ReadField(file, target);
}
