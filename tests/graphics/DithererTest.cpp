#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "foundation/VRSRect.h"
#include "graphics/VRSDib.h"
#include "graphics/VRSDitherer.h"
#include "graphics/VRSPalette.h"
#include "graphics/VRSProcessorFeatures.h"
#include "tests/support/DibHeader.h"

namespace {

struct Rgb {
    uint8_t red, green, blue;
};

VRSPalette MakePalette(const std::vector<Rgb>& colours) {
    std::vector<RGBQUAD> entries;
    for (const Rgb& c : colours)
        entries.push_back({c.blue, c.green, c.red, 0});
    return VRSPalette(entries.data(), static_cast<int32_t>(entries.size()));
}

// Runs a check with the plain form and, where the processor has it, the MMX
// form; the flag is put back afterwards.
void InBothForms(const std::function<void(const char* form)>& check) {
    const bool saved = VRSProcessorFeatures::HasMMX();
    VRSProcessorFeatures::SetMMX(false);
    check("plain");
    if (IsProcessorFeaturePresent(PF_MMX_INSTRUCTIONS_AVAILABLE)) {
        VRSProcessorFeatures::SetMMX(true);
        check("MMX");
    }
    VRSProcessorFeatures::SetMMX(saved);
}

// The dithering of one row written out from its definition: the running
// colour's 15-bit cell looked up through the palette, half of each
// channel's miss carried to the next pixel and clamped.
std::vector<uint8_t> ReferenceRow(const VRSPalette& palette, const std::vector<Rgb>& row) {
    const VRSPaletteColour* table = palette.GetColourTable();
    std::vector<uint8_t> indices;
    Rgb running = row[0];
    for (size_t x = 0; x < row.size(); ++x) {
        const uint8_t index = palette.MapColour(MakeRGBColour(running.red, running.green, running.blue));
        indices.push_back(index);
        if (x + 1 == row.size())
            break;
        auto carry = [](uint8_t next, uint8_t now, uint8_t chosen) {
            return static_cast<uint8_t>(std::clamp(next + (now >> 1) - (chosen >> 1), 0, 255));
        };
        const Rgb& next = row[x + 1];
        running = {carry(next.red, running.red, table[index].red), carry(next.green, running.green, table[index].green),
                   carry(next.blue, running.blue, table[index].blue)};
    }
    return indices;
}

void SetPixel(const VRSDib& dib, int32_t x, int32_t y, Rgb colour) {
    uint8_t* pixel = dib.PixelAddress(x, y);
    pixel[0] = colour.blue;
    pixel[1] = colour.green;
    pixel[2] = colour.red;
}

std::vector<uint8_t> TargetRow(const VRSDib& target, int32_t y, int32_t left, int32_t width) {
    const uint8_t* row = target.PixelAddress(left, y);
    return std::vector<uint8_t>(row, row + width);
}

struct HandRow {
    const char* name;
    std::vector<Rgb> palette;
    std::vector<Rgb> pixels;
    std::vector<uint8_t> expected;
};

const Rgb black = {0, 0, 0}, white = {255, 255, 255}, grey8 = {8, 8, 8}, grey16 = {16, 16, 16};

// Worked by hand from the cells' lowest colours and the halved misses.
const HandRow handRows[] = {
    // Colours at their cells' lowest corner (white stands for the top cell)
    // map to themselves and miss by nothing.
    {"pure palette colours",
     {black, {248, 0, 0}, {0, 248, 0}, {0, 0, 248}, {128, 64, 32}, white},
     {{128, 64, 32}, black, white, {248, 0, 0}, {128, 64, 32}, {0, 0, 248}, {0, 248, 0}, white},
     {4, 0, 5, 1, 4, 3, 2, 5}},
    // 8 lies as far from 0 as from 16: the later entry wins, and the miss
    // of 4 takes the next pixel down to 4, then back up to 10, and so on.
    {"a grey halfway between two", {black, grey16}, std::vector<Rgb>(7, grey8), {1, 0, 1, 0, 1, 0, 1}},
    // Black misses by (100, 50, 30); the next red of 300 is held at 255 and
    // gives white, whose miss takes blue below 0, held at 0.
    {"misses carried and clamped", {black, white}, {{200, 100, 60}, {200, 100, 60}, {10, 250, 50}}, {0, 1, 0}},
    {"a single pixel", {black, white}, {{200, 200, 200}}, {1}},
};

TEST(VRSDitherer, HandWorkedRows) {
    for (const HandRow& c : handRows) {
        VRSPalette palette = MakePalette(c.palette);
        const VRSDitherer ditherer(palette);
        const int32_t width = static_cast<int32_t>(c.pixels.size());
        DibShape sourceShape(width, 1, 24), targetShape(width, 1, 8);
        VRSDib source, target;
        source.Create(&sourceShape.header);
        target.Create(&targetShape.header);
        for (int32_t x = 0; x < width; ++x)
            SetPixel(source, x, 0, c.pixels[x]);
        InBothForms([&](const char* form) {
            ASSERT_TRUE(ditherer.Convert(source.GetHeader(), target.GetHeader(), nullptr, nullptr, nullptr, nullptr));
            EXPECT_EQ(TargetRow(target, 0, 0, width), c.expected) << c.name << ", " << form;
        });
    }
}

std::vector<std::vector<Rgb>> RandomPicture(int32_t width, int32_t height, std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::vector<Rgb>> rows(height, std::vector<Rgb>(width));
    for (auto& row : rows)
        for (Rgb& pixel : row)
            pixel = {uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random))};
    return rows;
}

