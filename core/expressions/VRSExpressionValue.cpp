/*
 * Builds values of the four kinds and converts between them. The kind tells which field counts;
 * the others keep their defaults, so each conversion switches on kind before it reads a field.
 */
#include "core/expressions/VRSExpressionValue.h"

#include <cmath>
#include <utility>

#include "foundation/VRSNumberText.h"

VRSExpressionValue VRSExpressionValue::FromBool(bool value) {
    VRSExpressionValue made;
    made.boolean = value;
    return made;
}

VRSExpressionValue VRSExpressionValue::FromInteger(int32_t value) {
    VRSExpressionValue made;
    made.kind = Integer;
    made.integer = value;
    return made;
}

VRSExpressionValue VRSExpressionValue::FromFloat(double value) {
    VRSExpressionValue made;
    made.kind = Float;
    made.real = value;
    return made;
}

VRSExpressionValue VRSExpressionValue::FromText(KTString value) {
    VRSExpressionValue made;
    made.kind = Text;
    made.text = std::move(value);
    return made;
}

bool VRSExpressionValue::ToBool() const {
    switch (kind) {
    case Boolean:
        return boolean;
    case Integer:
        return integer != 0;
    case Float:
        // NaN differs from 0.0 and is therefore true.
        return real != 0.0;
    case Text:
        break;
    }
    // Only the length matters, so the texts "0" and "False" are true.
    return !text.IsEmpty();
}

int32_t VRSExpressionValue::ToInteger() const {
    switch (kind) {
    case Boolean:
        return boolean ? 1 : 0;
    case Integer:
        return integer;
    case Float: {
        // The x86 conversion to 64 bits gives 2^63 for what it cannot hold,
        // whose low 32 bits are 0.
        constexpr double Limit = 9223372036854775808.0; // 2^63
        // Negated so that NaN, which fails every comparison, is caught as well; casting such
        // values would be undefined.
        if (!(std::fabs(real) < Limit))
            return 0;
        // 4294967297.0 is 2^32 + 1 and gives 1; 3000000000.0 gives -1294967296, and -1.9 gives -1.
        return int32_t(uint32_t(uint64_t(int64_t(real))));
    }
    case Text:
        break;
    }
    return VRSNumberText::ReadLeadingInteger(text.CStr(), text.GetLength());
}

double VRSExpressionValue::ToFloat() const {
    switch (kind) {
    case Boolean:
        return boolean ? 1.0 : 0.0;
    case Integer:
        return double(integer);
    case Float:
        return real;
    case Text:
        break;
    }
    // Starts at zero, the result if ReadFloat stores nothing.
    double value = 0.0;
    VRSNumberText::ReadFloat(text.CStr(), text.GetLength(), value);
    return value;
}

KTString VRSExpressionValue::ToText() const {
    switch (kind) {
    case Boolean:
        // Capitalized, unlike the keywords true and false in the lexer.
        return boolean ? "True" : "False";
    case Integer:
        return VRSNumberText::FormatInteger(integer);
    case Float:
        return VRSNumberText::FormatFloat(real);
    case Text:
        break;
    }
    return text;
}
