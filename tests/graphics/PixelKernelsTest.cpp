/*
 * Checks the kernels that blend, tint, copy, gather and stretch pixels against results worked out
 * separately. BlendMMX, BlendPlain, Tint and NaiveRuns repeat the arithmetic and the mask reading
 * one byte or bit at a time, and the row tests compare them with the kernels on seeded random
 * data. The kernels write in place, so those tests keep the old bytes in before and compute the
 * expected ones from it, while a GuardedRow shows writes outside the row. The stretch test instead
 * takes GDI's StretchBlt as its reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/VRSAxisMap.h"
#include "graphics/VRSPalette.h"
#include "graphics/VRSPixelKernels.h"
#include "tests/support/TestBitmapDC.h"

namespace {

// The formulas, written out again, byte by byte.
int BlendMMX(int s, int d, int w) {
    // Adds before the one division, so equal inputs come out unchanged: 255 over 255 at 128 is
    // 65280 / 256 = 255. Weights run up to 256, which gives the source exactly.
    return (s * w + d * (256 - w)) / 256;
}
// Divides each part on its own and drops two remainders, so the result can be 1 lower than
// BlendMMX: 200 over 100 at 1 gives 99 + 0 here and 25700 / 256 = 100 there.
int BlendPlain(int s, int d, int w) {
    return d * (256 - w) / 256 + s * w / 256;
}
// Up to weight 255 the two shares add up to 255, not 256, so even weight 0 can change a pixel: 255
// becomes 255 * 255 / 256 = 254. At weight 256 the share kept would be -1, hence the limit at 0.
int Tint(int p, int c, int w) {
    const int keep = w > 255 ? 0 : 255 - w;
    return keep * p / 256 + w * c / 256;
}

std::vector<uint8_t> RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

// Rows of odd lengths, with guard bytes on either side that must stay as they are.
constexpr int Guard = 16;
constexpr uint8_t GuardByte = 0xA5;

// Lays a row out as 16 guard bytes, the pixels, 16 guard bytes. Pixels() points into the vector
// just past the front guard, so the pointer must not outlive the object.
struct GuardedRow {
    explicit GuardedRow(const std::vector<uint8_t>& pixels) : bytes(pixels.size() + 2 * Guard, GuardByte) {
        std::copy(pixels.begin(), pixels.end(), bytes.begin() + Guard);
    }
    uint8_t* Pixels() { return bytes.data() + Guard; }
    bool GuardsKept() const {
        for (int i = 0; i < Guard; ++i)
            if (bytes[i] != GuardByte || bytes[bytes.size() - 1 - i] != GuardByte)
                return false;
        return true;
    }
    std::vector<uint8_t> bytes;
};

TEST(VRSPixelKernels, BlendRow24MatchesEachFormulaByteForByte) {
    struct Case {
        int source, target, weight;
        int mmx, plain;
    } cases[] = {
        {255, 255, 128, 255, 254}, {255, 0, 128, 127, 127}, {0, 255, 128, 127, 127}, {200, 100, 256, 200, 200},
        {200, 100, 1, 100, 99},    {17, 250, 77, 179, 179},
    };
    for (const VRSBlendForm form : {VRSBlendForm::MMX, VRSBlendForm::Plain}) {
        for (const Case& c : cases) {
            uint8_t target[3] = {uint8_t(c.target), uint8_t(c.target), uint8_t(c.target)};
            const uint8_t source[3] = {uint8_t(c.source), uint8_t(c.source), uint8_t(c.source)};
            VRSBlendRow24(target, source, 1, c.weight, form);
            EXPECT_EQ(target[1], form == VRSBlendForm::MMX ? c.mmx : c.plain)
                << c.source << " over " << c.target << " at " << c.weight;
        }
        // Long rows go sixteen bytes at a time and end byte by byte.
        for (int pixels : {1, 5, 16, 37, 64}) {
            // Counted in blocks of sixteen bytes, 1 and 5 pixels (3 and 15 bytes) are less than
            // one block, 16 and 64 pixels are whole blocks, and 37 pixels are six blocks with 15
            // bytes left over.
            for (int weight : {1, 100, 128, 255, 256}) {
                const std::vector<uint8_t> source = RandomBytes(3 * pixels, pixels), before = RandomBytes(3 * pixels, 99);
                GuardedRow target(before);
                VRSBlendRow24(target.Pixels(), source.data(), pixels, weight, form);
                for (int i = 0; i < 3 * pixels; ++i)
                    ASSERT_EQ(target.Pixels()[i], form == VRSBlendForm::MMX ? BlendMMX(source[i], before[i], weight)
                                                                           : BlendPlain(source[i], before[i], weight))
                        << "byte " << i << " of " << pixels << " pixels at " << weight;
                EXPECT_TRUE(target.GuardsKept());
            }
        }
    }
}

TEST(VRSPixelKernels, TintRow24KeepsTheQuirksOfItsFormula) {
    // Worked for 200 toward 100 at 128: 127 * 200 / 256 = 99 plus 128 * 100 / 256 = 50 gives 149.
    // Even a full tint toward 255 at weight 255 ends at 254, as the colour's share is also divided
    // by 256.
    struct Case {
        int pixel, colour, weight, expected;
    } cases[] = {
        {255, 0, 0, 254}, {0, 0, 0, 0}, {1, 0, 0, 0}, {200, 100, 128, 149}, {10, 255, 255, 254}, {90, 30, 256, 30},
    };
    for (const Case& c : cases) {
        uint8_t pixel[3] = {uint8_t(c.pixel), uint8_t(c.pixel), uint8_t(c.pixel)};
        VRSTintRow24(pixel, 1, RGB(c.colour, c.colour, c.colour), c.weight);
        EXPECT_EQ(pixel[0], c.expected) << c.pixel << " toward " << c.colour << " at " << c.weight;
    }
    // A COLORREF has red in its lowest byte while the pixels start with blue, so the channel list
    // runs the other way round. Three different values make a swapped channel show.
    const COLORREF colour = RGB(30, 160, 250);
    const int channel[3] = {250, 160, 30}; // blue, green, red
    for (int pixels : {1, 15, 16, 17, 40}) {
        for (int weight : {0, 64, 200, 256}) {
            const std::vector<uint8_t> before = RandomBytes(3 * pixels, pixels + weight);
            GuardedRow row(before);
            VRSTintRow24(row.Pixels(), pixels, colour, weight);
            for (int i = 0; i < 3 * pixels; ++i)
                ASSERT_EQ(row.Pixels()[i], Tint(before[i], channel[i % 3], weight))
                    << "byte " << i << " of " << pixels << " at " << weight;
            EXPECT_TRUE(row.GuardsKept());
        }
    }
}

// 32-bit rows: every byte by the same formulas, the fourth toward black.
TEST(VRSPixelKernels, Rows32BlendAndTintEachByteAsAChannel) {
    const COLORREF colour = RGB(30, 160, 250);
    // The fourth byte is not preserved by a tint: at weight 128 a value of 200 becomes 127 * 200 /
    // 256 = 99.
    const int channel[4] = {250, 160, 30, 0}; // blue, green, red, unused
    // Four pixels fill sixteen bytes exactly; 3 and 5 are one short and one over, and 17 leaves
    // one pixel after four full groups.
    for (int pixels : {1, 3, 4, 5, 17, 40}) {
        for (int weight : {1, 64, 128, 255, 256}) {
            const std::vector<uint8_t> source = RandomBytes(4 * pixels, pixels), before = RandomBytes(4 * pixels, 7);
            for (const VRSBlendForm form : {VRSBlendForm::MMX, VRSBlendForm::Plain}) {
                GuardedRow target(before);
                VRSBlendRow32(target.Pixels(), source.data(), pixels, weight, form);
                for (int i = 0; i < 4 * pixels; ++i)
                    ASSERT_EQ(target.Pixels()[i], form == VRSBlendForm::MMX ? BlendMMX(source[i], before[i], weight)
                                                                           : BlendPlain(source[i], before[i], weight))
                        << "blend byte " << i << " of " << pixels << " pixels at " << weight;
                EXPECT_TRUE(target.GuardsKept());
            }
            GuardedRow row(before);
            VRSTintRow32(row.Pixels(), pixels, colour, weight);
            for (int i = 0; i < 4 * pixels; ++i)
                ASSERT_EQ(row.Pixels()[i], Tint(before[i], channel[i % 4], weight))
                    << "tint byte " << i << " of " << pixels << " at " << weight;
            EXPECT_TRUE(row.GuardsKept());
        }
    }
}

// Each pixel whose bit is set comes from the source, whatever the runs.
TEST(VRSPixelKernels, CopyMaskedRow32TakesExactlyTheSetPixels) {
    for (int pixels : {1, 31, 32, 33, 70}) {
        // With first at 3 the row begins inside a mask byte, so groups of pixels and mask bytes do
        // not line up.
        for (int first : {0, 3}) {
            for (unsigned seed : {1u, 2u}) {
                const std::vector<uint8_t> maskBits = RandomBytes(16, seed + unsigned(pixels));
                const std::vector<uint8_t> allSet(16, 0xFF);
                for (const std::vector<uint8_t>* bits : {&maskBits, &allSet}) {
                    const std::vector<uint8_t> source = RandomBytes(4 * pixels, seed), before = RandomBytes(4 * pixels, 9);
                    GuardedRow target(before);
                    VRSCopyMaskedRow32(target.Pixels(), source.data(), pixels, {bits->data(), first});
                    for (int i = 0; i < 4 * pixels; ++i) {
                        // The leftmost pixel is the highest bit of a byte. With first 3, pixel 6
                        // is bit 9, so byte 1 is shifted right by 7 - 1 = 6. The four bytes of a
                        // pixel share one bit.
                        const int bit = first + i / 4;
                        const bool set = (*bits)[size_t(bit / 8)] >> (7 - bit % 8) & 1;
                        ASSERT_EQ(target.Pixels()[i], set ? source[i] : before[i]) << "byte " << i << " of " << pixels;
                    }
                    EXPECT_TRUE(target.GuardsKept());
                }
            }
        }
    }
}

// The runs of pixels set in both rows, as a naive reading of each bit finds them.
std::vector<std::pair<int, int>> NaiveRuns(int count, const VRSMaskRow& a, const VRSMaskRow& b) {
    // A row without bits counts as all set, so an empty VRSMaskRow puts no limit on the other
    // mask.
    auto set = [](const VRSMaskRow& row, int x) {
        const int bit = row.first + x;
        return !row.bits || (row.bits[bit / 8] >> (7 - bit % 8) & 1);
    };
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < count; ++x) {
        if (!(set(a, x) && set(b, x)))
            continue;
        // Extends the last run if it ends exactly at x, else begins a new one: set pixels 2, 3 and
        // 5 give {2, 2} and {5, 1}.
        if (!runs.empty() && runs.back().first + runs.back().second == x)
            ++runs.back().second;
        else
            runs.push_back({x, 1});
    }
    return runs;
}

TEST(VRSPixelKernels, RunsAreThePixelsSetInBothMasks) {
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        const int count = 1 + random() % 70;
        // Offsets up to 12 let a row begin in its second mask byte, and separate offsets let the
        // byte boundaries of the two masks fall at different pixels.
        const int firstA = random() % 13, firstB = random() % 13;
        // Sparse, dense and full bytes.
        auto bits = [&](int first) {
            std::vector<uint8_t> row((first + count + 7) / 8);
            for (uint8_t& byte : row)
                byte = random() % 3 == 0 ? 0xFF : random() % 2 ? static_cast<uint8_t>(random()) : 0;
            return row;
        };
        const std::vector<uint8_t> a = bits(firstA), b = bits(firstB);
        const VRSMaskRow rowA{a.data(), firstA};
        const VRSMaskRow rowB = round % 4 == 0 ? VRSMaskRow{} : VRSMaskRow{b.data(), firstB};
        std::vector<std::pair<int, int>> runs;
        // The lists are compared as a whole, so runs must come from left to right and be as long
        // as possible; one run reported as two neighbours fails.
        VRSForEachRun(count, rowA, rowB, [&](int32_t start, int32_t length) { runs.push_back({start, length}); });
        ASSERT_EQ(runs, NaiveRuns(count, rowA, rowB)) << "round " << round;
    }
}

TEST(VRSPixelKernels, TintMaskedRow24TintsExactlyThePixelsSetInBothMasks) {
    const COLORREF colour = RGB(40, 90, 220);
    const int channel[3] = {220, 90, 40}; // blue, green, red
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        const int pixels = 1 + random() % 90;
        // The weight repeats every 4 rounds and the missing second mask every 3, so within 12
        // rounds each weight meets both one mask and two.
        const int weight = std::array<int, 4>{0, 100, 255, 256}[round % 4];
        const int firstA = random() % 13, firstB = random() % 13;
        // Full, clear and mixed bytes, so groups of pixels come out set, clear and mixed.
        const uint8_t kinds[3] = {0xFF, 0x00, static_cast<uint8_t>(random())};
        std::vector<uint8_t> a((firstA + pixels + 7) / 8), b((firstB + pixels + 7) / 8);
        std::generate(a.begin(), a.end(), [&] { return kinds[random() % 3]; });
        std::generate(b.begin(), b.end(), [&] { return kinds[random() % 3]; });
        const VRSMaskRow rowA{a.data(), firstA};
        const VRSMaskRow rowB = round % 3 == 0 ? VRSMaskRow{} : VRSMaskRow{b.data(), firstB};
        const std::vector<uint8_t> before = RandomBytes(3 * pixels, round);
        GuardedRow row(before);
        VRSTintMaskedRow24(row.Pixels(), pixels, rowA, rowB, colour, weight);
        std::vector<bool> tinted(pixels, false);
        // Pixels outside the runs must keep their bytes exactly, which a tint at weight 0 would
        // not do, since it turns 255 into 254.
        for (const auto& [start, length] : NaiveRuns(pixels, rowA, rowB))
            std::fill(tinted.begin() + start, tinted.begin() + start + length, true);
        for (int i = 0; i < 3 * pixels; ++i)
            ASSERT_EQ(row.Pixels()[i], tinted[i / 3] ? Tint(before[i], channel[i % 3], weight) : before[i])
                << "byte " << i << " of " << pixels << " in round " << round;
        EXPECT_TRUE(row.GuardsKept());
    }
}

TEST(VRSPixelKernels, AxisMapKeepsOnlyPixelsInsideBothLocks) {
    struct Case {
        // Columns are counted from the destination's start. Low limits are included and high ones
        // are not: destination 5..14 held to 8..11 keeps columns 3 to 6, so first is 3 and count
        // 4.
        int sourceStart, sourceLength, destinationStart, destinationLength;
        int destinationLow, destinationHigh, sourceLow, sourceHigh;
        int first, count;
    } cases[] = {
        {0, 10, 5, 10, 0, 100, 0, 100, 0, 10},    // all inside
        {0, 10, 5, 10, 8, 12, 0, 100, 3, 4},      // destination cut on both sides
        {-3, 10, 0, 10, 0, 100, 0, 100, 3, 7},    // source starts before its lock
        {0, 10, 0, 20, 0, 100, 2, 6, 4, 8},       // stretched twice as wide: sources 2..5
        {0, 20, 0, 10, 0, 100, 5, 100, 3, 7},     // shrunk: sources 6, 8, ...
        {0, 10, 50, 10, 0, 40, 0, 100, 10, 0},    // destination outside its lock
    };
    for (const Case& c : cases) {
        VRSAxisMap axis(c.sourceStart, c.sourceLength, c.destinationStart, c.destinationLength);
        axis.KeepDestinationIn(c.destinationLow, c.destinationHigh);
        axis.KeepSourceIn(c.sourceLow, c.sourceHigh);
        EXPECT_EQ(axis.Count(), c.count) << c.sourceStart << ", " << c.destinationStart;
        // With no column left only the count matters, so the 10 given as first in the last case is
        // not compared.
        if (c.count) {
            EXPECT_EQ(axis.First(), c.first) << c.sourceStart << ", " << c.destinationStart;
        }
    }
    const VRSAxisMap stretched(4, 3, 0, 7);
    const int expected[7] = {4, 4, 4, 5, 5, 6, 6}; // 4 + c * 3 / 7
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(stretched.Source(c), expected[c]) << c;
}

TEST(VRSPixelKernels, GatheredPixelsAndBitsFollowTheColumns) {
    const uint8_t row[] = {10, 11, 12, 20, 21, 22, 30, 31, 32};
    const std::vector<int32_t> columns = {2, 0, 0, 1};
    std::vector<uint8_t> gathered;
    VRSGatherPixels(row, 3, columns, gathered);
    EXPECT_EQ(gathered, (std::vector<uint8_t>{30, 31, 32, 10, 11, 12, 10, 11, 12, 20, 21, 22}));
    const uint8_t bits[] = {0x10, 0x80}; // pixels 3 and 8
    std::vector<uint8_t> gatheredBits;
    // The offset 3 is added to each column, so 0, 1, 5, 0 read bits 3, 4, 8, 3, which are 1, 0, 1,
    // 1. Packed from bit 0 on, that is 1011 0000. It is checked before the next call reuses
    // gatheredBits.
    const VRSMaskRow mask = VRSGatherBits({bits, 3}, {0, 1, 5, 0}, gatheredBits);
    ASSERT_EQ(mask.first, 0);
    EXPECT_EQ(mask.bits[0], 0xB0); // columns 0, 5 and 0 again are set
    // A row without bits stays without bits, and so keeps meaning that all pixels are set.
    EXPECT_EQ(VRSGatherBits({}, columns, gatheredBits).bits, nullptr);
}

// The pixels of a test bitmap's DIB section from the rect's top-left pixel.
VRSPixelBlock32 BlockOf(const TestBitmapDC& bitmap, const RECT& rect) {
    // GDI may hold drawing calls back in a batch; they must be carried out before the pixels are
    // used through the pointer.
    GdiFlush();
    DIBSECTION section = {};
    GetObject(bitmap.GetBitmap(), sizeof(section), &section);
    auto* bits = static_cast<uint8_t*>(section.dsBm.bmBits);
    const int32_t stride = section.dsBm.bmWidthBytes;
    // The block points into the bitmap's own memory and owns nothing, so the bitmap must outlive
    // it. The row offset is computed in 64 bits.
    return {bits + int64_t(rect.top) * stride + 4 * rect.left, stride, rect.right - rect.left,
            rect.bottom - rect.top};
}

// Every source pixel has a colour of its own, so a pixel taken from anywhere
// else shows. The platform stretches straight into the target, through its
// clip; the kernel stretches into a picture of the target rect's size, which
// is then copied through the same clip, as the transitions draw.
TEST(VRSPixelKernels, StretchBlock32TakesThePixelsThePlatformStretchTakes) {
    constexpr int32_t Width = 1040, Height = 780;
    struct Case {
        RECT from, to, clip; // an empty clip: none
    };
    std::vector<Case> cases = {
        {{0, 0, 1024, 768}, {2, 2, 1021, 766}, {}},                // shrunk a little, as a zoom ends
        {{3, 5, 516, 390}, {0, 0, 1024, 768}, {}},                 // grown about twice
        {{256, 192, 768, 576}, {0, 0, 1024, 768}, {}},             // a stretched zoom halfway
        {{1, 1, 8, 6}, {4, 3, 27, 20}, {}},                        // odd sizes, grown
        {{5, 7, 42, 36}, {1, 2, 12, 15}, {}},                      // odd sizes, shrunk
        {{0, 0, 9, 40}, {10, 10, 60, 17}, {}},                     // grown across, shrunk down
        {{0, 0, 40, 9}, {0, 0, 7, 50}, {}},                        // shrunk across, grown down
        {{0, 0, 20, 30}, {0, 0, 20, 45}, {}},                      // one axis as it is
        {{0, 0, 30, 20}, {5, 5, 6, 6}, {}},                        // onto one pixel
        {{0, 0, 30, 20}, {5, 5, 6, 25}, {}},                       // onto one column
        {{0, 0, 30, 20}, {5, 5, 45, 6}, {}},                       // onto one row
        {{0, 0, 2, 2}, {0, 0, 1, 1}, {}},                          // two pixels onto one
        {{0, 0, 3, 3}, {0, 0, 2, 2}, {}},                          // three onto two
        {{10, 10, 11, 11}, {0, 0, 33, 17}, {}},                    // one pixel grown
        {{0, 0, 1000, 700}, {0, 0, 7, 9}, {}},                     // shrunk a hundred times
        {{0, 0, 7, 9}, {0, 0, 1000, 700}, {}},                     // grown a hundred times
        {{Width - 17, Height - 13, Width, Height}, {0, 0, 30, 40}, {}}, // at the source's corner
        {{0, 0, 100, 80}, {1000, 740, 1077, 795}, {}},             // partly outside the target
        {{0, 0, 100, 80}, {10, 10, 87, 65}, {30, 20, 60, 50}},     // through a clip
        {{7, 3, 60, 41}, {10, 10, 210, 160}, {15, 100, 300, 400}}, // grown through a clip
    };
    // And sizes and places drawn at random, small enough to be many.
    std::mt19937 random(52);
    std::uniform_int_distribution<int32_t> place(0, 60), size(1, 200);
    for (int i = 0; i < 300; ++i) {
        const int32_t x = place(random), y = place(random), u = place(random), v = place(random);
        cases.push_back({{x, y, x + size(random), y + size(random)}, {u, v, u + size(random), v + size(random)}, {}});
    }
    TestBitmapDC source(TestBitmapDC::Colour, Width, Height);
    const VRSPixelBlock32 all = BlockOf(source, {0, 0, Width, Height});
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            // Numbers the pixels from 1 to 1040 * 780 = 811200. That fits in 24 bits, so the
            // fourth byte stays 0, and no source pixel is black.
            const uint32_t colour = uint32_t(y) * Width + x + 1;
            std::memcpy(all.bits + int64_t(y) * all.stride + 4 * x, &colour, 4);
        }
    for (const Case& c : cases) {
        const int32_t width = c.to.right - c.to.left, height = c.to.bottom - c.to.top;
        // Leaves up to 8 spare pixels to the right and below, where a stretch that is too large
        // would show. The limit at the source's size makes the rect that ends at 1077, 795 reach
        // outside its target.
        const int32_t targetWidth = std::min<int32_t>(Width, c.to.right + 8);
        const int32_t targetHeight = std::min<int32_t>(Height, c.to.bottom + 8);
        TestBitmapDC platform(TestBitmapDC::Colour, targetWidth, targetHeight);
        TestBitmapDC kernel(TestBitmapDC::Colour, targetWidth, targetHeight);
        TestBitmapDC stretched(TestBitmapDC::Colour, width, height);
        VRSStretchBlock32(BlockOf(source, c.from), BlockOf(stretched, {0, 0, width, height}));
        // Both targets need the same clip. A case without one holds an all-zero rect and is
        // skipped, since intersecting with that would clip everything away.
        for (HDC dc : {platform.Get(), kernel.Get()})
            if (c.clip.right > c.clip.left)
                IntersectClipRect(dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        // COLORONCOLOR drops the surplus pixels when shrinking. The default mode combines them,
        // which could give colours that no source pixel has.
        SetStretchBltMode(platform.Get(), COLORONCOLOR);
        StretchBlt(platform.Get(), c.to.left, c.to.top, width, height, source.Get(), c.from.left, c.from.top,
                   c.from.right - c.from.left, c.from.bottom - c.from.top, SRCCOPY);
        BitBlt(kernel.Get(), c.to.left, c.to.top, width, height, stretched.Get(), 0, 0, SRCCOPY);
        const std::vector<RGBQUAD> expected = platform.Pixels();
        const std::vector<RGBQUAD> drawn = kernel.Pixels();
        const auto differs = std::mismatch(expected.begin(), expected.end(), drawn.begin(),
                                           [](const RGBQUAD& a, const RGBQUAD& b) {
                                               return std::memcmp(&a, &b, sizeof(a)) == 0;
                                           });
        const auto at = differs.first - expected.begin();
        EXPECT_TRUE(differs.first == expected.end())
            << "from " << c.from.left << ", " << c.from.top << " " << c.from.right - c.from.left << " x "
            << c.from.bottom - c.from.top << " to " << c.to.left << ", " << c.to.top << " " << width << " x "
            << height << ": first at pixel " << at % targetWidth << ", " << at / targetWidth;
    }
}

// A 5 x 3 bitmap of 24 bits (rows of 16 bytes) filled with 255.
struct SmallBitmap {
    // Five pixels of 3 bytes take 15, so one padding byte ends each row, at offsets 15, 31 and 47.
    // With the fill of 255 even a tint at weight 0 shows, as 254.
    static constexpr int Width = 5, Height = 3, Stride = 16;
    SmallBitmap() { bytes.fill(255); }
    int At(int x, int y, int channel) const { return bytes[y * Stride + 3 * x + channel]; }
    std::array<uint8_t, Stride * Height> bytes;
};

TEST(VRSPixelKernels, TintRectCutsTheAreaToTheBitmap) {
    SmallBitmap bitmap;
    // The area is 4 x 3 from (3, -1), so it covers x 3..6 and y -1..1; cut to the bitmap, columns
    // 3 and 4 of rows 0 and 1 remain. The last argument is the weight, 0.
    TintRect(bitmap.bytes.data(), RGB(0, 0, 0), 3, -1, SmallBitmap::Width, SmallBitmap::Height, 4, 3, 0);
    for (int y = 0; y < SmallBitmap::Height; ++y)
        for (int x = 0; x < SmallBitmap::Width; ++x)
            EXPECT_EQ(bitmap.At(x, y, 1), x >= 3 && y < 2 ? 254 : 255) << x << ", " << y;
    for (int padding = 15; padding < SmallBitmap::Stride * SmallBitmap::Height; padding += SmallBitmap::Stride)
        EXPECT_EQ(bitmap.bytes[padding], 255) << padding;
    SmallBitmap untouched;
    // A negative weight must leave the bitmap alone, unlike weight 0.
    TintRect(untouched.bytes.data(), RGB(0, 0, 0), 0, 0, SmallBitmap::Width, SmallBitmap::Height, 5, 3, -1);
    EXPECT_EQ(untouched.bytes, SmallBitmap().bytes);
}

TEST(VRSPixelKernels, TintRectMaskedReadsTheMaskAtItsOwnCorner) {
    // A 10 x 2 mask; row 1 has pixels 6 and 8 set.
    const uint8_t mask[8] = {0xFF, 0xC0, 0, 0, 0x02, 0x80, 0, 0};
    SmallBitmap bitmap;
    // Area pixel (i, j) reads mask (5 + i, j): row 1 gives area columns 1 and 3.
    TintRectMasked(mask, 10, 2, 5, 0, RGB(0, 0, 0), SmallBitmap::Width, SmallBitmap::Height, 0, 1, 5, 5,
                   bitmap.bytes.data(), 128);
    for (int y = 0; y < SmallBitmap::Height; ++y)
        for (int x = 0; x < SmallBitmap::Width; ++x) {
            // The area starts at bitmap row 1, so mask row 0 falls on y 1 and mask row 1 on y 2.
            // Its five rows reach past the bitmap and are cut there.
            const bool tinted = y == 1 || (y == 2 && (x == 1 || x == 3));
            EXPECT_EQ(bitmap.At(x, y, 0), tinted ? 127 * 255 / 256 : 255) << x << ", " << y;
        }
}

TEST(VRSPixelKernels, EightBitRowsMixPaletteColoursAndMapThemBack) {
    const RGBQUAD entries[5] = {
        {0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 200, 0}, {100, 100, 100, 0}, {200, 0, 0, 0}};
    VRSPalette palette(entries, 5);
    // A pixel byte can name any of 256 entries, so the table is filled up with zeros behind the
    // palette's five.
    std::array<VRSPaletteColour, 256> table{};
    std::copy_n(palette.GetColourTable(), 5, table.begin());
    // Points to both tables without copying them here, so table and palette must stay alive and
    // unchanged while the kernels use it.
    const VRSIndexedColours colours{table.data(), palette.GetInverseTable()};
    // White over red (blue 0, green 0, red 200) at 128: (255*128>>8) + (200*128>>8) = 227 red, 127 green and blue.
    uint8_t target[2] = {2, 0};
    const uint8_t source[2] = {1, 1};
    VRSBlendRow8(target, source, 2, 128, colours);
    EXPECT_EQ(target[0], palette.MapColour(RGB(227, 127, 127)));
    EXPECT_EQ(target[1], palette.MapColour(RGB(127, 127, 127)));
    // Each channel mixes with its own: a tint toward red lands near the
    // palette's red (entry 2), one toward blue near its blue (entry 4).
    struct TintCase {
        COLORREF colour;
        uint8_t pixel;
        COLORREF mixed; // at weight 200
    };
    // These mixes keep 256 - 200 = 56 parts of the old channel, not the 55 that Tint above would
    // keep: white toward black is 56 * 255 / 256 = 55, and red 200 becomes 56 * 200 / 256 = 43.
    const TintCase tints[] = {
        {RGB(0, 0, 0), 1, RGB(55, 55, 55)},
        {RGB(0, 0, 0), 2, RGB(43, 0, 0)},
        {RGB(255, 0, 0), 1, RGB(254, 55, 55)},
        {RGB(0, 0, 255), 1, RGB(55, 55, 254)},
        {RGB(255, 0, 0), 0, RGB(199, 0, 0)},
    };
    for (const TintCase& c : tints) {
        uint8_t pixel = c.pixel;
        VRSTintRow8(&pixel, 1, c.colour, 200, colours);
        EXPECT_EQ(pixel, palette.MapColour(c.mixed)) << std::hex << "tint 0x" << c.colour << " over entry " << int(c.pixel);
    }
    // Fixes the two indexes themselves, because the loop takes its expected values from MapColour
    // and would also pass if red and blue mixes mapped to the same entry.
    EXPECT_EQ(palette.MapColour(RGB(254, 55, 55)), 2);
    EXPECT_EQ(palette.MapColour(RGB(55, 55, 254)), 4);
}

} // namespace