// The player's usual palette, and its ditherer as the palette makes it.
class VRSDithererOfDefaultPalette : public testing::Test {
protected:
    VRSDithererOfDefaultPalette() : ditherer(Filled(palette).GetDitherer()) {}

    static VRSPalette& Filled(VRSPalette& palette) {
        palette.MakeDefault();
        return palette;
    }

    VRSPalette palette;
    const VRSDitherer& ditherer;
};

TEST_F(VRSDithererOfDefaultPalette, PicturesOfEitherRowOrderMatchTheDefinitionInBothForms) {
    std::mt19937 random(1234);
    // Heights that rows taken two or four at a time leave rows over from.
    const int32_t sizes[][2] = {{1, 1}, {2, 3}, {3, 2}, {5, 4}, {17, 3}, {64, 2}, {1, 6}, {3, 5}, {2, 7}, {9, 8}};
    for (const auto& size : sizes) {
        const int32_t width = size[0], height = size[1];
        const auto picture = RandomPicture(width, height, random);
        for (const int32_t sourceSign : {1, -1}) {
            for (const int32_t targetSign : {1, -1}) {
                DibShape sourceShape(width, sourceSign * height, 24);
                DibShape targetShape(width, targetSign * height, 8);
                VRSDib source, target;
                source.Create(&sourceShape.header);
                target.Create(&targetShape.header);
                for (int32_t y = 0; y < height; ++y)
                    for (int32_t x = 0; x < width; ++x)
                        SetPixel(source, x, y, picture[y][x]);
                InBothForms([&](const char* form) {
                    std::memset(target.GetBits(), 0, target.GetImageSize());
                    ASSERT_TRUE(ditherer.Convert(source.GetHeader(), target.GetHeader(), nullptr, nullptr, nullptr,
                                                 nullptr));
                    for (int32_t y = 0; y < height; ++y)
                        EXPECT_EQ(TargetRow(target, y, 0, width), ReferenceRow(palette, picture[y]))
                            << width << "x" << height << ", heights " << sourceSign << "/" << targetSign << ", row "
                            << y << ", " << form;
                });
            }
        }
    }
}

// A bottom-up source into a top-down target: the first source row in
// memory (the picture's bottom) lands in the last target row in memory.
TEST(VRSDitherer, OppositeRowOrdersMapMemoryRowsUpsideDown) {
    VRSPalette palette = MakePalette({black, white});
    const VRSDitherer ditherer(palette);
    DibShape sourceShape(2, 3, 24), targetShape(2, -3, 8);
    VRSDib source, target;
    source.Create(&sourceShape.header);
    target.Create(&targetShape.header);
    std::memset(source.GetBits(), 255, 6); // first row in memory white
    ASSERT_TRUE(ditherer.Convert(source.GetHeader(), target.GetHeader(), nullptr, nullptr, nullptr, nullptr));
    const std::vector<uint8_t> memory(target.GetBits(), target.GetBits() + target.GetImageSize());
    EXPECT_EQ(memory, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0}));
}

// A header with its table, and its rows stored apart.
struct SeparateDib {
    SeparateDib(int32_t width, int32_t height, int32_t depth)
        : shape(width, height, depth), rows((width * depth / 8 + 3) / 4 * 4 * std::abs(height), 0xEE) {
        dib.Attach(&shape.header, rows.data());
    }
    DibShape shape;
    std::vector<uint8_t> rows;
    VRSDib dib;
};

