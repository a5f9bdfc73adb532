/*
 * Builds small Targa files in memory, has ReadTgaFile read them from a temporary file and compares
 * the DIBs, statuses, progress and memory requests with values worked out by hand. Most tests go
 * through ReadTga, which hands back the first entry's picture and mask; those on progress,
 * cancelling and information hold the FilterRequest themselves to look at its context. LockedDib
 * counts image rows from the top, while a file's first row lies at the bottom unless its
 * descriptor says otherwise, so the first pixel of a 2 x 2 file is expected at (0, 1) and its last
 * at (1, 0).
 */
#include <gtest/gtest.h>

#include <random>

#include "imagefilters/VRSFilterMemory.h"
#include "imagefilters/VRSTgaReader.h"
#include "tests/imagefilters/FilterRequest.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/LockedDib.h"
#include "tests/support/TempFile.h"
#include "tests/support/TgaWriter.h"

namespace {

// Both pointers are set whatever the status, so a test looks at the status first, and at Valid()
// to learn whether a mask came back.
struct Read {
    VRSImageFilterError status;
    std::unique_ptr<LockedDib> dib;
    std::unique_ptr<LockedDib> alpha;
};

Read ReadTga(const std::vector<uint8_t>& bytes, bool mask = false) {
    TempFile file(bytes, ".tga");
    FilterRequest request(file.Path());
    request.context.maskWanted = mask ? 1 : 0;
    // The read runs while the struct is being initialised, so the result list is there for
    // TakeFirst on the next line.
    Read read{ReadTgaFile(&request.context), nullptr, nullptr};
    const VRSImageFilterEntry first = request.TakeFirst();
    read.dib = std::make_unique<LockedDib>(first.picture);
    read.alpha = std::make_unique<LockedDib>(first.mask);
    return read;
}

// Pixel i of the bytes per pixel given: byte k is i * 10 + k.
std::vector<uint8_t> Pixels(int count, int bytes) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < count; ++i) {
        // The cast wraps past 255: pixel 26 starts at 260, stored as 4. A pixel's bytes don't
        // depend on the count, so a shorter call gives the same start.
        for (int k = 0; k < bytes; ++k)
            pixels.push_back(uint8_t(i * 10 + k));
    }
    return pixels;
}

// Targa and the DIB both store blue first: the bytes 1, 2, 3 give 0x030201.
uint32_t Rgb(const uint8_t* bgr) { return uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0]; }

// A colour map of 24-bit entries: entry i is blue, green, red = i, 2i, 3i.
std::vector<uint8_t> Map24(int length) {
    std::vector<uint8_t> map;
    for (int i = 0; i < length; ++i)
        map.insert(map.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)});
    return map;
}

// The pixels are 8-bit indexes whatever the size of the map's entries. An index counts from 0 and
// not from the map's first entry: with first 16, the value 17 means the second entry stored.
TgaFields Mapped(int width, int height, uint8_t type, int first, int length, int entryBits,
                 std::vector<uint8_t> map) {
    TgaFields fields = TgaOf(width, height, 8, type);
    fields.mapType = 1;
    fields.mapFirst = uint16_t(first);
    fields.mapLength = uint16_t(length);
    fields.mapEntryBits = uint8_t(entryBits);
    fields.map = std::move(map);
    return fields;
}

} // namespace

