#pragma once
#include <cstdint>

#include "foundation/KTString.h"

// Numbers as the expression language and the variables write and read them.
// Every conversion is exact and made here: the C library of the platform reads
// "0x1A" and "inf" as numbers, follows the locale's decimal point and, in
// msvcrt, writes exponents with three digits.
class VRSNumberText {
public:
    // "%d".
    static KTString FormatInteger(int32_t value);
    // "%.1f" for a whole number from -2147483648 to 2147483647, else "%g".
    static KTString FormatFloat(double value);
    // "%g" as C99 writes it: six significant digits, trailing zeros dropped,
    // an exponent of at least two digits, "inf" and "nan".
    static KTString FormatGeneral(double value);

    // Optional blanks, an optional sign and the leading digits; 0 without
    // digits. A number beyond the 32-bit range gives the nearest end of it.
    static int32_t ReadLeadingInteger(const char* text, int32_t length);
    // True when the whole text is optional blanks, an optional sign and
    // digits; value as ReadLeadingInteger gives it.
    static bool ReadWholeInteger(const char* text, int32_t length, int32_t& value);
    // The decimal number at the start of the text (optional blanks, optional
    // sign, digits with an optional point and fraction, an optional exponent),
    // rounded to the nearest double. Answers how many characters it took: 0,
    // and value 0.0, when the text starts with no number.
    static int32_t ReadFloat(const char* text, int32_t length, double& value);
    // Decimal digits as a 32-bit number that wraps around modulo 2^32.
    static int32_t ReadWrappingInteger(const char* digits, int32_t length);

    static bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
};
