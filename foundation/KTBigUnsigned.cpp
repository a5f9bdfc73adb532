#include "foundation/KTBigUnsigned.h"

#include <bit>

KTBigUnsigned::KTBigUnsigned(uint64_t value) {
    while (value != 0) {
        limbs.push_back(uint32_t(value));
        value >>= 32;
    }
}

int32_t KTBigUnsigned::BitLength() const {
    if (limbs.empty())
        return 0;
    return int32_t(limbs.size() - 1) * 32 + int32_t(std::bit_width(limbs.back()));
}

int KTBigUnsigned::Compare(const KTBigUnsigned& other) const {
    if (limbs.size() != other.limbs.size())
        return limbs.size() < other.limbs.size() ? -1 : 1;
    for (size_t i = limbs.size(); i-- > 0;)
        if (limbs[i] != other.limbs[i])
            return limbs[i] < other.limbs[i] ? -1 : 1;
    return 0;
}

void KTBigUnsigned::MultiplyAdd(uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (uint32_t& limb : limbs) {
        const uint64_t product = uint64_t(limb) * factor + carry;
        limb = uint32_t(product);
        carry = product >> 32;
    }
    if (carry != 0)
        limbs.push_back(uint32_t(carry));
    Trim();
}

void KTBigUnsigned::MultiplyByPowerOfTen(int32_t exponent) {
    constexpr uint32_t NineDigits = 1000000000;
    for (; exponent >= 9; exponent -= 9)
        MultiplyAdd(NineDigits, 0);
    uint32_t rest = 1;
    for (; exponent > 0; --exponent)
        rest *= 10;
    MultiplyAdd(rest, 0);
}

void KTBigUnsigned::ShiftLeft(int32_t bits) {
    if (limbs.empty() || bits <= 0)
        return;
    const int32_t whole = bits / 32;
    const int32_t part = bits % 32;
    limbs.insert(limbs.begin(), size_t(whole), 0u);
    if (part == 0)
        return;
    uint32_t carry = 0;
    for (size_t i = size_t(whole); i < limbs.size(); ++i) {
        const uint32_t limb = limbs[i];
        limbs[i] = (limb << part) | carry;
        carry = limb >> (32 - part);
    }
    if (carry != 0)
        limbs.push_back(carry);
}

void KTBigUnsigned::ShiftRightOne() {
    uint32_t carry = 0;
    for (size_t i = limbs.size(); i-- > 0;) {
        const uint32_t limb = limbs[i];
        limbs[i] = (limb >> 1) | carry;
        carry = limb << 31;
    }
    Trim();
}

void KTBigUnsigned::Subtract(const KTBigUnsigned& other) {
    uint32_t borrow = 0;
    for (size_t i = 0; i < limbs.size(); ++i) {
        const uint64_t taken = uint64_t(i < other.limbs.size() ? other.limbs[i] : 0) + borrow;
        borrow = uint64_t(limbs[i]) < taken ? 1 : 0;
        limbs[i] = uint32_t(uint64_t(limbs[i]) - taken);
    }
    Trim();
}

// Binary long division, one quotient bit at a time: the conversions ask for
// at most 55 bits, so this stays cheaper than a general division.
uint64_t KTBigUnsigned::DivideSmallQuotient(const KTBigUnsigned& divisor) {
    const int32_t quotientBits = BitLength() - divisor.BitLength() + 1;
    if (divisor.IsZero() || quotientBits <= 0)
        return 0;
    KTBigUnsigned shifted = divisor;
    shifted.ShiftLeft(quotientBits - 1);
    uint64_t quotient = 0;
    for (int32_t bit = quotientBits - 1; bit >= 0; --bit) {
        quotient <<= 1;
        if (Compare(shifted) >= 0) {
            Subtract(shifted);
            quotient |= 1;
        }
        shifted.ShiftRightOne();
    }
    return quotient;
}

void KTBigUnsigned::Trim() {
    while (!limbs.empty() && limbs.back() == 0)
        limbs.pop_back();
}