// Six different pixels in two rows show a swapped row as well as a shifted one. Bit 0x20 of the
// descriptor is what makes the file top-down.
TEST(TgaReader, TruecolourRowsGoUpOrDownByTheDescriptor) {
    const std::vector<uint8_t> pixels = Pixels(6, 3);
    for (uint8_t descriptor : {uint8_t(0), uint8_t(0x20)}) {
        TgaFields fields = TgaOf(3, 2, 24, 2);
        fields.descriptor = descriptor;
        Read read = ReadTga(TgaFile(fields, pixels));
        // The assertion leaves the test on a failed read, before the DIB is used.
        ASSERT_EQ(read.status, FilterSuccess);
        const LockedDib& dib = *read.dib;
        EXPECT_EQ(dib.Header().biBitCount, 24);
        EXPECT_EQ(dib.Header().biHeight, 2);
        // The first row of the file lies at the top when top-down, else at the bottom.
        const int firstRow = descriptor ? 0 : 1;
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(dib.Pixel(x, firstRow), Rgb(&pixels[3 * x]));
            // The file's second row starts at byte 9, after 3 pixels of 3 bytes; Targa rows have
            // no padding, though the DIB's have.
            EXPECT_EQ(dib.Pixel(x, 1 - firstRow), Rgb(&pixels[9 + 3 * x]));
        }
    }
}

// Each five-bit part v becomes v << 3 | v >> 2, so that 31 reaches 255: 16 gives 128 + 4 = 0x84,
// and 1 gives 8. The top bit of a 16-bit pixel has no part in the colour, as 0xFFFF and 0x7FFF
// both come out white.
TEST(TgaReader, SixteenBitPixelsAreWidened) {
    struct Case {
        uint8_t depth;
        uint16_t pixel;
        uint32_t rgb;
    };
    const Case cases[] = {
        {15, 0x7FFF, 0xFFFFFF}, {16, 0xFFFF, 0xFFFFFF}, {16, 0x0000, 0x000000},
        {16, 0x7C00, 0xFF0000}, {15, 0x03E0, 0x00FF00}, {16, 0x0001, 0x000008},
        {16, 0x0010, 0x000084},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data;
        // Four equal pixels fill the picture, so the order of rows plays no part here.
        for (int i = 0; i < 4; ++i)
            Append16(data, c.pixel);
        Read read = ReadTga(TgaFile(TgaOf(2, 2, c.depth, 2), data));
        ASSERT_EQ(read.status, FilterSuccess) << c.pixel;
        EXPECT_EQ(read.dib->Pixel(1, 1), c.rgb) << std::hex << c.pixel;
    }
}

TEST(TgaReader, ThirtyTwoBitAlphaGoesToTheMaskWhenAsked) {
    const std::vector<uint8_t> pixels = Pixels(4, 4);
    for (bool mask : {false, true}) {
        Read read = ReadTga(TgaFile(TgaOf(2, 2, 32, 2), pixels), mask);
        ASSERT_EQ(read.status, FilterSuccess);
        // Byte 4 starts the file's second pixel, at the right of the bottom row. The picture drops
        // the fourth byte with or without a mask.
        EXPECT_EQ(read.dib->Pixel(1, 1), Rgb(&pixels[4]));
        ASSERT_EQ(read.alpha->Valid(), mask);
        if (mask) {
            const LockedDib& alpha = *read.alpha;
            EXPECT_EQ(alpha.Header().biBitCount, 8);
            // The mask's table is a grey ramp, so that an index is also its brightness.
            EXPECT_EQ(alpha.Colour(200).rgbGreen, 200);
            // Alpha is byte 3 of each pixel: 0 * 10 + 3 for the first and 3 * 10 + 3 for the last,
            // which lies at the top right.
            EXPECT_EQ(alpha.Pixel(0, 1), 3u);
            EXPECT_EQ(alpha.Pixel(1, 0), 33u);
        }
    }
}

TEST(TgaReader, AColourMapFillsTheTableFromItsFirstIndex) {
    Read read = ReadTga(TgaFile(Mapped(2, 2, 1, 16, 16, 24, Map24(16)), {16, 17, 30, 31}));
    ASSERT_EQ(read.status, FilterSuccess);
    const LockedDib& dib = *read.dib;
    EXPECT_EQ(dib.Header().biBitCount, 8);
    EXPECT_EQ(dib.Header().biClrUsed, 256u);
    // The table has 256 entries although the map has 16; those before index 16 and from 32 on stay
    // black.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(dib.Colour(i).rgbRed + dib.Colour(i).rgbGreen + dib.Colour(i).rgbBlue, 0) << i;
    EXPECT_EQ(dib.Colour(17).rgbBlue, 1);
    // Index 31 is the map's entry 15, whose red is 3 * 15.
    EXPECT_EQ(dib.Colour(31).rgbRed, 45);
    EXPECT_EQ(dib.Colour(32).rgbRed, 0);
    // The pixels keep the indexes of the file; the table is shifted to suit them, and not the
    // other way round.
    EXPECT_EQ(dib.Pixel(0, 1), 16u);
    EXPECT_EQ(dib.Pixel(1, 0), 31u);
}

