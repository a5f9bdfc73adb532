#pragma once
#include <cstdint>

#include "core/behaviour/VRSObjectAction.h"

// The actions of video objects: play (200) from the first value to the
// second, in ms (-1: from the current position, to the end), stop (201), and
// seek (204) to the first value with the second as the mode (0 from the
// start, 1 relative to the current position, 2 relative to the end).
//
// Stored form: the base fields, then the two values as i32, each in a guard
// of its own (missing: -1).
class VRSVideoObjectAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 5);
    static constexpr int32_t Unset = -1;

    VRSVideoObjectAction() : VRSVideoObjectAction(ClassCode, 0) {}
    VRSVideoObjectAction(VRSClassCode classCode, int32_t instance) : VRSObjectAction(classCode, instance) {}
    VRSVideoObjectAction(const VRSVideoObjectAction& other) = default;
    ~VRSVideoObjectAction() override;

    VRSVideoObjectAction* Clone() const override;

    int32_t GetFirst() const { return first; }
    int32_t GetSecond() const { return second; }
    void SetValues(int32_t newFirst, int32_t newSecond) {
        first = newFirst;
        second = newSecond;
    }

protected:
    void ReadFields(VRSCompiledFile& file) override;

private:
    int32_t first = Unset;
    int32_t second = Unset;
};
