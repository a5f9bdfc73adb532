#pragma once
// SampleBytes: seeded data of the kinds compressors meet, as inflater tests
// and benchmarks compress it: text of words from a small vocabulary, and
// the scanlines of a picture as PNG stores them (a filter byte, then the
// row: smooth gradients with some noise, and flat boxes).
#include <cstdint>
#include <vector>

std::vector<uint8_t> TextLike(size_t size, uint32_t seed);
std::vector<uint8_t> PictureScanlines(uint32_t width, uint32_t height, uint32_t bytesPerPixel, uint32_t seed);
// Bytes no compressor can shorten.
std::vector<uint8_t> NoiseBytes(size_t size, uint32_t seed);