TEST(TgaReader, MapEntriesAreReadAtTheirOwnSize) {
    // Three entries, the third with blue 8, green 16 and red 24 once shifted;
    // a misread size would put other bytes there.
    struct Case {
        int bits;
        std::vector<uint8_t> map;
    };
    const Case cases[] = {
        {15, {0, 0, 0, 0, 0x01, 0x0C, 0x55}},
        {16, {0, 0, 0, 0, 0x01, 0x0C, 0x55}},
        {24, {0, 0, 0, 0, 0, 0, 8, 16, 24, 0x55}},
        {32, {0, 0, 0, 0, 0, 0, 0, 0, 8, 16, 24, 0xFF, 0x55}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> map = c.map;
        map.pop_back(); // the 0x55 only marks where the pixels begin
        if (c.bits <= 16) {
            // Entry 2 starts at byte 4 when entries take two bytes. The two bytes become 0x41 and
            // 0x0C, the word 0x0C41: blue 1 in the low five bits, green 2 in the next and red 3
            // above.
            map[4] = uint8_t(1 | 2 << 5);      // blue 1, green 2: << 3 gives 8, 16
            map[5] = uint8_t(3 << 2 | 2 >> 3); // red 3: 24
        }
        Read read = ReadTga(TgaFile(Mapped(2, 2, 1, 0, 3, c.bits, map), {2, 2, 2, 1}));
        ASSERT_EQ(read.status, FilterSuccess) << c.bits;
        const RGBQUAD colour = read.dib->Colour(2);
        EXPECT_EQ(colour.rgbBlue, 8) << c.bits;
        EXPECT_EQ(colour.rgbGreen, 16) << c.bits;
        EXPECT_EQ(colour.rgbRed, 24) << c.bits;
        // The last pixel differs from the other three, so a map read too short or too long would
        // move it and show here.
        EXPECT_EQ(read.dib->Pixel(1, 0), 1u) << c.bits;
    }
}

// Ten entries from 250 would reach 259. Entries 250 to 255 are filled from the first six, and the
// four left over must still be read past, or the pixels would start too early.
TEST(TgaReader, AMapPastTheLastEntryFillsUpToItAndSkipsTheRest) {
    Read read = ReadTga(TgaFile(Mapped(2, 2, 1, 250, 10, 24, Map24(10)), {250, 255, 7, 9}));
    ASSERT_EQ(read.status, FilterSuccess);
    // Index 255 is the map's entry 5, with red 3 * 5.
    EXPECT_EQ(read.dib->Colour(255).rgbRed, 15);
    EXPECT_EQ(read.dib->Colour(250).rgbRed, 0);
    EXPECT_EQ(read.dib->Colour(4).rgbRed, 0);
    EXPECT_EQ(read.dib->Pixel(0, 1), 250u);
    EXPECT_EQ(read.dib->Pixel(1, 0), 9u);
}

// A grey type takes no colours from a map, but the map's 6 bytes still lie before the pixels. Had
// they been taken for pixels, the first would be 9 and not 1.
TEST(TgaReader, GreyPicturesHaveTheGreyRampAndSkipAMap) {
    TgaFields fields = TgaOf(2, 2, 8, 3);
    fields.mapType = 1;
    fields.mapLength = 2;
    fields.mapEntryBits = 24;
    fields.map = {9, 9, 9, 9, 9, 9};
    Read read = ReadTga(TgaFile(fields, {1, 2, 3, 4}));
    ASSERT_EQ(read.status, FilterSuccess);
    EXPECT_EQ(read.dib->Colour(77).rgbRed, 77);
    EXPECT_EQ(read.dib->Colour(77).rgbBlue, 77);
    EXPECT_EQ(read.dib->Pixel(0, 1), 1u);
    EXPECT_EQ(read.dib->Pixel(1, 0), 4u);
}

TEST(TgaReader, PacketsRunOnAcrossRows) {
    // Width 4: two literal pixels, then a run of 5 from two pixels before the
    // first row's end, then a literal packet of 3 split across the next rows,
    // then a run of 3 with one pixel past the last row.
    std::vector<uint8_t> data = {0x01, 1, 1, 1, 2, 2, 2, 0x84, 9, 8, 7, 0x02, 3, 3, 3, 4, 4, 4, 5, 5, 5};
    // A packet's low seven bits are its count less one, and the top bit marks a run: 0x82 is a run
    // of 3. Ten of the 12 pixels are filled by now, so only two of them fit.
    data.insert(data.end(), {0x82, 6, 6, 6});
    Read read = ReadTga(TgaFile(TgaOf(4, 3, 24, 10), data));
    ASSERT_EQ(read.status, FilterSuccess);
    const LockedDib& dib = *read.dib;
    const uint32_t run = 0x070809;
    const uint32_t expected[3][4] = {
        {0x040404, 0x050505, 0x060606, 0x060606}, // top: the third row of the file
        {run, run, run, 0x030303},                 // the second
        {0x010101, 0x020202, run, run},            // bottom: the first
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dib.Pixel(x, y), expected[y][x]) << x << "," << y;
    }
}

