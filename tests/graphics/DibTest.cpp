#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/VRSDib.h"
#include "graphics/VRSPaletteColour.h"
#include "tests/support/DibHeader.h"

namespace {


// Pixel values: a palette index, a 5-5-5 word, or a COLORREF for 24 and 32 bits.
void SetPixel(const VRSDib& dib, int32_t x, int32_t y, uint32_t value) {
    int32_t slot = 0;
    uint8_t* byte = dib.PixelAddress(x, y, &slot);
    ASSERT_NE(byte, nullptr);
    const int32_t depth = dib.GetBitCount();
    if (depth < 8) {
        const int32_t shift = slot * depth;
        const uint8_t lowBits = static_cast<uint8_t>((1 << depth) - 1);
        *byte = static_cast<uint8_t>((*byte & ~(lowBits << shift)) | (value & lowBits) << shift);
    } else if (depth == 8) {
        *byte = static_cast<uint8_t>(value);
    } else if (depth == 16) {
        byte[0] = value & 0xFF;
        byte[1] = value >> 8 & 0xFF;
    } else {
        byte[0] = value >> 16 & 0xFF;
        byte[1] = value >> 8 & 0xFF;
        byte[2] = value & 0xFF;
    }
}

// The mask's bits of row y, read pixel by pixel, as '0' and '1'.
std::string MaskRow(const VRSDib& mask, int32_t y) {
    std::string row;
    for (int32_t x = 0; x < mask.GetWidth(); ++x) {
        int32_t slot = 0;
        const uint8_t* byte = mask.PixelAddress(x, y, &slot);
        row += (*byte >> slot & 1) ? '1' : '0';
    }
    return row;
}

struct LayoutCase {
    int32_t width, height, depth;
    uint32_t coloursUsed;
    int32_t stride, tableEntries;
};

// Strides worked out by hand: bits per row rounded up to bytes, then to 4.
const LayoutCase layoutCases[] = {
    {1, 3, 1, 0, 4, 2},     {33, 2, 1, 0, 8, 2},   {5, 1, 2, 0, 4, 4},  {9, 2, 4, 0, 8, 16},
    {7, -4, 4, 3, 4, 3},    {3, 2, 8, 0, 4, 256},  {5, 2, 8, 20, 8, 20}, {3, 2, 16, 0, 8, 0},
    {5, -3, 24, 0, 16, 0},  {4, 2, 24, 0, 12, 0},  {2, 2, 32, 0, 8, 0},  {3, 2, 24, 7, 12, 7},
    {0, 5, 8, 0, 0, 256},
};

TEST(VRSDib, CreateLaysOutAZeroFilledPackedDibWithTheColourTableCopied) {
    for (const LayoutCase& c : layoutCases) {
        DibShape source(c.width, c.height, c.depth, c.coloursUsed);
        for (int32_t i = 0; i < 256; ++i)
            source.table[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0};
        VRSDib dib;
        ASSERT_EQ(dib.Create(&source.header), &dib) << c.width << "x" << c.height << "x" << c.depth;
        const int32_t rows = c.height < 0 ? -c.height : c.height;
        EXPECT_EQ(dib.GetStride(), c.stride) << c.width << "x" << c.depth;
        EXPECT_EQ(dib.GetImageSize(), c.stride * rows);
        EXPECT_EQ(dib.GetHeight(), rows);
        EXPECT_EQ(dib.GetColourCount(), c.tableEntries);
        EXPECT_TRUE(dib.IsOwner());
        EXPECT_EQ(dib.GetHeader()->biHeight, c.height);
        const uint8_t* start = reinterpret_cast<const uint8_t*>(dib.GetHeader());
        EXPECT_EQ(dib.GetBits() - start, 40 + 4 * c.tableEntries);
        EXPECT_EQ(std::memcmp(dib.GetColourTable(), source.table, 4 * c.tableEntries), 0);
        EXPECT_EQ(std::vector<uint8_t>(dib.GetBits(), dib.GetBits() + dib.GetImageSize()),
                  std::vector<uint8_t>(dib.GetImageSize(), 0));
    }
}

// Headers whose sizes do not fit in 32 bits, or are not sizes at all.
const BITMAPINFOHEADER refusedHeaders[] = {
    DibHeader(-1, 4, 8),
    DibHeader(70000, 70000, 24),         // 13.7 GB of rows
    DibHeader(0x7FFFFFFF, 1, 32),        // a row of 8 GB
    DibHeader(65536, 32768, 8),          // 2^31 bytes: one past the largest size
    DibHeader(4, 2, 24, 0x40000000),     // a colour table of 4 GB
    DibHeader(0, INT_MIN, 8),            // no rows but more of them than an int holds
};

TEST(VRSDib, HeadersWhoseSizesDoNotFitAreRefusedAndLeaveTheDibEmpty) {
    for (const BITMAPINFOHEADER& header : refusedHeaders) {
        BITMAPINFOHEADER copy = header;
        VRSDib dib;
        EXPECT_EQ(dib.Create(&copy), nullptr) << header.biWidth << "x" << header.biHeight;
        EXPECT_EQ(dib.GetHeader(), nullptr);
        EXPECT_FALSE(dib.IsOwner());
        uint8_t pixels[16] = {};
        EXPECT_FALSE(dib.Attach(&copy, pixels));
        EXPECT_EQ(dib.PixelAddress(0, 0), nullptr);
        EXPECT_FALSE(dib.AttachPacked(&copy));
        EXPECT_EQ(dib.CopyToGlobal(), nullptr);
    }
    // A mask has a bit a pixel, so only larger shapes are refused.
    const BITMAPINFOHEADER tooWide = DibHeader(0x7FFFFFFF, 100, 24);
    VRSDib mask;
    EXPECT_EQ(mask.CreateMask(&tooWide), nullptr);
    EXPECT_EQ(mask.GetHeader(), nullptr);
    uint8_t kept[4];
    EXPECT_EQ(mask.CreateMaskOn(&tooWide, kept), nullptr);
}

// Sizes that fit in 32 bits but in no memory this process has: the DIB
// stays empty instead of throwing, as its sizes may come from a file.
TEST(VRSDib, PicturesThatNoMemoryHoldsAreRefusedAndLeaveTheDibEmpty) {
    const BITMAPINFOHEADER nearly2GB = DibHeader(32000, 16000, 32);
    VRSDib dib;
    EXPECT_EQ(dib.Create(&nearly2GB), nullptr);
    EXPECT_EQ(dib.GetHeader(), nullptr);
    EXPECT_FALSE(dib.IsOwner());
    const BITMAPINFOHEADER maskOfNearly2GB = DibHeader(0x7FFFFF00, 7, 24);
    EXPECT_EQ(dib.CreateMask(&maskOfNearly2GB), nullptr);
    EXPECT_EQ(dib.GetHeader(), nullptr);
}

TEST(VRSDib, AttachedViewsFindTheirBitsAndOwnNothing) {
    std::vector<uint32_t> block(64);
    auto* packed = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
    *packed = DibHeader(4, 2, 4, 3);
    const VRSDib view(packed);
    EXPECT_EQ(view.GetBits(), reinterpret_cast<uint8_t*>(packed) + 40 + 12);
    EXPECT_FALSE(view.IsOwner());

    VRSDib dib;
    DibShape owned(2, 2, 8);
    dib.Create(&owned.header);
    uint8_t rows[8] = {};
    EXPECT_TRUE(dib.Attach(packed, rows));
    EXPECT_FALSE(dib.IsOwner());
    EXPECT_EQ(dib.GetBits(), rows);
    EXPECT_EQ(dib.GetHeader(), packed);
}

struct AddressCase {
    int32_t depth, x, y;
    int32_t byteOffset; // from the start of row y counted from the top
    int32_t slot;
};

const AddressCase addressCases[] = {
    {1, 0, 0, 0, 7}, {1, 9, 1, 1, 6}, {1, 15, 2, 1, 0}, {2, 5, 0, 1, 2}, {2, 4, 0, 1, 3}, {4, 3, 1, 1, 0},
    {4, 4, 1, 2, 1}, {8, 13, 2, 13, 0}, {16, 3, 0, 6, 0}, {24, 2, 1, 6, 0}, {32, 1, 2, 4, 0},
};

TEST(VRSDib, PixelAddressCountsRowsFromTheTopInEitherRowOrder) {
    for (const AddressCase& c : addressCases) {
        for (const int32_t sign : {1, -1}) {
            DibShape shape(16, sign * 3, c.depth);
            VRSDib dib;
            dib.Create(&shape.header);
            const int32_t memoryRow = sign > 0 ? 2 - c.y : c.y;
            int32_t slot = -1;
            EXPECT_EQ(dib.PixelAddress(c.x, c.y, &slot), dib.GetBits() + memoryRow * dib.GetStride() + c.byteOffset)
                << c.depth << " bits, (" << c.x << ", " << c.y << "), height " << sign * 3;
            EXPECT_EQ(slot, c.slot) << c.depth << " bits, x " << c.x;
        }
    }
}

TEST(VRSDib, PixelZeroIsInTheLastRowOfABottomUpDibAndTheFirstOfATopDownOne) {
    DibShape bottomUp(4, 10, 8), topDown(4, -10, 8);
    VRSDib a, b;
    a.Create(&bottomUp.header);
    b.Create(&topDown.header);
    EXPECT_EQ(a.PixelAddress(0, 0), a.GetBits() + 9 * 4);
    EXPECT_EQ(b.PixelAddress(0, 0), b.GetBits());
}

TEST(VRSDib, PixelAddressIsNullOutsideThePictureAndForAnEmptyDib) {
    DibShape shape(5, -3, 24);
    VRSDib dib;
    dib.Create(&shape.header);
    const int32_t outside[][2] = {{-1, 0}, {0, -1}, {5, 0}, {0, 3}, {INT_MIN, 1}, {1, INT_MIN}, {INT_MAX, 0}};
    for (const auto& point : outside)
        EXPECT_EQ(dib.PixelAddress(point[0], point[1]), nullptr) << point[0] << ", " << point[1];
    EXPECT_NE(dib.PixelAddress(4, 2), nullptr);
    EXPECT_EQ(VRSDib().PixelAddress(0, 0), nullptr);
}

TEST(VRSDib, FlipToBottomUpKeepsThePictureOfATopDownDib) {
    DibShape shape(3, -3, 8);
    VRSDib dib;
    dib.Create(&shape.header);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x)
            SetPixel(dib, x, y, 10 * y + x);
    const std::vector<uint8_t> topRow(dib.GetBits(), dib.GetBits() + 4);
    const std::vector<uint8_t> bottomRow(dib.GetBits() + 8, dib.GetBits() + 12);
    dib.FlipToBottomUp();
    EXPECT_EQ(dib.GetHeader()->biHeight, 3);
    EXPECT_EQ(std::vector<uint8_t>(dib.GetBits(), dib.GetBits() + 4), bottomRow);
    EXPECT_EQ(std::vector<uint8_t>(dib.GetBits() + 8, dib.GetBits() + 12), topRow);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(*dib.PixelAddress(x, y), 10 * y + x);

