#pragma once
#include <cstdint>

#include "foundation/KTString.h"

// A value of the expression language: a boolean, a 32-bit integer, a double
// or a text, with the conversions between them. Copies own their text.
class VRSExpressionValue {
public:
    enum Kind : int32_t { Boolean = 0, Integer = 1, Float = 2, Text = 3 };

    // Boolean false.
    VRSExpressionValue() = default;
    static VRSExpressionValue FromBool(bool value);
    static VRSExpressionValue FromInteger(int32_t value);
    static VRSExpressionValue FromFloat(double value);
    static VRSExpressionValue FromText(KTString value);

    Kind GetKind() const { return kind; }
    bool IsFloat() const { return kind == Float; }
    bool IsInteger() const { return kind == Integer; }

    bool ToBool() const;
    // A float is cut toward zero to 64 bits and keeps the low 32 of them; NaN
    // and values beyond the 64-bit range give 0.
    int32_t ToInteger() const;
    double ToFloat() const;
    KTString ToText() const;

private:
    Kind kind = Boolean;
    bool boolean = false;
    int32_t integer = 0;
    double real = 0.0;
    KTString text;
};
