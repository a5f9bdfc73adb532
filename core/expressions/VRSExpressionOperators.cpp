/*
 * Applies one operator to values of any kind, picking a common kind for the operands first.
 * ApplyBinary settles joins, comparisons and logic itself and sends the rest to Arithmetic, which
 * splits into float and 32-bit integer forms. Comparisons rest on Equal and Order, and these
 * choose the common kind by different rules, so the results of = and <= need not agree.
 */
#include "core/expressions/VRSExpressionOperators.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

template <typename T>
int Sign(T left, T right) {
    // When neither is less, the result is 0, which covers equal values and also NaN on either
    // side.
    return left < right ? -1 : (right < left ? 1 : 0);
}

// Bytes as unsigned values; a text that is the beginning of another sorts first.
int TextOrder(const KTString& left, const KTString& right) {
    const int32_t common = left.GetLength() < right.GetLength() ? left.GetLength() : right.GetLength();
    const int bytes = common > 0 ? std::memcmp(left.CStr(), right.CStr(), size_t(common)) : 0;
    if (bytes != 0)
        return bytes;
    return Sign(left.GetLength(), right.GetLength());
}

} // namespace

VRSExpressionValue VRSExpressionOperators::ApplyPrefix(VRSExpressionOperator op, const VRSExpressionValue& operand) {
    if (op == VRSExpressionOperator::Not)
        return VRSExpressionValue::FromBool(!operand.ToBool());
    if (operand.IsFloat())
        return VRSExpressionValue::FromFloat(-operand.ToFloat());
    // Texts and booleans are negated as integers, so true gives -1. Subtracting from unsigned 0
    // lets INT32_MIN wrap to itself.
    return VRSExpressionValue::FromInteger(int32_t(0u - uint32_t(operand.ToInteger())));
}

VRSExpressionValue VRSExpressionOperators::ApplyBinary(VRSExpressionOperator op, const VRSExpressionValue& left,
                                                       const VRSExpressionValue& right) {
    switch (op) {
    case VRSExpressionOperator::Join: {
        // Both sides join as text whatever their kind: true and 5 give "True5".
        KTString joined = left.ToText();
        joined += right.ToText();
        return VRSExpressionValue::FromText(std::move(joined));
    }
    case VRSExpressionOperator::Equal:
        return VRSExpressionValue::FromBool(Equal(left, right));
    case VRSExpressionOperator::NotEqual:
        return VRSExpressionValue::FromBool(!Equal(left, right));
    case VRSExpressionOperator::Less:
        return VRSExpressionValue::FromBool(Order(left, right) < 0);
    case VRSExpressionOperator::Greater:
        return VRSExpressionValue::FromBool(Order(left, right) > 0);
    case VRSExpressionOperator::LessOrEqual:
        // Written as "not greater" so that the Order of 0 that NaN gives makes both <= and >=
        // true, while Equal finds NaN unequal to everything.
        return VRSExpressionValue::FromBool(!(Order(left, right) > 0));
    case VRSExpressionOperator::GreaterOrEqual:
        return VRSExpressionValue::FromBool(!(Order(left, right) < 0));
    case VRSExpressionOperator::And:
        // Both operands are already values here, so neither And nor Or can spare the work of
        // computing the right one.
        return VRSExpressionValue::FromBool(left.ToBool() && right.ToBool());
    case VRSExpressionOperator::Or:
        return VRSExpressionValue::FromBool(left.ToBool() || right.ToBool());
    // Whatever has no case here ends in Arithmetic, and what has no case there is divided, so a
    // new operator needs its own case.
    default:
        return Arithmetic(op, left, right);
    }
}

VRSExpressionValue VRSExpressionOperators::Arithmetic(VRSExpressionOperator op, const VRSExpressionValue& left,
                                                      const VRSExpressionValue& right) {
    if (left.IsFloat() || right.IsFloat())
        return VRSExpressionValue::FromFloat(FloatArithmetic(op, left.ToFloat(), right.ToFloat()));
    return VRSExpressionValue::FromInteger(IntegerArithmetic(op, left.ToInteger(), right.ToInteger()));
}

// In unsigned arithmetic, so that overflow wraps instead of being undefined.
int32_t VRSExpressionOperators::IntegerArithmetic(VRSExpressionOperator op, int32_t left, int32_t right) {
    const uint32_t a = uint32_t(left);
    const uint32_t b = uint32_t(right);
    switch (op) {
    case VRSExpressionOperator::Add:
        // 2147483647 + 1 gives -2147483648.
        return int32_t(a + b);
    case VRSExpressionOperator::Subtract:
        return int32_t(a - b);
    case VRSExpressionOperator::Multiply:
        return int32_t(a * b);
    default:
        break;
    }
    // The sign of left does not matter: -7 / 0 also gives INT32_MAX. Other quotients are cut
    // toward zero, so -7 / 2 is -3.
    if (right == 0)
        return INT32_MAX;
    // The one quotient that does not fit wraps to itself; the processor
    // would fault on it.
    if (left == INT32_MIN && right == -1)
        return INT32_MIN;
    return left / right;
}

double VRSExpressionOperators::FloatArithmetic(VRSExpressionOperator op, double left, double right) {
    switch (op) {
    case VRSExpressionOperator::Add:
        return left + right;
    case VRSExpressionOperator::Subtract:
        return left - right;
    case VRSExpressionOperator::Multiply:
        return left * right;
    default:
        break;
    }
    // Negative zero equals 0.0 too, and neither the sign of left nor a left of 0 changes the
    // result.
    return right == 0.0 ? DBL_MAX : left / right;
}

bool VRSExpressionOperators::Equal(const VRSExpressionValue& left, const VRSExpressionValue& right) {
    if (left.IsFloat() || right.IsFloat())
        return left.ToFloat() == right.ToFloat();
    // Both must be integers, or the texts are compared: true and 1 are unequal as "True" and "1".
    if (left.IsInteger() && right.IsInteger())
        return left.ToInteger() == right.ToInteger();
    return left.ToText() == right.ToText();
}

int VRSExpressionOperators::Order(const VRSExpressionValue& left, const VRSExpressionValue& right) {
    if (left.IsFloat() || right.IsFloat())
        return Sign(left.ToFloat(), right.ToFloat());
    // One integer is enough here, unlike in Equal: true and 1 are ordered as 1 and 1, so true <= 1
    // holds. Two booleans go on to their texts, where "False" sorts before "True".
    if (left.IsInteger() || right.IsInteger())
        return Sign(left.ToInteger(), right.ToInteger());
    return TextOrder(left.ToText(), right.ToText());
}