    const std::vector<uint8_t> before(dib.GetBits(), dib.GetBits() + dib.GetImageSize());
    dib.FlipToBottomUp();
    EXPECT_EQ(dib.GetHeader()->biHeight, 3);
    EXPECT_EQ(std::vector<uint8_t>(dib.GetBits(), dib.GetBits() + dib.GetImageSize()), before);
}

TEST(VRSDib, CopyBitsCopiesNoMoreThanEitherDibHolds) {
    DibShape smallShape(4, 2, 8), largeShape(4, 3, 8);
    VRSDib small, large;
    small.Create(&smallShape.header);
    large.Create(&largeShape.header);
    std::memset(small.GetBits(), 0x11, small.GetImageSize());
    std::memset(large.GetBits(), 0x22, large.GetImageSize());

    large.CopyBits(small);
    const std::vector<uint8_t> expected = {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x22};
    EXPECT_EQ(std::vector<uint8_t>(large.GetBits(), large.GetBits() + 12), expected);

    std::memset(large.GetBits(), 0x33, large.GetImageSize());
    small.CopyBits(large);
    EXPECT_EQ(std::vector<uint8_t>(small.GetBits(), small.GetBits() + 8), std::vector<uint8_t>(8, 0x33));
    small.CopyBits(VRSDib());
    EXPECT_EQ(small.GetBits()[0], 0x33);
}

