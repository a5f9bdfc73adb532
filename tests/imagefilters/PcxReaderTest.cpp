/*
 * Writes small PCX files byte by byte, reads them with ReadPcxFile and compares status, header,
 * colours and pixels of the resulting DIB with values worked out from the input. Most tests go
 * through the ReadPcx helper, which puts the bytes in a temporary file and takes the first picture
 * out of the request. Those about progress, cancelling and information build the FilterRequest
 * themselves, because they look at what the reader leaves in it. The memory tests clear the record
 * of VRSFilterMemory before a read and look at the largest request after it.
 */
#include <gtest/gtest.h>

#include <random>

#include "imagefilters/VRSFilterMemory.h"
#include "imagefilters/VRSPcxReader.h"
#include "tests/imagefilters/FilterRequest.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/LockedDib.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/TempFile.h"

namespace {

using Lines = std::vector<std::vector<uint8_t>>;

// Entry i is (red, green, blue) = (i, 255 - i, i / 2).
std::vector<uint8_t> TrailingPalette() {
    std::vector<uint8_t> palette;
    for (int i = 0; i < 256; ++i)
        palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    return palette;
}

// Lines of the width's bytes per plane, byte x of row y being (x + 3y) mod
// the modulus, plane j added j * 50.
Lines PatternLines(int bytes, int height, int planes, int modulus) {
    // With modulus 40, byte 2 of row 1 in plane 2 is (2 + 3) mod 40 + 100 = 105. The planes of a
    // row follow one another within one line, as in the file.
    Lines lines;
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> line;
        for (int j = 0; j < planes; ++j) {
            for (int x = 0; x < bytes; ++x)
                line.push_back(uint8_t((x + 3 * y) % modulus + j * 50));
        }
        lines.push_back(line);
    }
    return lines;
}

struct Read {
    VRSImageFilterError status;
    std::unique_ptr<LockedDib> dib;
};

Read ReadPcx(const std::vector<uint8_t>& bytes) {
    TempFile file(bytes, ".pcx");
    FilterRequest request(file.Path());
    Read read{ReadPcxFile(&request.context), nullptr};
    // This runs after a failed read too, so a non-null dib proves nothing: check the status before
    // looking at pixels.
    read.dib = std::make_unique<LockedDib>(request.TakeFirst().picture);
    return read;
}

} // namespace

TEST(PcxReader, EightBitsTakeTheLastBytesAsPaletteWhateverPrecedesThem) {
    const Lines lines = PatternLines(5, 3, 1, 251);
    // 12 is the byte that normally announces the palette. With 0 in its place the result must be
    // the same, so the reader may not depend on it.
    for (uint8_t marker : {uint8_t(12), uint8_t(0)}) {
        Read read = ReadPcx(PcxFile(PcxOf(5, 3, 8, 1), lines, TrailingPalette(), marker));
        ASSERT_EQ(read.status, FilterSuccess);
        const LockedDib& dib = *read.dib;
        EXPECT_EQ(dib.Header().biBitCount, 8);
        EXPECT_EQ(dib.Header().biClrUsed, 256u);
        EXPECT_EQ(dib.Header().biHeight, 3);
        for (int i : {0, 7, 255}) {
            EXPECT_EQ(dib.Colour(i).rgbRed, i);
            EXPECT_EQ(dib.Colour(i).rgbGreen, 255 - i);
            EXPECT_EQ(dib.Colour(i).rgbBlue, i / 2);
        }
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(dib.Pixel(x, y), uint32_t(lines[y][x])) << x << "," << y;
        }
    }
}