TEST(TgaReader, APacketPastTheLastRowIsDropped) {
    // 0xFF is a run of 128 for a picture of 4 pixels: the first packet fills it and has 124 to
    // spare, and the second has no place left.
    const std::vector<uint8_t> data = {0xFF, 5, 6, 7, 0xFF, 1, 2, 3};
    Read read = ReadTga(TgaFile(TgaOf(2, 2, 24, 10), data));
    ASSERT_EQ(read.status, FilterSuccess);
    EXPECT_EQ(read.dib->Pixel(1, 0), 0x070605u);
}

TEST(TgaReader, RunLengthTypesOfEveryKindAreRead) {
    const std::vector<uint8_t> indexes = {5, 5, 5, 6, 7, 7};
    for (uint8_t type : {uint8_t(9), uint8_t(11)}) {
        TgaFields fields = type == 9 ? Mapped(3, 2, 9, 0, 8, 24, Map24(8)) : TgaOf(3, 2, 8, 11);
        Read read = ReadTga(TgaFile(fields, TgaPackets(indexes, 1)));
        ASSERT_EQ(read.status, FilterSuccess) << int(type);
        // Pixel i of the file lies in column i % 3, with rows counted up from the bottom: i = 4 is
        // at (1, 0).
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(read.dib->Pixel(i % 3, 1 - i / 3), indexes[i]) << int(type) << " " << i;
    }
}

