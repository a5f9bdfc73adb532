#include "tests/support/ByteEdits.h"

#include "foundation/KTLittleEndian.h"

void Append16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

void Append32(std::vector<uint8_t>& bytes, uint32_t value) {
    Append16(bytes, uint16_t(value));
    Append16(bytes, uint16_t(value >> 16));
}

void PatchU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    StoreLittleEndian32(&bytes.at(offset + 3) - 3, value);
}

std::vector<uint8_t> With16(std::vector<uint8_t> bytes, size_t at, uint16_t value) {
    StoreLittleEndian16(&bytes.at(at + 1) - 1, value);
    return bytes;
}

std::vector<uint8_t> With32(std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    PatchU32(bytes, at, value);
    return bytes;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> Mutated(const std::vector<uint8_t>& valid, std::mt19937& random,
                             const std::vector<uint8_t>& favourites, size_t hot) {
    std::vector<uint8_t> bytes = valid;
    const int changes = 1 + int(random() % 4);
    for (int i = 0; i < changes; ++i) {
        const size_t at = hot && random() % 2 ? random() % hot : random() % bytes.size();
        bytes[at] = random() % 2 ? favourites[random() % favourites.size()] : uint8_t(random());
    }
    if (random() % 8 == 0)
        bytes.resize(random() % bytes.size());
    return bytes;
}
