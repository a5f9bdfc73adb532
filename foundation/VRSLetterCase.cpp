/*
 * Compares two texts by length first, then byte by byte through ToLower.
 */
#include "foundation/VRSLetterCase.h"

bool VRSLetterCase::EqualIgnoringCase(const char* a, int32_t aLength, const char* b, int32_t bLength) {
    if (aLength != bLength)
        return false;
    // The lengths are equal here, so one index stays inside both texts; two empty texts match.
    for (int32_t i = 0; i < aLength; ++i)
        if (ToLower(a[i]) != ToLower(b[i]))
            return false;
    return true;
}

bool VRSLetterCase::EqualIgnoringCase(const KTString& a, const KTString& b) {
    return EqualIgnoringCase(a.CStr(), a.GetLength(), b.CStr(), b.GetLength());
}
