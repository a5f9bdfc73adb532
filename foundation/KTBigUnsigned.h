#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// An unsigned integer of any size with just the arithmetic that exact
// conversions between decimal texts and doubles need: the binary value of a
// double and a decimal fraction are both ratios of such integers.
class KTBigUnsigned {
public:
    KTBigUnsigned() = default;
    explicit KTBigUnsigned(uint64_t value);

    bool IsZero() const { return limbs.empty(); }
    int32_t BitLength() const;
    // Negative, 0 or positive as this is below, equal to or above other.
    int Compare(const KTBigUnsigned& other) const;

    // this = this * factor + addend
    void MultiplyAdd(uint32_t factor, uint32_t addend);
    void MultiplyByPowerOfTen(int32_t exponent);
    void ShiftLeft(int32_t bits);
    // Divides by divisor when the quotient is known to fit in 64 bits; this
    // keeps the remainder.
    uint64_t DivideSmallQuotient(const KTBigUnsigned& divisor);

private:
    void ShiftRightOne();
    // this -= other; other is not above this.
    void Subtract(const KTBigUnsigned& other);
    void Trim();

    std::vector<uint32_t> limbs; // least significant first, no zero limb at the top
};