TEST(TgaReader, RowsMissingAtTheEndStayBlack) {
    // Run-length data for three of the six rows.
    Read coded = ReadTga(TgaFile(TgaOf(2, 6, 24, 10), {0x85, 1, 2, 3}));
    ASSERT_EQ(coded.status, FilterSuccess);
    // 0x85 is a run of 6, three rows of 2 pixels. They fill image rows 5, 4 and 3, so this is the
    // run's last pixel.
    EXPECT_EQ(coded.dib->Pixel(1, 3), 0x030201u);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(coded.dib->Pixel(0, y), 0u) << y;
    // Raw data for two rows and a half of six: the file's rows stay.
    Read raw = ReadTga(TgaFile(TgaOf(2, 6, 24, 2), Pixels(5, 3)));
    ASSERT_EQ(raw.status, FilterSuccess);
    EXPECT_EQ(raw.dib->Pixel(1, 5), Rgb(Pixels(2, 3).data() + 3)) << "the second pixel of the first row";
    // Byte 12 starts pixel 4, the only one stored of the file's third row, which is image row 5 -
    // 2 = 3.
    EXPECT_EQ(raw.dib->Pixel(0, 3), Rgb(Pixels(5, 3).data() + 12)) << "the third row's first pixel";
    // The rest of a row cut short is black too, and the read still succeeds.
    EXPECT_EQ(raw.dib->Pixel(1, 3), 0u);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(raw.dib->Pixel(0, y), 0u) << y;
}

// Each case changes one thing against a file that reads. Sides of 1 are refused as no Targa, and
// 32768 as too large; 32767 gets as far as the memory request in SizesAreWorkedOutInSixtyFourBits.
TEST(TgaReader, TypesSizesAndDepthsAreChecked) {
    struct Case {
        const char* name;
        TgaFields fields;
        VRSImageFilterError expected;
    };
    auto withMap = [](TgaFields fields, int length, int bits) {
        fields.mapType = 1;
        fields.mapLength = uint16_t(length);
        fields.mapEntryBits = uint8_t(bits);
        // Bytes for each entry: 15 and 16 bits both give 2, 24 gives 3 and 32 gives 4.
        fields.map.assign(size_t(length) * ((bits + 1) / 8), 1);
        return fields;
    };
    const Case cases[] = {
        {"2 x 2", TgaOf(2, 2, 24, 2), FilterSuccess},
        {"1 x 100", TgaOf(1, 100, 24, 2), FilterBadTarga},
        {"100 x 1", TgaOf(100, 1, 24, 2), FilterBadTarga},
        {"32768 wide", TgaOf(32768, 2, 24, 2), FilterTooLarge},
        {"32768 high", TgaOf(2, 32768, 24, 2), FilterTooLarge},
        {"type 0", TgaOf(2, 2, 24, 0), FilterBadTarga},
        {"type 5", TgaOf(2, 2, 24, 5), FilterBadTarga},
        {"type 32", TgaOf(2, 2, 24, 32), FilterBadTarga},
        {"type 10 depth 15", TgaOf(2, 2, 15, 10), FilterSuccess},
        {"type 2 depth 8", TgaOf(2, 2, 8, 2), FilterBadTarga},
        {"type 2 depth 12", TgaOf(2, 2, 12, 2), FilterBadTarga},
        {"type 3 depth 16", TgaOf(2, 2, 16, 3), FilterBadTarga},
        {"type 11 depth 32", TgaOf(2, 2, 32, 11), FilterBadTarga},
        {"type 1 depth 24", withMap(TgaOf(2, 2, 24, 1), 4, 24), FilterBadTarga},
        {"type 9 depth 16", withMap(TgaOf(2, 2, 16, 9), 4, 24), FilterBadTarga},
        {"type 1 without a map", TgaOf(2, 2, 8, 1), FilterBadTarga},
        {"a map of 0 entries", withMap(TgaOf(2, 2, 8, 1), 0, 24), FilterBadTarga},
        {"a map of 256 entries", withMap(TgaOf(2, 2, 8, 1), 256, 24), FilterSuccess},
        {"a map of 257 entries", withMap(TgaOf(2, 2, 8, 1), 257, 24), FilterBadTarga},
        {"map entries of 8 bits", withMap(TgaOf(2, 2, 8, 1), 4, 8), FilterBadTarga},
        {"map entries of 32 bits", withMap(TgaOf(2, 2, 8, 1), 4, 32), FilterSuccess},
    };
    for (const Case& c : cases) {
        // For the 2 x 2 files 64 bytes are plenty, raw or coded: taken as a packet header, a 1
        // announces two literal pixels.
        Read read = ReadTga(TgaFile(c.fields, std::vector<uint8_t>(64, 1)));
        EXPECT_EQ(read.status, c.expected) << c.name;
    }
}

