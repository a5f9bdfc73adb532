#pragma once
#include <cstdint>

#include "foundation/KTString.h"
#include "vrsfile/VRSFileDataObject.h"
#include "vrsfile/VRSString.h"

class VRSCompiledFile;

// The condition of an event, which every action the event posts must pass
// when it falls due; the player evaluates the clone that travels with each
// posted action and drops the action when it is false. In plain mode it
// compares a variable's value with a text by one of nine operators; in
// expression mode it evaluates an expression over the variables.
//
// Stored form (folder keyed by the class code): the flags (the low two bytes
// of the flags word in files of format versions above 0x04000002, the
// operator byte alone in older ones; 0 when missing), then the left and the
// right text, both required.
class VRSEventCondition : public VRSFileDataObject {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 23);
    static constexpr uint32_t WideFlagsVersion = 0x04000002;
    // Of a value and of the text it is compared with, only this many
    // characters count.
    static constexpr int32_t ComparedLength = 500;

    enum Flag : uint32_t {
        OperatorMask = 0x0FF,
        Negate = 0x100,         // plain mode only
        ExpressionMode = 0x200, // the left text is an expression
    };
    // Operators of the plain mode; c is the comparison of the value with the
    // right text. Operators above Contains are always false.
    enum Operator : uint32_t {
        AlwaysTrue = 0,
        AlwaysFalse = 1,
        Equal = 2,          // c = 0
        Different = 3,      // c != 0
        Less = 4,           // c < 0
        LessOrEqual = 5,    // c <= 0
        Greater = 6,        // c > 0
        GreaterOrEqual = 7, // c >= 0
        Contains = 8,       // the value holds the right text, ignoring case
    };

    // Flags 0 (always true), empty texts.
    VRSEventCondition();
    VRSEventCondition(VRSClassCode classCode, int32_t instance);
    // Plain mode: left is the variable's name, right the text to compare
    // with; expression mode: left is the expression.
    VRSEventCondition(uint32_t flags, const KTString& left, const KTString& right);
    VRSEventCondition(const VRSEventCondition& other) = default;
    ~VRSEventCondition() override;

    void Read(VRSCompiledFile& file) override;
    bool Validate() override { return true; }
    // A copy with the same flags and texts, owned by the caller.
    virtual VRSEventCondition* Clone() const;
    // Expression mode: the expression's value, never negated. Plain mode: the
    // operator applied to the variable's value (a variable not known yet is
    // made, empty), negated when the flags say so. Changes no value.
    virtual bool Evaluate();
    // The left text's value as a boolean over the application's variables;
    // false for an empty text.
    virtual bool EvaluateExpression();

    uint32_t GetFlags() const { return flags; }
    const KTString& GetLeftText() const { return left; }
    const KTString& GetRightText() const { return right; }

private:
    // Of the first ComparedLength characters of each: when both start with a
    // decimal digit, the order of the numbers their leading digits form, by
    // magnitude however many digits they have; otherwise the byte-wise order
    // (bytes unsigned) with A to Z counted as a to z. Negative, 0 or positive.
    static int32_t Compare(const KTString& value, const KTString& right);
    // Whether the first ComparedLength characters of the value hold those of
    // the right text, A to Z counted as a to z; an empty right text always.
    static bool ContainsIgnoringCase(const KTString& value, const KTString& right);
    bool EvaluatePlain();
    // The value of the variable the left text names; empty without variables.
    KTString ReadVariable();

    uint32_t flags = 0;
    VRSString left;
    VRSString right;
};
