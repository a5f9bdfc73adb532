#pragma once
#include "core/behaviour/VRSTrigger.h"
#include "foundation/VRSObjectCode.h"

class VRSCompiledFile;

// Another object was dropped on this one. Stored form: the code of the
// dropped object (8 bytes), required.
class VRSDropTrigger : public VRSTrigger {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 16);

    // Dropped object {0,0,0}, filled by Read.
    VRSDropTrigger();
    explicit VRSDropTrigger(const VRSObjectCode& dropped);

    void Read(VRSCompiledFile& file) override;
    // A drop trigger for the same object.
    bool Matches(const VRSTrigger& other) const override;
    VRSDropTrigger* Clone() const override;

    const VRSObjectCode& GetDropped() const { return dropped; }

private:
    VRSObjectCode dropped{0, 0, 0};
};
