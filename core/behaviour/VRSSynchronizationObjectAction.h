#pragma once
#include "core/behaviour/VRSObjectAction.h"
#include "foundation/VRSObjectCode.h"

// The run-time notice that an object's media started (action code
// VRSActionCode::ObjectStarted) or ended (ObjectEnded), broadcast to every
// object shown; it carries the code of the object that started or ended.
// Never stored.
class VRSSynchronizationObjectAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(0, 0);

    // Source none.
    VRSSynchronizationObjectAction() : VRSObjectAction(ClassCode, 0) {}
    VRSSynchronizationObjectAction(const VRSSynchronizationObjectAction& other) = default;
    ~VRSSynchronizationObjectAction() override;

    VRSSynchronizationObjectAction* Clone() const override;

    const VRSObjectCode& GetSource() const { return source; }
    void SetSource(const VRSObjectCode& code) { source = code; }

private:
    VRSObjectCode source;
};
