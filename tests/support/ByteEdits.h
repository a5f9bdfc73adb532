#pragma once
// ByteEdits: little-endian fields appended to or changed in the bytes of a
// file, as the test-side writers build files and the damage tests break
// them; and Mutated, a valid file damaged at random for the mutation rounds.
#include <cstdint>
#include <random>
#include <vector>

void Append16(std::vector<uint8_t>& bytes, uint16_t value);
void Append32(std::vector<uint8_t>& bytes, uint32_t value);

// Overwrites the four bytes at the offset, as in a file already built.
void PatchU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
// A copy of the bytes with the field at that offset changed.
std::vector<uint8_t> With16(std::vector<uint8_t> bytes, size_t at, uint16_t value);
std::vector<uint8_t> With32(std::vector<uint8_t> bytes, size_t at, uint32_t value);
// A copy of the first size bytes.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size);

// One to four bytes changed, to one of the favourite values or any value,
// and one time in eight the end cut off. With hot bytes, half the changes
// fall among the first that many bytes, where a format keeps its sizes.
std::vector<uint8_t> Mutated(const std::vector<uint8_t>& valid, std::mt19937& random,
                             const std::vector<uint8_t>& favourites, size_t hot = 0);