TEST(TgaReader, DamagedFilesAreRefused) {
    TgaFields fields = Mapped(2, 2, 1, 0, 4, 24, Map24(4));
    fields.id = {1, 2, 3, 4, 5};
    // The parts are 18 bytes of header, 5 of id, 12 of map and 4 of pixels; the cuts below end
    // inside a part or just before the pixels. A file with some of its rows is read, as
    // RowsMissingAtTheEndStayBlack shows, but one with no pixels is not.
    const std::vector<uint8_t> valid = TgaFile(fields, {0, 1, 2, 3});
    const FileCase cases[] = {
        {"empty", {}, FilterBadFile},
        {"header cut short", Cut(valid, 17), FilterBadFile},
        {"id cut short", Cut(valid, 20), FilterBadFile},
        {"map cut short", Cut(valid, 18 + 5 + 7), FilterBadFile},
        {"no pixels", Cut(valid, 18 + 5 + 12), FilterBadFile},
        {"a picture its data cannot fill", With16(With16(valid, 12, 30000), 14, 30000), FilterBadFile},
    };
    for (const FileCase& c : cases)
        EXPECT_EQ(ReadTga(c.bytes).status, c.expected) << c.name;
    // The file reads when left whole, so each refusal above comes from its edit.
    EXPECT_EQ(ReadTga(valid).status, FilterSuccess);
}

TEST(TgaReader, SizesAreWorkedOutInSixtyFourBits) {
    // 32767 x 32767 at 24 bits: 3 GB, past 32 bits' signed range; all runs,
    // so that the data could fill it.
    const int pixels = 32767 * 32767;
    std::vector<uint8_t> data;
    data.reserve(size_t(pixels / 128 + 1) * 4);
    // Each packet covers up to 128 pixels in 4 bytes. The count is one more than a multiple of
    // 128, so the last packet is 0x80, a run of one.
    for (int left = pixels; left > 0; left -= 128)
        data.insert(data.end(), {uint8_t(0x80 | (std::min(left, 128) - 1)), 1, 2, 3});
    // Earlier reads would otherwise count towards the largest request.
    VRSFilterMemory::ForgetRequests();
    EXPECT_EQ(ReadTga(TgaFile(TgaOf(32767, 32767, 24, 10), data)).status, FilterNoMemory);
    // A row is 32767 * 3 = 98301 bytes, padded to 98304, and 40 is the header. The size is
    // recorded even though the request fails.
    EXPECT_EQ(VRSFilterMemory::LargestRequest(), 40 + int64_t(32767) * 98304);
}

TEST(TgaReader, ProgressIsToldForEveryRow) {
    TempFile file(TgaFile(TgaOf(2, 4, 24, 2), Pixels(8, 3)), ".tga");
    FilterRequest request(file.Path());
    ASSERT_EQ(ReadTgaFile(&request.context), FilterSuccess);
    // Four rows make steps of 25. The six reports are numbered 0 to 5, which
    // ACancelledReadLeavesNoList relies on for a picture of the same size.
    EXPECT_EQ(request.reports, (std::vector<int32_t>{0, 25, 50, 75, 100, 100}));
}

TEST(TgaReader, ACancelledReadLeavesNoList) {
    TempFile file(TgaFile(TgaOf(2, 4, 32, 2), Pixels(8, 4)), ".tga");
    // The first two reports and the last two: cancelling at the very last, when the picture is
    // complete, must still leave no list.
    for (int cancelAt : {0, 1, 4, 5}) {
        FilterRequest request(file.Path());
        request.context.maskWanted = 1;
        request.cancelAt = cancelAt;
        EXPECT_EQ(ReadTgaFile(&request.context), FilterCancelled) << cancelAt;
        EXPECT_EQ(request.context.resultList, nullptr);
    }
}

