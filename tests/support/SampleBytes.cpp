/*
 * Builds repeatable byte vectors from a size and a seed. Each function starts a std::mt19937 of
 * its own, whose sequence the C++ standard fixes, so equal arguments give equal bytes and no state
 * passes between calls.
 */
#include "tests/support/SampleBytes.h"

#include <random>
#include <string>

std::vector<uint8_t> TextLike(size_t size, uint32_t seed) {
    static const char* const Words[] = {"the",  "page",   "of",     "a",     "publication", "shows", "pictures",
                                        "and",  "text",   "while",  "sound", "plays",       "in",    "chapters",
                                        "each", "button", "leads",  "to",    "another",     "one",   "when",
                                        "it",   "is",     "pressed", "\n",   "frame",       "with",  "images"};
    std::mt19937 random(seed);
    std::vector<uint8_t> text;
    while (text.size() < size) {
        const std::string word = Words[random() % (sizeof Words / sizeof Words[0])];
        text.insert(text.end(), word.begin(), word.end());
        // The remainder is zero for about one word in nine, which then ends in a full stop with no
        // space after it.
        text.push_back(random() % 9 ? ' ' : '.');
    }
    // The last word may run past the end; the cut leaves exactly size bytes.
    text.resize(size);
    return text;
}

std::vector<uint8_t> PictureScanlines(uint32_t width, uint32_t height, uint32_t bytesPerPixel, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> rows;
    rows.reserve(size_t(height) * (width * bytesPerPixel + 1));
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back(uint8_t(y % 5));
        for (uint32_t x = 0; x < width; ++x) {
            // Boxes are 64 by 48 pixels: x = 130, y = 50 gives 2 + 1 = 3, so flat.
            const bool inBox = (x / 64 + y / 48) % 3 == 0;
            for (uint32_t c = 0; c < bytesPerPixel; ++c) {
                const uint32_t smooth = (x * (c + 1) + y * (3 - c % 3)) / 4;
                rows.push_back(inBox ? uint8_t(40 * c) : uint8_t(smooth + random() % 4));
            }
        }
    }
    return rows;
}

std::vector<uint8_t> NoiseBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes)
        byte = uint8_t(random());
    return bytes;
}
