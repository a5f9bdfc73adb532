/*
 * Damages a copy of a valid file, drawing every choice from the caller's generator, so that the
 * same input and generator state give the same bytes. Damaged makes one to four changes picked
 * from a table, none of which alters the length, and then cuts about one file in eight short.
 */
#include "tests/fuzz/FileDamage.h"

#include <algorithm>
#include <iterator>

#include "foundation/KTLittleEndian.h"

namespace {

constexpr uint8_t ByteValues[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0xFE};
constexpr uint32_t FieldValues[] = {0, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0x0000FFFF, 0x00FF0000, 0x01000000, 1};

size_t Place(size_t size, std::mt19937& random, size_t hot) {
    // With hot 64 and size 1000, about half the draws fall in 0 to 63 and the rest anywhere.
    const size_t span = hot && random() % 2 ? std::min(hot, size) : size;
    return random() % span;
}

void FlipBit(std::vector<uint8_t>& bytes, std::mt19937& random, size_t hot) {
    bytes[Place(bytes.size(), random, hot)] ^= uint8_t(1u << random() % 8);
}

void SetByte(std::vector<uint8_t>& bytes, std::mt19937& random, size_t hot) {
    bytes[Place(bytes.size(), random, hot)] = ByteValues[random() % std::size(ByteValues)];
}

// Fields lie on even offsets in every format read here but a few; the odd
// ones are reached by the other kinds of damage.
void SetField(std::vector<uint8_t>& bytes, std::mt19937& random, size_t hot) {
    const bool wide = random() % 2;
    const size_t width = wide ? 4 : 2;
    if (bytes.size() < width)
        return;
    // The clamp keeps the field inside: with 11 bytes and width 4, place 10 becomes 7.
    const size_t at = std::min(Place(bytes.size(), random, hot) & ~size_t(1), bytes.size() - width);
    const uint32_t value = FieldValues[random() % std::size(FieldValues)];
    // A narrow field keeps the low half, so 0x00FF0000 would only repeat the 0; 0x8000 replaces
    // it.
    if (wide)
        StoreLittleEndian32(&bytes[at], value);
    else
        StoreLittleEndian16(&bytes[at], uint16_t(value == 0x00FF0000 ? 0x8000 : value));
}

void CopyRun(std::vector<uint8_t>& bytes, std::mt19937& random, size_t) {
    const size_t length = 1 + random() % std::min<size_t>(bytes.size(), 64);
    const size_t from = random() % (bytes.size() - length + 1);
    const size_t to = random() % (bytes.size() - length + 1);
    // Copied through a temporary, as the two runs may overlap.
    std::copy_n(std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + from + length).begin(), length,
                bytes.begin() + to);
}

using Damage = void (*)(std::vector<uint8_t>&, std::mt19937&, size_t);
constexpr Damage Damages[] = {FlipBit, SetByte, SetField, SetField, CopyRun};

} // namespace

std::vector<uint8_t> Damaged(const std::vector<uint8_t>& valid, std::mt19937& random, size_t hot) {
    std::vector<uint8_t> bytes = valid;
    // The changes take remainders by the size, which must not be 0.
    if (bytes.empty())
        return bytes;
    const int changes = 1 + int(random() % 4);
    for (int i = 0; i < changes; ++i)
        Damages[random() % std::size(Damages)](bytes, random, hot);
    if (random() % 8 == 0)
        bytes.resize(random() % bytes.size());
    return bytes;
}