TEST(PcxReader, VersionThreeGathersFourPlanesWithTheBuiltInPalette) {
    // Pixel x of the single row has the colour index x: bit j of it in plane j.
    std::vector<uint8_t> line(8, 0);
    for (int x = 0; x < 16; ++x) {
        // Each plane has 2 bytes of the line, leftmost pixel in the high bit. Pixel 10 is binary
        // 1010, so it sets 0x20 in bytes 3 and 7, the second bytes of planes 1 and 3.
        for (int j = 0; j < 4; ++j) {
            if (x >> j & 1)
                line[j * 2 + x / 8] |= uint8_t(0x80 >> (x % 8));
        }
    }
    Read read = ReadPcx(PcxFile(PcxOf(16, 1, 1, 4, 3), {line}));
    ASSERT_EQ(read.status, FilterSuccess);
    const LockedDib& dib = *read.dib;
    EXPECT_EQ(dib.Header().biBitCount, 4);
    EXPECT_EQ(dib.Header().biClrUsed, 16u);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(dib.Pixel(x, 0), uint32_t(x));
    const RGBQUAD dark = dib.Colour(1), light = dib.Colour(7), grey = dib.Colour(8);
    // The sum equals the red checked next, so green and blue must both be 0: index 1 is a dark
    // red. The dark and light shades differ by one step, 191 against 192.
    EXPECT_EQ(dark.rgbRed + dark.rgbGreen + dark.rgbBlue, 191);
    EXPECT_EQ(dark.rgbRed, 191);
    EXPECT_EQ(light.rgbRed, 192);
    EXPECT_EQ(light.rgbBlue, 192);
    EXPECT_EQ(grey.rgbGreen, 128);
    EXPECT_EQ(dib.Colour(15).rgbBlue, 255);
}

TEST(PcxReader, OtherVersionsTakeTheHeadersSixteenColours) {
    PcxFields fields = PcxOf(4, 1, 4, 1, 5);
    // Three bytes a colour, so colour 2 starts at byte 6 and is (30, 35, 40). The largest value,
    // 47 * 5 = 235, still fits a byte.
    for (int i = 0; i < 48; ++i)
        fields.palette[i] = uint8_t(i * 5);
    // The high half of a byte is the left pixel: 1, 2, 15, 0.
    Read read = ReadPcx(PcxFile(fields, {{0x12, 0xF0}}));
    ASSERT_EQ(read.status, FilterSuccess);
    EXPECT_EQ(read.dib->Colour(2).rgbRed, 30);
    EXPECT_EQ(read.dib->Colour(2).rgbGreen, 35);
    EXPECT_EQ(read.dib->Colour(2).rgbBlue, 40);
    EXPECT_EQ(read.dib->Pixel(0, 0), 1u);
    EXPECT_EQ(read.dib->Pixel(1, 0), 2u);
    EXPECT_EQ(read.dib->Pixel(2, 0), 15u);
}

TEST(PcxReader, OneBitIsBlackAndWhite) {
    Read read = ReadPcx(PcxFile(PcxOf(10, 2, 1, 1), {{0xA0, 0x40}, {0x01, 0xC0}}));
    ASSERT_EQ(read.status, FilterSuccess);
    const LockedDib& dib = *read.dib;
    EXPECT_EQ(dib.Header().biBitCount, 1);
    EXPECT_EQ(dib.Colour(0).rgbRed, 0);
    EXPECT_EQ(dib.Colour(1).rgbRed, 255);
    // 0xA0 sets pixels 0 and 2, and 0x40 in the second byte sets pixel 9.
    const uint32_t top[] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(dib.Pixel(x, 0), top[x]) << x;
    // 0x01 ends in pixel 7 and 0xC0 begins with pixel 8, so these two straddle the byte boundary.
    EXPECT_EQ(dib.Pixel(7, 1), 1u);
    EXPECT_EQ(dib.Pixel(8, 1), 1u);
}

TEST(PcxReader, TwoBitSamplesAreWidenedToHalfBytes) {
    // Samples 0, 1, 2, 3, 3, 2.
    Read read = ReadPcx(PcxFile(PcxOf(6, 1, 2, 1), {{0x1B, 0xE0}}));
    ASSERT_EQ(read.status, FilterSuccess);
    // Two bits a pixel is not one of the usual DIB depths. The byte 0x1B becomes the half bytes 0,
    // 1, 2, 3.
    EXPECT_EQ(read.dib->Header().biBitCount, 4);
    const uint32_t samples[] = {0, 1, 2, 3, 3, 2};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(read.dib->Pixel(x, 0), samples[x]) << x;
}

