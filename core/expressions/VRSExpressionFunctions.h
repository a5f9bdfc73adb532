#pragma once
#include <cstdint>

#include "core/expressions/VRSExpressionValue.h"
#include "foundation/KTString.h"

// The built-in functions of the expression language, found by name ignoring
// the case of A to Z. An unknown name, or a known one called with another
// number of arguments than it takes, gives boolean false.
class VRSExpressionFunctions {
public:
    static VRSExpressionValue Call(const KTString& name, const VRSExpressionValue* arguments, int32_t count);
};
