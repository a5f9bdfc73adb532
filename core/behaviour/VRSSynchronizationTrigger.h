#pragma once
#include <cstdint>

#include "core/behaviour/VRSTrigger.h"
#include "foundation/VRSObjectCode.h"

class VRSCompiledFile;

// Another object's media started (notice 700) or ended (701). Stored form:
// the notice code (u32), then the code of the object that starts or ends,
// both required.
class VRSSynchronizationTrigger : public VRSTrigger {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 17);

    // Notice 0 and object {0,0,0}, filled by Read.
    VRSSynchronizationTrigger();
    VRSSynchronizationTrigger(uint32_t notice, const VRSObjectCode& source);

    void Read(VRSCompiledFile& file) override;
    // The same object and the same notice.
    bool Matches(const VRSTrigger& other) const override;
    VRSSynchronizationTrigger* Clone() const override;

    uint32_t GetNotice() const { return notice; }
    const VRSObjectCode& GetSource() const { return source; }

private:
    uint32_t notice = 0;
    VRSObjectCode source{0, 0, 0};
};