TEST(PcxReader, ThreeEightBitPlanesAreBlueGreenRed) {
    const Lines lines = PatternLines(3, 2, 3, 40);
    Read read = ReadPcx(PcxFile(PcxOf(3, 2, 8, 3), lines));
    ASSERT_EQ(read.status, FilterSuccess);
    const LockedDib& dib = *read.dib;
    EXPECT_EQ(dib.Header().biBitCount, 24);
    EXPECT_EQ(dib.Header().biClrUsed, 0u);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The line holds three reds, then three greens, then three blues. Pixel 2 of row 1 is
            // 5, 55 and 105, expected as 0x053769.
            const uint32_t red = lines[y][x], green = lines[y][3 + x], blue = lines[y][6 + x];
            EXPECT_EQ(dib.Pixel(x, y), red << 16 | green << 8 | blue);
        }
    }
}

TEST(PcxReader, FiveToEightOneBitPlanesMakeBytePixels) {
    for (int planes = 5; planes <= 8; ++planes) {
        std::vector<uint8_t> line;
        // The pixel values build up along with the planes, plane j giving bit j. Five planes give
        // 10 for pixel 0 and 21 for pixel 1; eight give 170 and 85.
        uint32_t odd = 0, even = 0;
        for (int j = 0; j < planes; ++j) {
            line.push_back(j % 2 ? 0x80 : 0x40); // pixel 0: odd planes, pixel 1: even planes
            (j % 2 ? odd : even) |= 1u << j;
        }
        Read read = ReadPcx(PcxFile(PcxOf(2, 1, 1, planes), {line}, TrailingPalette()));
        ASSERT_EQ(read.status, FilterSuccess) << planes;
        EXPECT_EQ(read.dib->Header().biBitCount, 8) << planes;
        EXPECT_EQ(read.dib->Pixel(0, 0), odd) << planes;
        EXPECT_EQ(read.dib->Pixel(1, 0), even) << planes;
        // Red equals the index in the trailing palette, so this also shows that the table came
        // from there.
        EXPECT_EQ(read.dib->Colour(int(odd)).rgbRed, odd) << planes << ": the trailing palette";
    }
}

TEST(PcxReader, RunsAreCutAtTheLineEnd) {
    // A run byte 192 writes nothing; a run of 5 over a 4-byte line stops there.
    std::vector<uint8_t> bytes = PcxHeader(PcxOf(4, 2, 8, 1));
    // 197 is a run of 197 - 192 = 5 nines, met when two bytes of the row are filled. Two nines
    // complete it and the other three are dropped, so the second row starts cleanly at 3.
    bytes.insert(bytes.end(), {192, 77, 1, 2, 197, 9, 3, 4, 5, 6});
    const std::vector<uint8_t> palette = TrailingPalette();
    // The palette is appended by hand, since these runs are written out literally and not made by
    // PcxFile.
    bytes.push_back(12);
    bytes.insert(bytes.end(), palette.begin(), palette.end());
    Read read = ReadPcx(bytes);
    ASSERT_EQ(read.status, FilterSuccess);
    const uint32_t expected[2][4] = {{1, 2, 9, 9}, {3, 4, 5, 6}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(read.dib->Pixel(x, y), expected[y][x]) << x << "," << y;
    }
}

