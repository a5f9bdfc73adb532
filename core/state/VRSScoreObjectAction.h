#pragma once
#include <cstdint>

#include "core/behaviour/VRSObjectAction.h"
#include "vrsfile/VRSString.h"

// Scores an answer (action code 800) or a question (804) at the score
// manager {0,0,4}. The flag is, for an answer, what it adds to the correct
// count; for a question, not 0 when the points add to those the question
// already holds. The variable names the question's own points.
//
// Stored form: the base fields, then the flag (u8), the points (i32) and the
// variable name, all required.
class VRSScoreObjectAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 18);

    // Flag 0, points 0, no variable.
    VRSScoreObjectAction() : VRSObjectAction(ClassCode, 0) {}
    VRSScoreObjectAction(const VRSScoreObjectAction& other) = default;
    ~VRSScoreObjectAction() override;

    VRSScoreObjectAction* Clone() const override;

    uint8_t GetFlag() const { return flag; }
    void SetFlag(uint8_t value) { flag = value; }
    int32_t GetPoints() const { return points; }
    void SetPoints(int32_t value) { points = value; }
    const VRSString& GetVariableName() const { return variableName; }
    void SetVariableName(const KTString& name) { variableName = name; }

protected:
    void ReadFields(VRSCompiledFile& file) override;

private:
    uint8_t flag = 0;
    int32_t points = 0;
    VRSString variableName;
};