TEST(VRSDib, MasksAreOneBitBlackThenWhiteOfTheShapesSizeAndRowOrder) {
    const BITMAPINFOHEADER shape = DibHeader(33, -5, 24);
    VRSDib mask;
    ASSERT_EQ(mask.CreateMask(&shape), &mask);
    const BITMAPINFOHEADER& header = *mask.GetHeader();
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 33);
    EXPECT_EQ(header.biHeight, -5);
    EXPECT_EQ(header.biBitCount, 1);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(mask.GetStride(), 8);
    EXPECT_EQ(mask.GetImageSize(), 40);
    ASSERT_EQ(mask.GetColourCount(), 2);
    const RGBQUAD* table = mask.GetColourTable();
    EXPECT_TRUE(table[0].rgbRed == 0 && table[0].rgbGreen == 0 && table[0].rgbBlue == 0);
    EXPECT_TRUE(table[1].rgbRed == 255 && table[1].rgbGreen == 255 && table[1].rgbBlue == 255);
    EXPECT_TRUE(mask.IsOwner());
    EXPECT_EQ(mask.GetBits(), reinterpret_cast<uint8_t*>(mask.GetHeader()) + 48);
    EXPECT_EQ(std::vector<uint8_t>(mask.GetBits(), mask.GetBits() + 40), std::vector<uint8_t>(40, 0));

    uint8_t keptBits[40];
    VRSDib on;
    ASSERT_EQ(on.CreateMaskOn(&shape, keptBits), &on);
    EXPECT_EQ(on.GetBits(), keptBits);
    EXPECT_EQ(on.GetHeader()->biHeight, -5);
    EXPECT_EQ(std::memcmp(on.GetColourTable(), table, 8), 0);
}