TEST(PcxReader, RowsMissingAtTheEndStayBlack) {
    // Rows of single bytes, the last two and a half cut off.
    const Lines lines = PatternLines(4, 6, 3, 40);
    std::vector<uint8_t> bytes = PcxFile(PcxOf(4, 6, 8, 3), lines);
    // A row has 12 bytes. Taking 29 off the end removes rows 4 and 5 and leaves 7 bytes of row 3:
    // its four reds and three greens.
    Read read = ReadPcx(Cut(bytes, bytes.size() - 12 - 12 - 5));
    ASSERT_EQ(read.status, FilterSuccess);
    EXPECT_NE(read.dib->Pixel(0, 2), 0u);
    // Of the row cut short, only the red of its last pixel was read.
    EXPECT_EQ(read.dib->Pixel(3, 3), uint32_t(lines[3][3]) << 16);
    for (int y = 4; y < 6; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(read.dib->Pixel(x, y), 0u);
    }
}

TEST(PcxReader, SidesAreLimited) {
    struct Case {
        uint16_t xmin, xmax, ymin, ymax;
        VRSImageFilterError expected;
    };
    // A side is max - min + 1 and may reach 32767. 100 to 32866 is still allowed, so the size
    // counts and not the coordinate. Reversed corners, giving 0 or -5, are reported as too large
    // as well.
    const Case cases[] = {
        {0, 32766, 0, 0, FilterSuccess},  {0, 32767, 0, 0, FilterTooLarge}, {100, 32866, 0, 0, FilterSuccess},
        {100, 32867, 0, 0, FilterTooLarge}, {0, 0, 0, 32767, FilterTooLarge}, {0, 0, 1, 32767, FilterSuccess},
        {5, 4, 0, 0, FilterTooLarge},      {0, 0, 9, 3, FilterTooLarge},
    };
    for (const Case& c : cases) {
        PcxFields fields = PcxOf(1, 1, 1, 1);
        fields.xmin = c.xmin;
        fields.xmax = c.xmax;
        fields.ymin = c.ymin;
        fields.ymax = c.ymax;
        const int width = c.xmax - c.xmin + 1, height = c.ymax - c.ymin + 1;
        fields.bytesPerLine = uint16_t(width > 0 ? (width + 7) / 8 : 1);
        // At least one line is written even where the height comes out negative. All bits are set,
        // so every pixel of an accepted picture should be 1.
        const Lines lines(std::max(height, 1), std::vector<uint8_t>(fields.bytesPerLine, 0xFF));
        Read read = ReadPcx(PcxFile(fields, lines));
        EXPECT_EQ(read.status, c.expected) << c.xmin << ".." << c.xmax << " x " << c.ymin << ".." << c.ymax;
        if (c.expected == FilterSuccess) {
            EXPECT_EQ(read.dib->Header().biWidth, width);
            // The far corner shows that decoding reached the last row and its last pixel.
            EXPECT_EQ(read.dib->Pixel(width - 1, height - 1), 1u);
        }
    }
}

TEST(PcxReader, OnlyTheKnownPlaneLayoutsAreRead) {
    struct Case {
        int bits, planes;
        VRSImageFilterError expected;
    };
    // The layout decides, not the total depth: three planes of 8 bits are read while one of 24 is
    // refused, and four 1-bit planes are read in another test while two of 2 bits are refused
    // here.
    const Case cases[] = {
        {1, 1, FilterSuccess},  {2, 1, FilterSuccess},  {4, 1, FilterSuccess}, {8, 1, FilterSuccess},
        {1, 2, FilterSuccess},  {1, 3, FilterSuccess},  {1, 5, FilterSuccess}, {8, 3, FilterSuccess},
        {8, 4, FilterBadPcx},   {24, 1, FilterBadPcx},  {2, 2, FilterBadPcx},  {4, 2, FilterBadPcx},
        {8, 2, FilterBadPcx},   {4, 3, FilterBadPcx},   {1, 9, FilterBadPcx},  {3, 1, FilterBadPcx},
        {0, 1, FilterBadPcx},   {1, 0, FilterBadPcx},   {16, 1, FilterBadPcx}, {32, 1, FilterBadPcx},
    };
    for (const Case& c : cases) {
        const PcxFields fields = PcxOf(8, 2, c.bits, c.planes);
        // The extra byte keeps the line from being empty in the case without planes. Just the
        // status is compared, as the pixels mean nothing here.
        const Lines lines(2, std::vector<uint8_t>(size_t(fields.bytesPerLine) * c.planes + 1, 1));
        Read read = ReadPcx(PcxFile(fields, lines, TrailingPalette()));
        EXPECT_EQ(read.status, c.expected) << c.planes << " planes of " << c.bits;
    }
}

