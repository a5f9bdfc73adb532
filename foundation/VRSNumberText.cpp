#include "foundation/VRSNumberText.h"

#include <bit>
#include <cmath>

#include "foundation/KTBigUnsigned.h"

namespace {

constexpr uint64_t Bit52 = uint64_t(1) << 52;
constexpr uint64_t Bit53 = uint64_t(1) << 53;
constexpr uint64_t Bit54 = uint64_t(1) << 54;
constexpr uint64_t SignBit = uint64_t(1) << 63;
constexpr uint64_t InfinityBits = uint64_t(0x7FF) << 52;

// More significant digits than any double needs for its correct rounding;
// the digits beyond only tell whether the value lies above the kept ones.
constexpr int32_t MaxSignificantDigits = 800;
// Far beyond the range of doubles, so that exponent arithmetic cannot overflow.
constexpr int64_t ExponentLimit = 1000000000000000;

// Decimal digits collected in groups of nine, so that long numbers cost one
// multiplication of the big number per group.
class DigitCollector {
public:
    void Add(int digit) {
        group = group * 10 + uint32_t(digit);
        if (++groupDigits == 9)
            Flush();
        ++count;
    }
    KTBigUnsigned& Finish() {
        Flush();
        return number;
    }
    int32_t GetCount() const { return count; }

private:
    void Flush() {
        if (groupDigits == 0)
            return;
        uint32_t scale = 1;
        for (int i = 0; i < groupDigits; ++i)
            scale *= 10;
        number.MultiplyAdd(scale, group);
        group = 0;
        groupDigits = 0;
    }

    KTBigUnsigned number;
    uint32_t group = 0;
    int groupDigits = 0;
    int32_t count = 0;
};

// floor(numerator * 2^shift / denominator); inexact tells whether a remainder was left.
uint64_t ScaledQuotient(const KTBigUnsigned& numerator, const KTBigUnsigned& denominator, int32_t shift, bool& inexact) {
    KTBigUnsigned n = numerator;
    KTBigUnsigned d = denominator;
    if (shift > 0)
        n.ShiftLeft(shift);
    else
        d.ShiftLeft(-shift);
    const uint64_t quotient = n.DivideSmallQuotient(d);
    inexact = !n.IsZero();
    return quotient;
}

// The 54-bit quotient holds the kept bits and one rounding bit below them:
// round half to even, with inexact as the bits beyond.
uint64_t RoundHalfEven(uint64_t quotient, bool inexact) {
    uint64_t kept = quotient >> 1;
    if ((quotient & 1) != 0 && (inexact || (kept & 1) != 0))
        ++kept;
    return kept;
}

// digits * 10^exponent, correctly rounded to the nearest double.
uint64_t DecimalToBits(const KTBigUnsigned& digits, int32_t digitCount, int64_t exponent) {
    if (digits.IsZero() || exponent + digitCount <= -325)
        return 0; // below half the smallest subnormal
    if (exponent + digitCount - 1 >= 309)
        return InfinityBits; // at least 1e309
    KTBigUnsigned numerator = digits;
    KTBigUnsigned denominator(1);
    if (exponent > 0)
        numerator.MultiplyByPowerOfTen(int32_t(exponent));
    else
        denominator.MultiplyByPowerOfTen(int32_t(-exponent));

    // A shift that puts the quotient between 2^53 and 2^55.
    int32_t shift = 54 - (numerator.BitLength() - denominator.BitLength());
    bool inexact = false;
    uint64_t quotient = ScaledQuotient(numerator, denominator, shift, inexact);
    if (quotient >= Bit54) {
        inexact = inexact || (quotient & 1) != 0;
        quotient >>= 1;
        --shift;
    }
    int32_t binaryExponent = 53 - shift;
    if (binaryExponent < -1022) {
        // Subnormal: the last kept bit is 2^-1074; a carry into 2^52 gives the
        // smallest normal number, which the same bits encode.
        quotient = ScaledQuotient(numerator, denominator, 1075, inexact);
        return RoundHalfEven(quotient, inexact);
    }
    uint64_t mantissa = RoundHalfEven(quotient, inexact);
    if (mantissa == Bit53) {
        mantissa >>= 1;
        ++binaryExponent;
    }
    if (binaryExponent > 1023)
        return InfinityBits;
    return (uint64_t(binaryExponent + 1023) << 52) | (mantissa - Bit52);
}

int32_t SkipBlanks(const char* text, int32_t length, int32_t at) {
    while (at < length && VRSNumberText::IsBlank(text[at]))
        ++at;
    return at;
}

// The sign at text[at], if any; moves at past it.
bool ReadSign(const char* text, int32_t length, int32_t& at) {
    if (at < length && (text[at] == '+' || text[at] == '-'))
        return text[at++] == '-';
    return false;
}

// The digits of an exponent, held far beyond the range of doubles.
int64_t ReadExponentDigits(const char* text, int32_t length, int32_t& at) {
    int64_t value = 0;
    for (; at < length && VRSNumberText::IsDigit(text[at]); ++at)
        if (value < ExponentLimit)
            value = value * 10 + (text[at] - '0');
    return value;
}

// Where an exponent starting at text[at] ends; at itself when there is none.
int32_t ExponentEnd(const char* text, int32_t length, int32_t at, int64_t& exponent) {
    int32_t i = at + 1;
    if (at >= length || (text[at] != 'e' && text[at] != 'E'))
        return at;
    const bool negative = ReadSign(text, length, i);
    if (i >= length || !VRSNumberText::IsDigit(text[i]))
        return at;
    const int64_t digits = ReadExponentDigits(text, length, i);
    exponent = negative ? -digits : digits;
    return i;
}

void AppendDigits(KTString& out, uint64_t value, int minimumDigits) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0 || count < minimumDigits);
    char text[24];
    for (int i = 0; i < count; ++i)
        text[i] = digits[count - 1 - i];
    out += KTString(text, count);
}