struct MaskCase {
    const char* name;
    int32_t depth;
    uint32_t coloursUsed;
    std::vector<uint32_t> pixels; // one row, repeated on a second row
    uint32_t key;
    const char* expected;
};

constexpr uint32_t Magenta = MakeRGBColour(255, 0, 255);

// Colour table of the palette cases: magenta at 2 and 7.
const RGBQUAD maskTable[8] = {{0, 0, 0, 0},   {0, 0, 255, 0},   {255, 0, 255, 0}, {5, 5, 5, 0},
                              {255, 255, 255, 0}, {0, 255, 0, 0}, {9, 9, 9, 0},     {255, 0, 255, 0}};

const MaskCase maskCases[] = {
    {"index key on 8 bits", 8, 8, {5, 3, 5, 2, 7, 0, 5, 5, 1, 5}, MakePaletteIndexColour(5), "0101110010"},
    {"RGB key on 8 bits", 8, 8, {5, 2, 7, 2, 0, 1, 3, 4, 6, 7}, Magenta, "1000111110"},
    {"index key on 4 bits", 4, 8, {5, 3, 5, 2, 7, 0, 5, 5, 1}, MakePaletteIndexColour(5), "010111001"},
    {"RGB key on 4 bits", 4, 8, {7, 3, 2, 2, 0, 1, 7}, Magenta, "0100110"},
    {"index key on 2 bits", 2, 4, {0, 1, 2, 3, 2, 2}, MakePaletteIndexColour(2), "110100"},
    {"index key on 1 bit", 1, 2, {1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 1}, MakePaletteIndexColour(1), "01100010100"},
    {"an index key's high bits are not the index", 8, 8, {5, 0x15}, MakePaletteIndexColour(0x15) | 0x100, "10"},
    // Red from bits 10-14, green 5-9, blue 0-4, each shifted left by 3.
    {"5-5-5 pixels", 16, 0, {0x7C1F, 0x7C1E, 0x001F, 0x7FFF, 0x7C1F}, MakeRGBColour(248, 0, 248), "01110"},
    {"5-5-5 is not widened to 255", 16, 0, {0x7C1F}, Magenta, "1"},
    {"5-5-5 channels in place", 16, 0, {0x2021, 0x0421, 0x0428}, MakeRGBColour(64, 8, 8), "011"},
    {"24 bits", 24, 0, {Magenta, 0xFF00FE, MakeRGBColour(1, 2, 3), Magenta}, Magenta, "0110"},
    {"24 bits ignore the index flag", 24, 0, {MakeRGBColour(1, 2, 3), 5}, MakeRGBColour(1, 2, 3) | VRSPaletteIndexFlag,
     "01"},
    {"32 bits", 32, 0, {MakeRGBColour(1, 2, 3), MakeRGBColour(3, 2, 1), MakeRGBColour(1, 2, 3)},
     MakeRGBColour(1, 2, 3), "010"},
};

