#pragma once
#include <cstdint>

#include "foundation/KTString.h"

// Letter case of the 26 letters A to Z only: names of variables and of
// built-in functions match ignoring it, and bytes beyond them (accented
// letters of the publication's code page) are never folded.
class VRSLetterCase {
public:
    static char ToUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
    static char ToLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
    static bool EqualIgnoringCase(const char* a, int32_t aLength, const char* b, int32_t bLength);
    static bool EqualIgnoringCase(const KTString& a, const KTString& b);
};