TEST(PcxReader, APlaneLineShorterThanTheWidthIsRefused) {
    PcxFields fields = PcxOf(16, 1, 1, 4);
    // 16 pixels of one bit need 2 bytes in each plane.
    fields.bytesPerLine = 1;
    Read read = ReadPcx(PcxFile(fields, {std::vector<uint8_t>(4, 0xFF)}));
    EXPECT_EQ(read.status, FilterBadPcx);
}

TEST(PcxReader, DamagedFilesAreRefused) {
    const std::vector<uint8_t> valid = PcxFile(PcxOf(4, 2, 8, 1), PatternLines(4, 2, 1, 100), TrailingPalette());
    // The valid file has 128 bytes of header, 8 of pixels, the marker and 768 of palette; the cuts
    // stop one byte short of the header, right after it, and right after the pixels. The last case
    // enlarges the sides and the line length to some 900 million pixels. It must fail as a bad
    // file and not for lack of memory, so the data's size has to be weighed before the picture is
    // allocated.
    const FileCase cases[] = {
        {"empty", {}, FilterBadFile},
        {"header cut short", Cut(valid, 127), FilterBadFile},
        {"no data", Cut(valid, 128), FilterBadFile},
        {"no room for the palette", Cut(valid, 128 + 8), FilterBadFile},
        {"manufacturer 11", [&] { auto b = valid; b[0] = 11; return b; }(), FilterBadPcx},
        {"not run-length coded", [&] { auto b = valid; b[2] = 0; return b; }(), FilterBadPcx},
        {"a picture its data cannot fill", With16(With16(With16(valid, 10, 30000), 8, 30000), 66, 30001), FilterBadFile},
    };
    for (const FileCase& c : cases)
        EXPECT_EQ(ReadPcx(c.bytes).status, c.expected) << c.name;
}

TEST(PcxReader, APictureOverTheMemoryLimitIsOutOfMemory) {
    // 8193 rows of 32768 bytes: more than the limit, and all runs, so that the
    // data could fill them.
    const PcxFields fields = PcxOf(32766, 8193, 8, 1);
    // One row is coded once and repeated. A run covers up to 63 bytes in two, so the file stays at
    // a few megabytes.
    const std::vector<uint8_t> row = PcxRuns(std::vector<uint8_t>(fields.bytesPerLine, 7));
    std::vector<uint8_t> bytes = PcxHeader(fields);
    for (int y = 0; y < 8193; ++y)
        bytes.insert(bytes.end(), row.begin(), row.end());
    VRSFilterMemory::ForgetRequests();
    EXPECT_EQ(ReadPcx(bytes).status, FilterNoMemory);
    // The refused request is recorded too: header, 256 colours of 4 bytes and the padded rows.
    EXPECT_EQ(VRSFilterMemory::LargestRequest(), 40 + 1024 + int64_t(8193) * 32768);
}

TEST(PcxReader, ProgressIsToldForEveryRow) {
    TempFile file(PcxFile(PcxOf(3, 4, 8, 3), PatternLines(3, 4, 3, 90)), ".pcx");
    FilterRequest request(file.Path());
    ASSERT_EQ(ReadPcxFile(&request.context), FilterSuccess);
    // Four rows advance the count by 25 each. The closing 100 comes twice, which makes six
    // reports, numbered 0 to 5 in the cancelling test below.
    EXPECT_EQ(request.reports, (std::vector<int32_t>{0, 25, 50, 75, 100, 100}));
    EXPECT_EQ(request.context.progress.total, 100);
}