TEST_F(VRSDithererOfDefaultPalette, RectsPlaceTheAreaAndNothingElseIsWritten) {
    std::mt19937 random(99);
    const auto picture = RandomPicture(6, 5, random);
    SeparateDib source(6, 5, 24);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x)
            SetPixel(source.dib, x, y, picture[y][x]);
    const VRSRect sourceRect(1, 1, 4, 4);
    struct Placement {
        std::optional<VRSRect> targetRect;
        int32_t left, top, targetWidth, targetHeight;
    };
    // Without a target rect the area goes to (0, 0), and the pictures must match in size.
    const Placement placements[] = {{VRSRect(3, 2, 6, 5), 3, 2, 8, -6}, {std::nullopt, 0, 0, 6, 5}};
    for (const Placement& p : placements) {
        InBothForms([&](const char* form) {
            SeparateDib target(p.targetWidth, p.targetHeight, 8);
            ASSERT_TRUE(ditherer.Convert(&source.shape.header, &target.shape.header, source.rows.data(),
                                         target.rows.data(), &sourceRect, p.targetRect ? &*p.targetRect : nullptr))
                << form;
            for (int32_t y = 0; y < std::abs(p.targetHeight); ++y) {
                std::vector<uint8_t> expected(p.targetWidth, 0xEE);
                if (y >= p.top && y < p.top + 3) {
                    const std::vector<Rgb> area(picture[1 + y - p.top].begin() + 1, picture[1 + y - p.top].begin() + 4);
                    const std::vector<uint8_t> indices = ReferenceRow(palette, area);
                    std::copy(indices.begin(), indices.end(), expected.begin() + p.left);
                }
                EXPECT_EQ(TargetRow(target.dib, y, 0, p.targetWidth), expected) << "row " << y << ", " << form;
            }
        });
    }
}

struct Shape {
    int32_t width, height, depth;
};

struct ConvertCase {
    const char* name;
    Shape source, target;
    std::optional<VRSRect> sourceRect, targetRect;
    bool expected;
};

const ConvertCase convertCases[] = {
    {"equal pictures", {4, 3, 24}, {4, 3, 8}, {}, {}, true},
    {"heights of opposite signs", {4, 3, 24}, {4, -3, 8}, {}, {}, true},
    {"a 32-bit source", {4, 3, 32}, {4, 3, 8}, {}, {}, false},
    {"a 4-bit target", {4, 3, 24}, {4, 3, 4}, {}, {}, false},
    {"an 8-bit source", {4, 3, 8}, {4, 3, 8}, {}, {}, false},
    {"a 24-bit target", {4, 3, 24}, {4, 3, 24}, {}, {}, false},
    {"widths differ", {4, 3, 24}, {5, 3, 8}, {}, {}, false},
    {"heights differ", {4, 3, 24}, {4, 2, 8}, {}, {}, false},
    {"equal rects", {8, 8, 24}, {4, 4, 8}, VRSRect(2, 2, 6, 6), VRSRect(0, 0, 4, 4), true},
    {"rects of other sizes", {8, 8, 24}, {4, 4, 8}, VRSRect(2, 2, 6, 5), VRSRect(0, 0, 4, 4), false},
    {"an empty area", {8, 8, 24}, {4, 4, 8}, VRSRect(8, 8, 8, 8), VRSRect(4, 4, 4, 4), true},
    {"a source rect past the right", {8, 8, 24}, {4, 4, 8}, VRSRect(5, 0, 9, 4), VRSRect(0, 0, 4, 4), false},
    {"a source rect past the bottom", {8, -8, 24}, {4, 4, 8}, VRSRect(0, 5, 4, 9), VRSRect(0, 0, 4, 4), false},
    {"a target rect past the corner", {8, 8, 24}, {4, 4, 8}, VRSRect(0, 0, 4, 4), VRSRect(1, 1, 5, 5), false},
    {"a source rect left of the picture", {8, 8, 24}, {4, 4, 8}, VRSRect(-1, 0, 3, 4), VRSRect(0, 0, 4, 4), false},
    {"a target rect above the picture", {8, 8, 24}, {4, 4, 8}, VRSRect(0, 0, 4, 4), VRSRect(0, -1, 4, 3), false},
    {"inverted rects", {8, 8, 24}, {4, 4, 8}, VRSRect(4, 4, 2, 2), VRSRect(4, 4, 2, 2), false},
    {"rects that overflow", {8, 8, 24}, {4, 4, 8}, VRSRect(INT_MIN, 0, INT_MAX, 1), VRSRect(INT_MIN, 0, INT_MAX, 1),
     false},
    {"a source rect alone", {4, 4, 24}, {4, 4, 8}, VRSRect(1, 1, 3, 3), {}, true},
    {"a source rect alone, pictures of other sizes", {4, 4, 24}, {6, 6, 8}, VRSRect(1, 1, 3, 3), {}, false},
    {"a target rect alone at the corner", {4, 4, 24}, {4, 4, 8}, {}, VRSRect(0, 0, 4, 4), true},
    {"a target rect alone off the corner", {4, 4, 24}, {4, 4, 8}, {}, VRSRect(1, 0, 4, 4), false},
};

