/*
 * Ties a receiver's table entry to its lifetime: the registered flag guards against entering or
 * removing it twice, and the destructor takes out an entry that is still there.
 */
#include "core/app/VRSActionReceiver.h"

#include "core/app/VRSApp.h"
#include "core/app/VRSReceiverTable.h"

VRSActionReceiver::VRSActionReceiver(VRSClassCode classCode, int32_t instance) : VRSFileObject(classCode, instance) {}

// The flag is not copied, so the copy needs its own Register call.
VRSActionReceiver::VRSActionReceiver(const VRSActionReceiver& other)
    : VRSFileObject(other) {}

VRSActionReceiver::~VRSActionReceiver() { Unregister(); }

bool VRSActionReceiver::ReceiveAction(VRSObjectAction&, VRSActionContext&) { return false; }

VRSObjectCode VRSActionReceiver::GetViewCode() const { return VRSObjectCode(0, 0, 0); }

VRSObjectCode VRSActionReceiver::GetPageCode() const { return VRSObjectCode(0, 0, 0); }

void VRSActionReceiver::Register() {
    if (registered)
        return;
    VRSApp* app = VRSGetApp();
    // The flag stays 0 here, so a later call can still register.
    if (!app)
        return;
    app->GetReceiverTable().Insert(this);
    registered = 1;
}

void VRSActionReceiver::Unregister() {
    if (!registered)
        return;
    if (VRSApp* app = VRSGetApp())
        app->GetReceiverTable().Remove(this);
    registered = 0;
}