TEST(PcxReader, ACancelledReadLeavesNoList) {
    TempFile file(PcxFile(PcxOf(3, 4, 8, 3), PatternLines(3, 4, 3, 90)), ".pcx");
    // These are indices into the six reports, from the first to the last. Even a cancel at the
    // last one, with progress already at 100, must leave no picture behind.
    for (int cancelAt : {0, 1, 3, 5}) {
        FilterRequest request(file.Path());
        request.cancelAt = cancelAt;
        EXPECT_EQ(ReadPcxFile(&request.context), FilterCancelled) << cancelAt;
        EXPECT_EQ(request.context.resultList, nullptr);
        // Nothing may be reported after the cancel.
        EXPECT_EQ(int(request.reports.size()), cancelAt + 1);
    }
}

TEST(PcxReader, InformationOnlyDescribesTheFile) {
    PcxFields fields = PcxOf(9, 7, 1, 4, 3);
    fields.encoding = 0; // not read when nothing is decoded
    const std::vector<uint8_t> bytes = PcxFile(fields, {});
    TempFile file(bytes, ".pcx");
    // With false the request asks for the description alone, so a file that ends after its header
    // is enough.
    FilterRequest request(file.Path(), false);
    ASSERT_EQ(ReadPcxFile(&request.context), FilterSuccess);
    const VRSImageFilterInformation& information = request.context.information;
    EXPECT_EQ(request.context.resultList, nullptr);
    // The last value is the size of the pixels: 9 pixels of 4 bits are 36 bits, rounded up to 8
    // bytes, in 7 rows.
    ExpectInformation(information, {3, 0, 9, 7, 1, 4, 16, 7 * 8});
    EXPECT_EQ(information.fileSize, int32_t(bytes.size()));
}

TEST(PcxReader, TheEntryHandsOutThePicture) {
    // Goes through ImportPcxImage, where the other tests call ReadPcxFile directly.
    ExpectEntryHandsOut(ImportPcxImage, PcxFile(PcxOf(3, 2, 8, 3), PatternLines(3, 2, 3, 90)), ".pcx", 3);
}

TEST(PcxReader, MutatedFilesNeverAskMoreThanTheirSizeWarrants) {
    // Four layouts to start from: palette bytes, four planes, true colour and 2-bit samples. Line
    // lengths are in bytes, so 13 one-bit pixels take 2 and 9 two-bit pixels take 3.
    const std::vector<std::vector<uint8_t>> valid = {
        PcxFile(PcxOf(20, 9, 8, 1), PatternLines(20, 9, 1, 7), TrailingPalette()),
        PcxFile(PcxOf(13, 5, 1, 4, 3), PatternLines(2, 5, 4, 3)),
        PcxFile(PcxOf(7, 6, 8, 3), PatternLines(7, 6, 3, 5)),
        PcxFile(PcxOf(9, 4, 2, 1), PatternLines(3, 4, 1, 200)),
    };
    // 192 and 193 are the run bytes for counts 0 and 1; other values sit at the ends of the signed
    // and unsigned byte ranges.
    const std::vector<uint8_t> favourites = {0, 1, 2, 3, 4, 8, 12, 24, 0x7F, 0x80, 192, 193, 0xFE, 0xFF};
    // The fixed seed repeats the same mutations, so a failing round number can be run again.
    std::mt19937 random(42);
    for (int round = 0; round < 400; ++round) {
        const std::vector<uint8_t> bytes = Mutated(valid[round % valid.size()], random, favourites, 128);
        VRSFilterMemory::ForgetRequests();
        // The status is ignored, since a mutation may leave the file readable or not.
        ReadPcx(bytes);
        // Header and table, and at most 64 DIB bytes for each byte of data.
        EXPECT_LE(VRSFilterMemory::LargestRequest(), 40 + 1024 + 64 * int64_t(bytes.size()) + 4096) << round;
    }
}