TEST(VRSDitherer, CanConvertChecksDepthsSizesAndThatTheAreasLieInside) {
    VRSPalette palette = MakePalette({black, white});
    const VRSDitherer ditherer(palette);
    for (const ConvertCase& c : convertCases) {
        const BITMAPINFOHEADER source = DibHeader(c.source.width, c.source.height, c.source.depth);
        const BITMAPINFOHEADER target = DibHeader(c.target.width, c.target.height, c.target.depth);
        EXPECT_EQ(ditherer.CanConvert(&source, &target, c.sourceRect ? &*c.sourceRect : nullptr,
                                      c.targetRect ? &*c.targetRect : nullptr),
                  c.expected)
            << c.name;
    }
    const BITMAPINFOHEADER header = DibHeader(4, 4, 24);
    EXPECT_FALSE(ditherer.CanConvert(nullptr, &header, nullptr, nullptr));
    EXPECT_FALSE(ditherer.CanConvert(&header, nullptr, nullptr, nullptr));
}

TEST(VRSDitherer, ARefusedConversionChangesNothing) {
    VRSPalette palette = MakePalette({black, white});
    const VRSDitherer ditherer(palette);
    SeparateDib source(8, 8, 24), target(4, 4, 8);
    std::memset(target.shape.table, 0x77, sizeof(target.shape.table));
    const VRSRect inside(0, 0, 4, 4), outside(5, 5, 9, 9);
    SeparateDib deep(4, 4, 32);
    EXPECT_FALSE(ditherer.Convert(&source.shape.header, &target.shape.header, source.rows.data(), target.rows.data(),
                                  &outside, &inside));
    EXPECT_FALSE(ditherer.Convert(&deep.shape.header, &target.shape.header, deep.rows.data(), target.rows.data(),
                                  nullptr, nullptr));
    EXPECT_EQ(target.rows, std::vector<uint8_t>(16, 0xEE));
    EXPECT_EQ(target.shape.table[0].rgbRed, 0x77);
}

TEST_F(VRSDithererOfDefaultPalette, TargetColoursFillNoMoreThanTheTargetsTable) {
    const VRSPaletteColour* colours = palette.GetColourTable();
    struct TableCase {
        const VRSPalette* palette;
        int32_t depth;
        uint32_t coloursUsed;
        int32_t written;
    };
    VRSPalette three = MakePalette({black, {1, 2, 3}, white});
    const TableCase cases[] = {{&palette, 8, 0, 256}, {&palette, 8, 16, 16}, {&three, 8, 0, 3},
                               {&palette, 4, 0, 16},  {&palette, 24, 0, 0}};
    for (const TableCase& c : cases) {
        const VRSDitherer own(*c.palette);
        std::vector<uint32_t> block(10 + 257);
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
        *header = DibHeader(4, 4, c.depth, c.coloursUsed);
        std::fill(block.begin() + 10, block.end(), 0x77777777);
        own.SetTargetColours(header);
        const RGBQUAD* table = reinterpret_cast<RGBQUAD*>(header + 1);
        const VRSPaletteColour* expected = c.palette->GetColourTable();
        for (int32_t i = 0; i < c.written; ++i)
            EXPECT_TRUE(table[i].rgbBlue == expected[i].blue && table[i].rgbGreen == expected[i].green &&
                        table[i].rgbRed == expected[i].red && table[i].rgbReserved == 0)
                << "entry " << i << " of " << c.written;
        EXPECT_EQ(block[10 + c.written], 0x77777777u) << c.written << " entries written";
    }
    // Converting writes the colours first.
    SeparateDib source(2, 2, 24), target(2, 2, 8);
    ASSERT_TRUE(ditherer.Convert(&source.shape.header, &target.shape.header, source.rows.data(), target.rows.data(),
                                 nullptr, nullptr));
    EXPECT_EQ(std::memcmp(target.shape.table, colours, sizeof(target.shape.table)), 0);
}

} // namespace