TEST(VRSDib, BuildMaskClearsTheBitsOfKeyedPixelsInEveryDepth) {
    for (const MaskCase& c : maskCases) {
        for (const int32_t sign : {1, -1}) {
            DibShape source(static_cast<int32_t>(c.pixels.size()), 2 * sign, c.depth, c.coloursUsed);
            std::memcpy(source.table, maskTable, sizeof(maskTable));
            VRSDib picture, mask;
            ASSERT_TRUE(picture.Create(&source.header));
            for (int32_t y = 0; y < 2; ++y)
                for (size_t x = 0; x < c.pixels.size(); ++x)
                    SetPixel(picture, static_cast<int32_t>(x), y, c.pixels[x]);
            mask.CreateMask(picture.GetHeader());
            ASSERT_TRUE(mask.BuildMask(picture, c.key)) << c.name;
            for (int32_t y = 0; y < 2; ++y)
                EXPECT_EQ(MaskRow(mask, y), c.expected) << c.name << ", height " << 2 * sign << ", row " << y;
            // The bits past the last pixel of a row stay 0.
            const int32_t width = static_cast<int32_t>(c.pixels.size());
            EXPECT_EQ(*mask.PixelAddress(width - 1, 0) & (0xFF >> (width % 8 ? width % 8 : 8)), 0) << c.name;
        }
    }
}

// The memory behind a short colour table is pixel data, which must not be
// taken for colours.
TEST(VRSDib, IndicesPastAShortColourTableMatchNoKey) {
    std::vector<uint32_t> block(1024);
    auto* packed = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
    *packed = DibHeader(8, 1, 8, 4);
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(packed + 1);
    table[0] = {255, 0, 255, 0};
    VRSDib picture(packed);
    // Read as a colour, the row's first four bytes are magenta: entry 4.
    const uint8_t row[8] = {255, 0, 255, 4, 0, 4, 4, 0};
    std::memcpy(picture.GetBits(), row, sizeof(row));
    VRSDib mask;
    mask.CreateMask(packed);
    ASSERT_TRUE(mask.BuildMask(picture, Magenta));
    EXPECT_EQ(MaskRow(mask, 0), "10110110");
}

TEST(VRSDib, BuildMaskRefusesMasksOfAnotherSizeOrDepthAndUnknownDepths) {
    DibShape pictureShape(8, 4, 24);
    VRSDib picture;
    picture.Create(&pictureShape.header);
    DibShape others[] = {{9, 4, 1}, {8, 3, 1}, {8, 4, 8}};
    for (DibShape& other : others) {
        VRSDib mask;
        mask.Create(&other.header);
        std::memset(mask.GetBits(), 0xA5, mask.GetImageSize());
        EXPECT_FALSE(mask.BuildMask(picture, 0))
            << other.header.biWidth << "x" << other.header.biHeight << "x" << other.header.biBitCount;
        EXPECT_EQ(mask.GetBits()[0], 0xA5);
    }
    DibShape oddShape(8, 4, 12);
    VRSDib odd, mask;
    odd.Create(&oddShape.header);
    mask.CreateMask(&oddShape.header);
    EXPECT_FALSE(mask.BuildMask(odd, 0));
    EXPECT_FALSE(mask.BuildMask(VRSDib(), 0));
}

// Frees a block that CopyToGlobal handed out.
void FreeGlobal(BITMAPINFOHEADER* copy) {
    HGLOBAL handle = GlobalHandle(copy);
    GlobalUnlock(handle);
    GlobalFree(handle);
}

TEST(VRSDib, CopyToGlobalStoresBottomUpWithTheColourTable) {
    for (const int32_t height : {-3, 3}) {
        DibShape source(3, height, 8, 2);
        source.table[0] = {1, 2, 3, 0};
        source.table[1] = {4, 5, 6, 0};
        VRSDib dib;
        dib.Create(&source.header);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 3; ++x)
                SetPixel(dib, x, y, 10 * y + x);
        BITMAPINFOHEADER* copy = dib.CopyToGlobal();
        ASSERT_NE(copy, nullptr);
        EXPECT_GE(GlobalSize(GlobalHandle(copy)), 40u + 8 + 12);
        EXPECT_EQ(copy->biHeight, 3);
        EXPECT_EQ(copy->biWidth, 3);
        EXPECT_EQ(copy->biClrUsed, 2u);
        EXPECT_EQ(std::memcmp(copy + 1, source.table, 8), 0);
        const uint8_t* rows = reinterpret_cast<uint8_t*>(copy) + 48;
        const std::vector<uint8_t> expected = {20, 21, 22, 0, 10, 11, 12, 0, 0, 1, 2, 0};
        EXPECT_EQ(std::vector<uint8_t>(rows, rows + 12), expected) << "height " << height;
        FreeGlobal(copy);
        EXPECT_EQ(dib.GetHeader()->biHeight, height);
    }
}

} // namespace
