#pragma once
#include <cstdint>

#include "vrsfile/VRSFileObject.h"

class VRSActionContext;
class VRSObjectAction;

// Base of everything that receives actions. An action names its receiver by
// three codes (the receiver's own code, the code of its view, the code of its
// page), because one page object can be shown in several views at once; while
// registered, the receiver is entered in the application's receiver table
// under those three codes.
class VRSActionReceiver : public VRSFileObject {
public:
    VRSActionReceiver(VRSClassCode classCode, int32_t instance);
    // The copy has the same code and is not registered.
    VRSActionReceiver(const VRSActionReceiver& other);
    VRSActionReceiver& operator=(const VRSActionReceiver&) = delete;
    ~VRSActionReceiver() override;

    // True when the receiver handled the action's code. Default false.
    virtual bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context);
    // The view and page the receiver belongs to; {0,0,0} for both by default.
    virtual VRSObjectCode GetViewCode() const;
    virtual VRSObjectCode GetPageCode() const;

    // Enters the receiver in the application's table once; a second call does nothing.
    void Register();
    // Takes it out again; nothing when not registered or when the application is gone.
    void Unregister();
    bool IsRegistered() const { return registered != 0; }

private:
    int32_t registered = 0;
};