// Six significant digits of a finite, non-zero value: the digits as a number
// from 100000 to 999999 and the decimal exponent of the first of them.
void SixDigits(double value, uint64_t& digits, int32_t& exponent) {
    const uint64_t bits = std::bit_cast<uint64_t>(value) & ~SignBit;
    const int32_t field = int32_t(bits >> 52);
    const uint64_t mantissa = field == 0 ? bits : (bits & (Bit52 - 1)) | Bit52;
    const int32_t binaryExponent = field == 0 ? -1074 : field - 1075;
    KTBigUnsigned numerator(mantissa);
    KTBigUnsigned denominator(1);
    if (binaryExponent > 0)
        numerator.ShiftLeft(binaryExponent);
    else
        denominator.ShiftLeft(-binaryExponent);

    // log10(2) is about 78913 / 2^18; the estimate is corrected below.
    const int32_t topBit = int32_t(std::bit_width(mantissa)) + binaryExponent - 1;
    exponent = (topBit * 78913) >> 18;
    for (;;) {
        KTBigUnsigned n = numerator;
        KTBigUnsigned d = denominator;
        if (exponent <= 5)
            n.MultiplyByPowerOfTen(5 - exponent);
        else
            d.MultiplyByPowerOfTen(exponent - 5);
        digits = n.DivideSmallQuotient(d);
        if (digits >= 1000000) {
            ++exponent;
            continue;
        }
        if (digits < 100000) {
            --exponent;
            continue;
        }
        n.ShiftLeft(1);
        const int half = n.Compare(d);
        if (half > 0 || (half == 0 && (digits & 1) != 0))
            ++digits;
        if (digits == 1000000) {
            digits = 100000;
            ++exponent;
        }
        return;
    }
}

// The digit text without the zeros that end it.
int TrimmedLength(const char* digits, int count) {
    while (count > 1 && digits[count - 1] == '0')
        --count;
    return count;
}

} // namespace

KTString VRSNumberText::FormatInteger(int32_t value) {
    KTString text;
    if (value < 0)
        text = "-";
    AppendDigits(text, value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value), 1);
    return text;
}

KTString VRSNumberText::FormatFloat(double value) {
    if (value == std::trunc(value) && value >= -2147483648.0 && value <= 2147483647.0) {
        KTString text = std::signbit(value) && value == 0.0 ? KTString("-0") : FormatInteger(int32_t(value));
        text += ".0";
        return text;
    }
    return FormatGeneral(value);
}

