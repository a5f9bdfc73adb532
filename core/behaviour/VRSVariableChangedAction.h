#pragma once
#include "core/behaviour/VRSObjectAction.h"
#include "foundation/KTString.h"
#include "vrsfile/VRSString.h"

// The run-time notice that a variable's value changed (action code
// VRSActionCode::VariableChanged), broadcast to every object of the pages
// shown so that the text fields showing the variable redraw themselves; it
// carries the variable's name. Never stored.
class VRSVariableChangedAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(0, 0);

    // The notice for the variable of that name, from no view and no page.
    explicit VRSVariableChangedAction(const KTString& name);
    VRSVariableChangedAction(const VRSVariableChangedAction& other) = default;
    ~VRSVariableChangedAction() override;

    VRSVariableChangedAction* Clone() const override;

    const VRSString& GetName() const { return name; }

private:
    VRSString name;
};