// Only the header is needed: there is no map or pixel data, and type 5, refused when loading, is
// described all the same. Image bytes are those of the DIB to be made: 3 pixels at 24 bits take 12
// bytes a row, also for depths 16 and 32, and 3 indexes take 4.
TEST(TgaReader, InformationOnlyDescribesTheFile) {
    struct Case {
        uint8_t type, depth;
        int32_t colours, imageBytes;
        uint16_t variant;
    };
    for (const Case& c : {Case{2, 16, 32768, 5 * 12, 0}, Case{10, 32, 16777216, 5 * 12, 1},
                          Case{9, 8, 256, 5 * 4, 1}, Case{5, 24, 16777216, 5 * 12, 0}}) {
        const std::vector<uint8_t> bytes = TgaFile(TgaOf(3, 5, c.depth, c.type), {});
        TempFile file(bytes, ".tga");
        FilterRequest request(file.Path(), false);
        ASSERT_EQ(ReadTgaFile(&request.context), FilterSuccess);
        const VRSImageFilterInformation& information = request.context.information;
        EXPECT_EQ(request.context.resultList, nullptr);
        ExpectInformation(information, {c.type, c.variant, 3, 5, c.depth, 1, c.colours, c.imageBytes});
        EXPECT_EQ(information.fileSize, 18);
    }
}

TEST(TgaReader, TheEntryClearsTheMaskItNeverAsksFor) {
    TempFile file(TgaFile(TgaOf(2, 2, 32, 2), Pixels(4, 4)), ".tga");
    HGLOBAL dib = nullptr;
    // A value that is no handle shows that the call itself writes the null.
    HGLOBAL mask = reinterpret_cast<HGLOBAL>(0x1234);
    ASSERT_EQ(ImportTgaImage(nullptr, 0, file.Path().c_str(), &dib, &mask), FilterSuccess);
    EXPECT_EQ(mask, nullptr);
    LockedDib picture(dib);
    EXPECT_EQ(picture.Header().biBitCount, 24);
}

// Whatever a changed header claims, memory must stay in proportion to the file. The 1064 in the
// bound is 40 bytes of header and 256 colours of 4 bytes; for a file of 100 bytes that side gives
// 41064, so 102400 is the limit, and the file's size counts from 254 bytes on.
TEST(TgaReader, MutatedFilesNeverAskMoreThanTheirSizeWarrants) {
    const std::vector<std::vector<uint8_t>> valid = {
        TgaFile(TgaOf(9, 7, 24, 2), Pixels(63, 3)),
        TgaFile(TgaOf(9, 7, 16, 10), TgaPackets(Pixels(63, 2), 2)),
        TgaFile(Mapped(5, 4, 9, 3, 20, 24, Map24(20)), TgaPackets(std::vector<uint8_t>(20, 4), 1)),
        TgaFile(TgaOf(6, 3, 32, 10), TgaPackets(std::vector<uint8_t>(72, 9), 4)),
    };
    const std::vector<uint8_t> favourites = {0, 1, 2, 3, 8, 9, 10, 11, 15, 16, 24, 32, 0x20, 0x7F, 0x80, 0xFF};
    // The fixed seed gives the same random sequence in each run, so a failing round can be found
    // again.
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        const std::vector<uint8_t> bytes = Mutated(valid[round % valid.size()], random, favourites, 18);
        VRSFilterMemory::ForgetRequests();
        TempFile file(bytes, ".tga");
        FilterRequest request(file.Path());
        request.context.maskWanted = 1;
        // The status is left alone, as a changed file may read or be refused; only the size of the
        // requests counts.
        ReadTgaFile(&request.context);
        // The read buffer, or a picture of at most 3 x 128 DIB bytes for each
        // byte of data and a row's padding.
        EXPECT_LE(VRSFilterMemory::LargestRequest(), std::max<int64_t>(102400, 1064 + 400 * int64_t(bytes.size())))
            << round;
    }
}
