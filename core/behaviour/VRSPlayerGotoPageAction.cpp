/*
 * Builds, copies and reads the action that sends the player to another page or makes it quit.
 * ToPlayer fills a fresh action and returns it by value, while a stored action gets its codes
 * through ReadFields.
 */
#include "core/behaviour/VRSPlayerGotoPageAction.h"

#include "core/app/VRSPlayer.h"
#include "core/behaviour/VRSActionCodes.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSPlayerGotoPageAction::VRSPlayerGotoPageAction(VRSClassCode classCode, int32_t instance)
    : VRSObjectAction(classCode, instance) {}

VRSPlayerGotoPageAction::~VRSPlayerGotoPageAction() = default;

VRSPlayerGotoPageAction VRSPlayerGotoPageAction::ToPlayer(int32_t actionCode, const VRSObjectCode& target,
                                                          const VRSObjectCode& viewSelector) {
    VRSPlayerGotoPageAction action;
    action.SetReceiverCode(VRSObjectCode(0, 0, VRSPlayer::ReceiverInstance));
    action.SetActionCode(actionCode);
    action.SetTarget(target);
    action.SetViewSelector(viewSelector);
    return action;
}

VRSPlayerGotoPageAction VRSPlayerGotoPageAction::MakeQuit() {
    return ToPlayer(VRSActionCode::Quit, VRSObjectCode(0, 0, 0), VRSObjectCode(0, 0, 5));
}

VRSPlayerGotoPageAction* VRSPlayerGotoPageAction::Clone() const { return new VRSPlayerGotoPageAction(*this); }

void VRSPlayerGotoPageAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    // The view selector is stored before the target. Both have the same type, so swapping these
    // two lines would still compile but exchange the two codes.
    ReadField(file, viewSelector);
    ReadField(file, target);
}
