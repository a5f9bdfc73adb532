#pragma once
#include "core/behaviour/VRSTrigger.h"

class VRSCompiledFile;

// The object is being shown on an interactive view. Every automatic-start
// firing matches every stored automatic-start trigger; each object asks only
// its own map. Stored form: an empty record.
class VRSAutoStartTrigger : public VRSTrigger {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 22);

    VRSAutoStartTrigger();

    void Read(VRSCompiledFile& file) override;
    // Any automatic-start trigger.
    bool Matches(const VRSTrigger& other) const override;
    VRSAutoStartTrigger* Clone() const override;
};
