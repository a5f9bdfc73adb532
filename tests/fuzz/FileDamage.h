#pragma once
// FileDamage: a valid file damaged at random for the damaged-file driver, in
// one of the ways real damage and hostile files take: single bits flipped,
// bytes set to values that end loops and sizes (0, 0xFF, 0x7F, 0x80), a
// 16- or 32-bit field set to 0, -1, the largest positive or negative value
// or a huge one, a run of bytes copied over another, or the end cut off.
// Half the damage falls among the first `hot` bytes, where a format keeps
// its headers, sizes and counts.
#include <cstdint>
#include <random>
#include <vector>

std::vector<uint8_t> Damaged(const std::vector<uint8_t>& valid, std::mt19937& random, size_t hot);
