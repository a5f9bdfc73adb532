#pragma once
#include <cstdint>

#include "core/expressions/VRSExpressionValue.h"

enum class VRSExpressionOperator : uint8_t {
    // prefix
    Negate,
    Not,
    // two operands
    Add,
    Subtract,
    Multiply,
    Divide,
    Join,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessOrEqual,
    GreaterOrEqual,
    And,
    Or,
};

// The rules of the operators for every pair of value kinds. A float operand
// makes the arithmetic float; integer arithmetic wraps around at 32 bits and
// no operator fails: division by zero gives the largest number of its kind.
class VRSExpressionOperators {
public:
    static VRSExpressionValue ApplyPrefix(VRSExpressionOperator op, const VRSExpressionValue& operand);
    static VRSExpressionValue ApplyBinary(VRSExpressionOperator op, const VRSExpressionValue& left,
                                          const VRSExpressionValue& right);

private:
    static VRSExpressionValue Arithmetic(VRSExpressionOperator op, const VRSExpressionValue& left,
                                         const VRSExpressionValue& right);
    static int32_t IntegerArithmetic(VRSExpressionOperator op, int32_t left, int32_t right);
    static double FloatArithmetic(VRSExpressionOperator op, double left, double right);
    static bool Equal(const VRSExpressionValue& left, const VRSExpressionValue& right);
    // Negative, 0 or positive; floats that do not compare (NaN) give 0.
    static int Order(const VRSExpressionValue& left, const VRSExpressionValue& right);
};