KTString VRSNumberText::FormatGeneral(double value) {
    KTString text = std::signbit(value) ? "-" : "";
    if (std::isnan(value) || std::isinf(value)) {
        text += std::isnan(value) ? "nan" : "inf";
        return text;
    }
    if (value == 0.0) {
        text += "0";
        return text;
    }
    uint64_t number = 0;
    int32_t exponent = 0;
    SixDigits(value, number, exponent);
    char digits[6];
    for (int i = 5; i >= 0; --i, number /= 10)
        digits[i] = char('0' + number % 10);
    const int significant = TrimmedLength(digits, 6);

    if (exponent < -4 || exponent >= 6) {
        text += KTString(digits, 1);
        if (significant > 1) {
            text += ".";
            text += KTString(digits + 1, significant - 1);
        }
        text += exponent < 0 ? "e-" : "e+";
        AppendDigits(text, uint64_t(exponent < 0 ? -exponent : exponent), 2);
        return text;
    }
    if (exponent < 0) {
        text += "0.";
        for (int32_t i = -1; i > exponent; --i)
            text += "0";
        text += KTString(digits, significant);
        return text;
    }
    const int whole = exponent + 1;
    text += KTString(digits, whole);
    if (significant > whole) {
        text += ".";
        text += KTString(digits + whole, significant - whole);
    }
    return text;
}

int32_t VRSNumberText::ReadLeadingInteger(const char* text, int32_t length) {
    int32_t at = SkipBlanks(text, length, 0);
    const bool negative = ReadSign(text, length, at);
    int64_t magnitude = 0;
    for (; at < length && IsDigit(text[at]); ++at)
        if (magnitude <= 2147483648LL)
            magnitude = magnitude * 10 + (text[at] - '0');
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > 2147483647LL)
        return 2147483647;
    if (value < -2147483648LL)
        return int32_t(-2147483647 - 1);
    return int32_t(value);
}

bool VRSNumberText::ReadWholeInteger(const char* text, int32_t length, int32_t& value) {
    int32_t at = SkipBlanks(text, length, 0);
    ReadSign(text, length, at);
    const int32_t digitsStart = at;
    while (at < length && IsDigit(text[at]))
        ++at;
    if (at == digitsStart || at != length)
        return false;
    value = ReadLeadingInteger(text, length);
    return true;
}

int32_t VRSNumberText::ReadFloat(const char* text, int32_t length, double& value) {
    value = 0.0;
    int32_t at = SkipBlanks(text, length, 0);
    const bool negative = ReadSign(text, length, at);

    // digits * 10^exponent, keeping at most MaxSignificantDigits digits; a
    // non-zero digit beyond them is kept as a last 1, which lifts the value
    // just above the kept ones.
    DigitCollector digits;
    int64_t exponent = 0;
    bool droppedNonZero = false;
    bool sawDigit = false;
    bool inFraction = false;
    for (; at < length; ++at) {
        const char c = text[at];
        if (c == '.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (!IsDigit(c))
            break;
        sawDigit = true;
        const int digit = c - '0';
        if (digits.GetCount() == 0 && digit == 0) {
            exponent -= inFraction ? 1 : 0;
        } else if (digits.GetCount() < MaxSignificantDigits) {
            digits.Add(digit);
            exponent -= inFraction ? 1 : 0;
        } else {
            droppedNonZero = droppedNonZero || digit != 0;
            exponent += inFraction ? 0 : 1;
        }
    }
    if (!sawDigit)
        return 0;
    if (droppedNonZero) {
        digits.Add(1);
        --exponent;
    }
    int64_t written = 0;
    at = ExponentEnd(text, length, at, written);
    const int32_t count = digits.GetCount();
    uint64_t bits = DecimalToBits(digits.Finish(), count, exponent + written);
    if (negative)
        bits |= SignBit;
    value = std::bit_cast<double>(bits);
    return at;
}

int32_t VRSNumberText::ReadWrappingInteger(const char* digits, int32_t length) {
    uint32_t value = 0;
    for (int32_t i = 0; i < length && IsDigit(digits[i]); ++i)
        value = value * 10u + uint32_t(digits[i] - '0');
    return int32_t(value);
}
