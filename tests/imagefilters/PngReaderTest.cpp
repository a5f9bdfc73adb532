/*
 * Checks the PNG reader by building files as bytes, reading them with ReadPng and comparing the
 * status, DIB, alpha DIB, information and progress it hands back. Sound files come from PngPicture
 * and go through ExpectPicture, which compares every pixel with the pattern. Files with odd
 * chunks, headers or streams are put together directly with PngWriter and usually checked by
 * status. The memory tests share the static state of VRSFilterMemory, so they must clear its
 * record before a read they measure and switch off a pending refusal when done.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "imagefilters/VRSFilterMemory.h"
#include "imagefilters/VRSPngReader.h"
#include "tests/imagefilters/PngPicture.h"
#include "tests/imagefilters/PngReading.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/PngWriter.h"
#include "tests/support/TempFile.h"
#include "tests/support/ZlibStreams.h"

namespace {

// A PNG colour type and depth with the bits per pixel of the DIB it should become. 2-bit samples
// widen to 4-bit indexes, 16-bit samples drop to 8 bits, and alpha is not counted because it goes
// to a DIB of its own.
struct Layout {
    uint8_t colourType, depth;
    uint16_t dibDepth;
};
// Several tests pick entries by their index here, such as Layouts[14] for 16-bit RGB with alpha,
// so inserting or reordering entries changes what they cover.
constexpr Layout Layouts[] = {{0, 1, 1},  {0, 2, 4},  {0, 4, 4},  {0, 8, 8},  {0, 16, 8},  {2, 8, 24},
                              {2, 16, 24}, {3, 1, 1}, {3, 2, 4},  {3, 4, 4},  {3, 8, 8},   {4, 8, 8},
                              {4, 16, 8}, {6, 8, 24}, {6, 16, 24}};

std::string Name(const PngPicture& picture) {
    return "type " + std::to_string(picture.colourType) + ", depth " + std::to_string(picture.depth) + ", " +
           std::to_string(picture.width) + "x" + std::to_string(picture.height);
}

// Every pixel, the colour table and the alpha DIB as the picture should
// give them.
void ExpectPicture(const PngRead& read, const PngPicture& picture, uint16_t dibDepth) {
    // A failed ASSERT returns from this helper only and the calling test goes on. These two must
    // come first, since the header is read out of the picture's bytes.
    ASSERT_EQ(read.status, FilterSuccess);
    ASSERT_FALSE(read.picture.empty());
    const BITMAPINFOHEADER& header = read.Header();
    EXPECT_EQ(header.biWidth, int32_t(picture.width));
    EXPECT_EQ(header.biHeight, int32_t(picture.height));
    EXPECT_EQ(header.biBitCount, dibDepth);
    // DIB rows are padded to 32 bits: 13 pixels of 24 bits are 312 bits, which make 10 words or 40
    // bytes.
    EXPECT_EQ(header.biSizeImage, picture.height * ((picture.width * dibDepth + 31) / 32 * 4));
    // The colour table is always full for its depth, even when the PNG has fewer colours.
    EXPECT_EQ(header.biClrUsed, dibDepth <= 8 ? 1u << dibDepth : 0u);
    const std::vector<RGBQUAD> table = picture.ExpectedTable();
    // The expected table can be shorter than the DIB's: for 2-bit pictures only the first 4 of 16
    // entries are compared.
    for (size_t i = 0; i < table.size(); ++i) {
        const RGBQUAD& entry = read.Table()[i];
        EXPECT_TRUE(entry.rgbBlue == table[i].rgbBlue && entry.rgbGreen == table[i].rgbGreen &&
                    entry.rgbRed == table[i].rgbRed)
            << "entry " << i;
    }
    const bool hasAlpha = picture.colourType == 4 || picture.colourType == 6;
    // A picture of type 4 or 6 passes only if the caller read it with maskWanted set.
    EXPECT_EQ(read.mask.empty(), !hasAlpha);
    // Wrong pixels are counted rather than reported one by one, so a bad picture gives one failure
    // and not thousands.
    int wrong = 0;
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x) {
            wrong += read.Pixel(x, y) != picture.ExpectedPixel(x, y);
            if (hasAlpha && !read.mask.empty())
                wrong += read.Alpha(x, y) != picture.ExpectedAlpha(x, y);
        }
    EXPECT_EQ(wrong, 0);
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A small grey picture's chunks, for the files that break the order.
std::vector<uint8_t> GreyData() { return Compressed(PngPicture(4, 4, 8, 0).Scanlines({}), 6, Z_DEFAULT_STRATEGY); }

// The writer is moved into the return value, so the chain can go on after the temporary is gone.
// Its 4 x 4 size and depth match the picture in GreyData.
PngWriter GreyHeader() { return std::move(PngWriter().Header(4, 4, 8, 0)); }

// Writes the 13 header bytes by hand so that each field can hold a value no PNG allows. The
// interlace method comes before compression and filter in the parameters, but last in the chunk.
std::vector<uint8_t> WithHeader(uint32_t width, uint32_t height, uint8_t depth, uint8_t type, uint8_t interlace = 0,
                                uint8_t compression = 0, uint8_t filter = 0) {
    std::vector<uint8_t> header;
    // PNG numbers are stored high byte first. The shift has to be signed, as the loop ends when it
    // reaches -8.
    for (const uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(uint8_t(value >> shift));
    header.insert(header.end(), {depth, type, compression, filter, interlace});
    // Rows of zeros, as many as a plain picture of that shape has (a
    // megabyte at most, for the shapes refused).
    const uint64_t rowBytes = 1 + (uint64_t(width) * depth * 4 + 7) / 8;
    // Four channels are reckoned for every colour type, so below the megabyte limit there are
    // never too few rows: 1 x 32768 at depth 1 gives 2 bytes a row, 65536 in all. The sum is done
    // in 64 bits, and the zeros also serve as filter bytes of type 0.
    const std::vector<uint8_t> rows(std::min<uint64_t>(rowBytes * height, 1u << 20), 0);
    return PngWriter().Chunk("IHDR", header).ImageData(Compressed(rows, 6, Z_DEFAULT_STRATEGY)).End().Bytes();
}

} // namespace

// A width of 13 makes rows of 1, 2 and 4-bit pixels end in the middle of a byte, so the handling
// of the leftover bits is covered too.
TEST(PngLayouts, EveryColourTypeAndDepthBecomesItsDib) {
    for (const Layout& layout : Layouts)
        for (const bool interlaced : {false, true}) {
            const PngPicture picture(13, 7, layout.depth, layout.colourType);
            SCOPED_TRACE(Name(picture) + (interlaced ? ", interlaced" : ""));
            PngPicture::Writing writing;
            writing.interlaced = interlaced;
            // The mask is asked for with every layout; for types without alpha, ExpectPicture then
            // checks that none is made.
            const PngRead read = ReadPng(picture.File(writing), {.maskWanted = true});
            ExpectPicture(read, picture, layout.dibDepth);
            EXPECT_EQ(read.information.kind, interlaced);
            EXPECT_EQ(read.information.variant, 1);
            // The information gives the depth of the DIB, not that of the PNG: 4 for 2-bit
            // pictures.
            EXPECT_EQ(read.information.bits[0], layout.dibDepth);
        }
}

TEST(PngLayouts, TwoBitGreyTakesTheFirstFourGreysInHalfBytes) {
    const PngPicture picture(4, 1, 2, 0);
    const PngRead read = ReadPng(picture.File());
    ASSERT_EQ(read.status, FilterSuccess);
    EXPECT_EQ(read.Header().biBitCount, 4);
    // The four levels are i * 255 / 3. The indexes stay 0 to 3 and are not stretched over the 16
    // entries, so the greys must stand in the first four.
    for (const auto& [i, grey] : {std::pair{0, 0}, {1, 85}, {2, 170}, {3, 255}})
        EXPECT_EQ(read.Table()[i].rgbRed, grey) << i;
    // Samples 1, 0, 3, 2 (the pattern's first four) as half bytes.
    const uint8_t* rows = read.picture.data() + 40 + 16 * 4;
    // The left pixel takes the high half, so the two bytes are 0x10 and 0x32. The pointer has
    // passed the 40-byte header and the 16 table entries, and with a single row the order of rows
    // does not matter.
    EXPECT_EQ(rows[0], (picture.Sample(0, 0, 0) << 4) | picture.Sample(1, 0, 0));
    EXPECT_EQ(rows[1], (picture.Sample(2, 0, 0) << 4) | picture.Sample(3, 0, 0));
}

TEST(PngLayouts, AlphaIsLeftOutUnlessAMaskIsWanted) {
    for (const uint8_t type : {4, 6}) {
        const PngPicture picture(5, 3, 8, type);
        const PngRead plain = ReadPng(picture.File());
        ASSERT_EQ(plain.status, FilterSuccess);
        // Dropping the alpha leaves RGB at 24 bits and grey at 8.
        EXPECT_EQ(plain.Header().biBitCount, type == 6 ? 24 : 8);
        EXPECT_TRUE(plain.mask.empty());
        const PngRead masked = ReadPng(picture.File(), {.maskWanted = true});
        ASSERT_FALSE(masked.mask.empty());
        // The mask is a DIB of its own with a header and a table of 256 entries, so it can be read
        // without the picture.
        const auto& mask = *reinterpret_cast<const BITMAPINFOHEADER*>(masked.mask.data());
        EXPECT_EQ(mask.biBitCount, 8);
        EXPECT_EQ(mask.biClrUsed, 256u);
        // The last pixel of the last row is reached only if the padding of the 5-byte mask rows is
        // stepped over rightly.
        EXPECT_EQ(masked.Alpha(4, 2), picture.ExpectedAlpha(4, 2));
    }
}

TEST(PngRows, EachFilterIsReversed) {
    // A list of one filter applies to every row, the first included, where the row above counts as
    // zeros. The last list gives each of the 7 rows its own filter, so a filter also meets rows
    // that were filtered differently.
    const std::vector<std::vector<uint8_t>> filterings = {{0}, {1}, {2}, {3}, {4}, {4, 3, 2, 1, 0, 1, 4}};
    // The layouts differ in how far back the left neighbour lies: 1 byte for 1-bit and 8-bit grey,
    // 3 for RGB, 8 for 16-bit RGB with alpha and 2 for grey with alpha.
    for (const Layout& layout : {Layouts[0], Layouts[3], Layouts[5], Layouts[14], Layouts[11]})
        for (const std::vector<uint8_t>& filters : filterings) {
            const PngPicture picture(11, 7, layout.depth, layout.colourType);
            // Only the first filter is named, so the mixed list is reported as filter 4, just like
            // the list of Paeth alone.
            SCOPED_TRACE(Name(picture) + ", filter " + std::to_string(filters[0]));
            PngPicture::Writing writing;
            writing.filters = filters;
            ExpectPicture(ReadPng(picture.File(writing), {.maskWanted = true}), picture, layout.dibDepth);
        }
}

TEST(PngRows, PaethBreaksTiesForTheLeftThenTheByteAbove) {
    // The predictor's distances for the second pixel of the second row.
    const struct {
        const char* name;
        uint8_t left, above, upperLeft;
    } cases[] = {
        {"above and upper left tie, left farther", 110, 80, 100},
        {"left and upper left tie, above farther", 80, 110, 100},
        {"all tie", 60, 60, 60},
    };
    for (const auto& c : cases) {
        // Only the last pixel has all three neighbours. In the first case the estimate is 110 + 80
        // - 100 = 90, which is 20 from left and 10 from both others, so 80 is predicted and 37 is
        // stored as 213. A reader choosing the upper left would get 213 + 100 = 313, or 57 in a
        // byte.
        const std::vector<std::vector<uint8_t>> rows = {{c.upperLeft, c.above}, {c.left, 37}};
        const std::vector<uint8_t> data = Compressed(PngWriter::Scanlines(rows, 1, {0, 4}), 6, Z_DEFAULT_STRATEGY);
        const PngRead read = ReadPng(PngWriter().Header(2, 2, 8, 0).ImageData(data).End().Bytes());
        ASSERT_EQ(read.status, FilterSuccess) << c.name;
        EXPECT_EQ(read.Pixel(1, 1), 37u) << c.name;
        // The left pixel is part of the next prediction, so checking it tells a wrong neighbour
        // from a wrong choice.
        EXPECT_EQ(read.Pixel(0, 1), c.left) << c.name;
    }
}

TEST(PngRows, AFilterTypeAbove4IsRefused) {
    const PngPicture picture(4, 4, 8, 0);
    PngPicture::Writing writing;
    // The last filter repeats, so rows 2 and 3 carry type 5 after two good rows. Unlike image data
    // that breaks off, which keeps the rows decoded, this fails the whole read.
    writing.filters = {0, 0, 5};
    const PngRead read = ReadPng(picture.File(writing));
    EXPECT_EQ(read.status, FilterPngRowFilter);
    EXPECT_FALSE(read.listLeft);
}

// Pictures smaller than Adam7's grid leave passes without columns or rows,
// whose rows the image data leaves out, filter bytes too; each pass starts
// from a row of zeros (the writer filters every pass row with Paeth).
TEST(PngRows, InterlacedPicturesOfEverySmallSizeMatchTheirPlainSelves) {
    // A 5 x 1 picture has pixels in passes 1, 2, 4 and 6 only, and a 1 x 5 picture in passes 1, 3,
    // 5 and 7. The last two sizes go past one 8 x 8 grid, so passes repeat across and down.
    const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1}, {3, 3}, {8, 1}, {5, 1}, {1, 8}, {1, 5},
                                                   {2, 5}, {9, 10}, {33, 17}};
    for (const auto& [width, height] : sizes)
        for (const Layout& layout : {Layouts[0], Layouts[5], Layouts[8]}) {
            const PngPicture picture(width, height, layout.depth, layout.colourType);
            SCOPED_TRACE(Name(picture));
            PngPicture::Writing writing;
            writing.interlaced = true;
            // No mask is asked for, as none of the three layouts has alpha.
            ExpectPicture(ReadPng(picture.File(writing)), picture, layout.dibDepth);
        }
}

TEST(PngRows, DataInPiecesOfAnySizeGiveTheSamePicture) {
    // 60000 bytes of rows: more than the inflater's room of 32767.
    const PngPicture picture(200, 100, 8, 2);
    // Pieces of 1 byte put every byte of the stream, its header included, in a chunk of its own,
    // so the reader must be able to stop and resume anywhere. 40000 is more than the inflater's
    // room, so one chunk has to be taken in parts.
    for (const size_t piece : {size_t(1), size_t(7), size_t(40000)})
        for (const int level : {0, 1, 9}) {
            SCOPED_TRACE("pieces of " + std::to_string(piece) + ", level " + std::to_string(level));
            PngPicture::Writing writing;
            writing.piece = piece;
            writing.level = level;
            writing.filters = {1, 2, 3, 4};
            ExpectPicture(ReadPng(picture.File(writing)), picture, 24);
        }
}

// Sides may be 1 to 32768, tested on both edges. A bad value in a header of the right length gives
// the same status as a wrong signature; a header of another length has its own status, and one
// that breaks off counts as a bad file.
TEST(PngHeader, SizesAndValuesOutsidePngsAreRefused) {
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        VRSImageFilterError status;
    } cases[] = {
        {"1 x 1", WithHeader(1, 1, 8, 0), FilterSuccess},
        {"32768 x 1", WithHeader(32768, 1, 8, 0), FilterSuccess},
        {"1 x 32768", WithHeader(1, 32768, 1, 0), FilterSuccess},
        {"width 0", WithHeader(0, 4, 8, 0), FilterPngSignature},
        {"width 32769", WithHeader(32769, 1, 8, 0), FilterPngSignature},
        {"height 0", WithHeader(4, 0, 8, 0), FilterPngSignature},
        {"height 32769", WithHeader(1, 32769, 8, 0), FilterPngSignature},
        {"depth 3", WithHeader(4, 4, 3, 0), FilterPngSignature},
        {"colour type 1", WithHeader(4, 4, 8, 1), FilterPngSignature},
        {"colour type 7", WithHeader(4, 4, 8, 7), FilterPngSignature},
        {"a palette of 16 bits", WithHeader(4, 4, 16, 3), FilterPngSignature},
        {"RGB of 4 bits", WithHeader(4, 4, 4, 2), FilterPngSignature},
        {"grey and alpha of 4 bits", WithHeader(4, 4, 4, 4), FilterPngSignature},
        {"interlace method 2", WithHeader(4, 4, 8, 0, 2), FilterPngSignature},
        {"compression method 1", WithHeader(4, 4, 8, 0, 0, 1), FilterPngSignature},
        {"filter method 1", WithHeader(4, 4, 8, 0, 0, 0, 1), FilterPngSignature},
        {"a header of 12 bytes", PngWriter().Chunk("IHDR", std::vector<uint8_t>(12, 1)).End().Bytes(),
         FilterPngHeaderSize},
        {"a header cut short", Cut(PngWriter().Header(4, 4, 8, 0).Bytes(), 8 + 8 + 10), FilterBadFile},
    };
    // EXPECT lets the loop run on after a failure, so the name is needed to tell which case
    // failed.
    for (const auto& test : cases)
        EXPECT_EQ(ReadPng(test.file).status, test.status) << test.name;
}

// The header must come first, then at most one palette, then transparency, then image data. Once
// image data has come, a file may stop without its end chunk or even the data's CRC; stopping
// earlier is a bad file. Cutting at 33 + 8 + data.size() keeps the 8 signature bytes, the 25-byte
// header chunk, the length and type of the data chunk and the data. A palette must be a multiple
// of 3 bytes and at most 768: 7 fails the first rule, 771 the second.
TEST(PngChunks, OrderAndEndsOfFileGiveTheirStatuses) {
    const std::vector<uint8_t> data = GreyData();
    const std::vector<uint8_t> palette(12, 9);
    const std::vector<uint8_t> whole = GreyHeader().ImageData(data).End().Bytes();
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        VRSImageFilterError status;
    } cases[] = {
        {"a whole picture", whole, FilterSuccess},
        {"a wrong signature", With32(whole, 4, 0), FilterPngSignature},
        {"a file of five bytes", Cut(whole, 5), FilterBadFile},
        {"a second header", GreyHeader().Header(4, 4, 8, 0).ImageData(data).End().Bytes(), FilterPngChunkOrder},
        {"image data before the header", PngWriter().ImageData(data).Header(4, 4, 8, 0).End().Bytes(),
         FilterPngNoHeader},
        {"the end before the header", PngWriter().End().Header(4, 4, 8, 0).Bytes(), FilterPngNoHeader},
        {"a palette before the header", PngWriter().Chunk("PLTE", palette).Header(4, 4, 8, 0).Bytes(),
         FilterPngChunkOrder},
        {"two palettes", GreyHeader().Chunk("PLTE", palette).Chunk("PLTE", palette).ImageData(data).End().Bytes(),
         FilterPngChunkOrder},
        {"a palette after transparency",
         GreyHeader().Chunk("tRNS", {0, 1}).Chunk("PLTE", palette).ImageData(data).End().Bytes(), FilterPngChunkOrder},
        {"transparency after the image data", GreyHeader().ImageData(data).Chunk("tRNS", {0, 1}).End().Bytes(),
         FilterPngChunkOrder},
        {"a file ending after the header", GreyHeader().Bytes(), FilterBadFile},
        {"a file ending after a palette", GreyHeader().Chunk("PLTE", palette).Bytes(), FilterBadFile},
        {"a file ending after the image data", GreyHeader().ImageData(data).Bytes(), FilterSuccess},
        {"a file ending before the image data's CRC", Cut(GreyHeader().ImageData(data).Bytes(), 33 + 8 + data.size()),
         FilterSuccess},
        {"the end with no image data", GreyHeader().End().Bytes(), FilterSuccess},
        {"a palette of 7 bytes", GreyHeader().Chunk("PLTE", std::vector<uint8_t>(7)).ImageData(data).End().Bytes(),
         FilterPngPalette},
        {"a palette of 771 bytes",
         GreyHeader().Chunk("PLTE", std::vector<uint8_t>(771)).ImageData(data).End().Bytes(), FilterPngPalette},
        {"unknown critical chunks",
         GreyHeader().Chunk("ABCD", Bytes("skip me")).ImageData(data).Chunk("XYZW", {}).End().Bytes(),
         FilterSuccess},
        {"an unknown chunk of many pieces",
         GreyHeader().Chunk("zzTX", std::vector<uint8_t>(5000, 3)).ImageData(data).End().Bytes(), FilterSuccess},
        {"an unknown chunk longer than the file",
         GreyHeader().ChunkClaiming("zzTX", 100000, Bytes("short")).ImageData(data).End().Bytes(), FilterBadFile},
    };
    for (const auto& test : cases) {
        const PngRead read = ReadPng(test.file);
        EXPECT_EQ(read.status, test.status) << test.name;
        // A result list goes to the caller only with success, so a failed read leaves nothing to
        // free.
        EXPECT_EQ(read.listLeft, test.status == FilterSuccess) << test.name;
    }
}

// The stream says itself where it ends. What follows must be dropped, whether it shares the chunk
// or comes in a later one that reaches the reader after the inflater is done.
TEST(PngChunks, BytesAfterTheEndOfTheStreamAreIgnored) {
    const PngPicture picture(6, 4, 8, 0);
    std::vector<uint8_t> data = Compressed(picture.Scanlines({}), 6, Z_DEFAULT_STRATEGY);
    const std::vector<uint8_t> after = {0x78, 0x9C, 0xFF, 0xFF, 0, 1, 2, 3, 4, 5, 6};
    const std::vector<uint8_t> joined = [&] {
        std::vector<uint8_t> bytes = data;
        bytes.insert(bytes.end(), after.begin(), after.end());
        return bytes;
    }();
    const struct {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"in the stream's chunk", PngWriter().Header(6, 4, 8, 0).ImageData(joined).End().Bytes()},
        {"in a further chunk", PngWriter().Header(6, 4, 8, 0).ImageData(data).ImageData(after).End().Bytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPicture(ReadPng(c.file), picture, 8);
    }
}

TEST(PngChunks, CriticalChunksCarryNoCheck) {
    std::vector<uint8_t> file = GreyHeader().ImageData(GreyData()).End().Bytes();
    // The header's CRC, the last four bytes of its chunk.
    PatchU32(file, 8 + 8 + 13, 0x12345678);
    // The header's data are unchanged, so the read must give the same picture despite the wrong
    // CRC.
    const PngRead read = ReadPng(file);
    ExpectPicture(read, PngPicture(4, 4, 8, 0), 8);
}

// Transparency has one alpha byte for each palette entry, from the first on. Only an alpha of 0
// counts as clear: in 255, 128, 0, 0, 7 the index is 2, the first of two zeros. Without a zero it
// is -1.
TEST(PngTransparency, ThePaletteIndexOfTheFirstClearEntryIsKept) {
    const PngPicture picture(4, 4, 8, 3);
    const std::vector<uint8_t> data = Compressed(picture.Scanlines({}), 6, Z_DEFAULT_STRATEGY);
    // The palette is written before the transparency, as the reader refuses them the other way
    // round and needs the number of colours to check the number of alphas.
    const auto file = [&](const std::vector<uint8_t>& alphas, const std::vector<uint8_t>& palette) {
        return PngWriter().Header(4, 4, 8, 3).Chunk("PLTE", palette).Chunk("tRNS", alphas).ImageData(data).End().Bytes();
    };
    const std::vector<uint8_t> palette = picture.Palette();
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        VRSImageFilterError status;
        int16_t index;
    } cases[] = {
        {"the third entry clear", file({255, 128, 0, 0, 7}, palette), FilterSuccess, 2},
        {"none clear", file({255, 128, 1}, palette), FilterSuccess, -1},
        {"an entry for every colour", file(std::vector<uint8_t>(256, 9), palette), FilterSuccess, -1},
        {"more entries than colours", file({1, 1, 1, 0}, std::vector<uint8_t>(9, 0)), FilterPngPalette, -1},
        {"more entries than any palette", file(std::vector<uint8_t>(300, 0), palette), FilterPngPalette, -1},
    };
    // Four alphas for a palette of 9 bytes, or 3 colours, are refused, and the index stays -1
    // although the fourth alpha is 0.
    for (const auto& test : cases) {
        const PngRead read = ReadPng(test.file);
        EXPECT_EQ(read.status, test.status) << test.name;
        EXPECT_EQ(read.transparentIndex, test.index) << test.name;
    }
}

// PNG gives grey 2 bytes of transparency and RGB 6; the other lengths show that the chunk is
// stepped over unread, 70000 being too long for a 16-bit count. Types with alpha of their own may
// not have the chunk.
TEST(PngTransparency, GreyAndRgbSkipItWhateverItsLengthAndAlphaRefusesIt) {
    const struct {
        uint8_t type, depth;
        size_t length;
        VRSImageFilterError status;
    } cases[] = {{0, 8, 2, FilterSuccess},     {0, 8, 1000, FilterSuccess}, {2, 8, 6, FilterSuccess},
                 {2, 16, 70000, FilterSuccess}, {4, 8, 2, FilterPngSignature}, {6, 8, 6, FilterPngSignature}};
    for (const auto& [type, depth, length, status] : cases) {
        const PngPicture picture(3, 3, depth, type);
        const std::vector<uint8_t> file = PngWriter()
                                              .Header(3, 3, depth, type)
                                              .Chunk("tRNS", std::vector<uint8_t>(length, 0))
                                              .ImageData(Compressed(picture.Scanlines({}), 6, Z_DEFAULT_STRATEGY))
                                              .End()
                                              .Bytes();
        const PngRead read = ReadPng(file);
        EXPECT_EQ(read.status, status) << int(type) << ", " << length;
        // ExpectPicture asserts success, so refused files must not reach it. That leaves types 0
        // and 2 for the choice of depth.
        if (status == FilterSuccess)
            ExpectPicture(read, picture, type == 0 ? 8 : 24);
    }
}

TEST(PngTruncation, ImageDataCutShortOrBrokenKeepsTheRowsDecoded) {
    const PngPicture picture(16, 16, 8, 0);
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        PngPicture::Writing writing;
        writing.interlaced = interlaced;
        // Stored, the stream's bytes after its 2-byte header and its block's
        // 5 are the scanlines themselves. Plain, 8 rows of 17 bytes are the
        // top half; interlaced, passes 1 to 5 (6 + 6 + 10 + 20 + 36 bytes)
        // are the pixels of even rows and even columns.
        const std::vector<uint8_t> stream = Compressed(picture.Scanlines(writing), 0, Z_DEFAULT_STRATEGY);
        // These are the whole scanlines kept, filter bytes included. 16 bits suffice, and the
        // value is used again below as the length of a stored block.
        const uint16_t kept = interlaced ? 78 : 8 * 17;
        const auto came = [&](uint32_t x, uint32_t y) { return interlaced ? x % 2 == 0 && y % 2 == 0 : y < 8; };
        // Cut short after those bytes; or those bytes a whole stored block
        // of their own, followed by a block of type 3.
        std::vector<uint8_t> broken = Cut(stream, 7 + kept);
        // Byte 2 is the head of the first block. Zero makes it a stored block that is not the
        // last, so the inflater goes on to the bad block behind it.
        broken[2] = 0;
        // A stored block carries its length and the complement of it, and both must agree or the
        // block itself is refused: 136 goes with 0xFF77.
        broken = With16(With16(broken, 3, kept), 5, uint16_t(~kept));
        // The low three bits of 7 mark the last block and the type 3, which deflate does not
        // define.
        broken.insert(broken.end(), {0x07, 0, 0, 0, 0});
        for (const std::vector<uint8_t>& data : {Cut(stream, 7 + kept), broken}) {
            const std::vector<uint8_t> file = PngWriter().Header(16, 16, 8, 0, interlaced).ImageData(data).End().Bytes();
            const PngRead read = ReadPng(file);
            ASSERT_EQ(read.status, FilterSuccess);
            int wrong = 0;
            // Pixels that never came are expected to be 0, so the DIB must hold zeros wherever
            // nothing was decoded.
            for (uint32_t y = 0; y < 16; ++y)
                for (uint32_t x = 0; x < 16; ++x)
                    wrong += read.Pixel(x, y) != (came(x, y) ? picture.ExpectedPixel(x, y) : 0u);
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(PngMemory, EveryAllocationRefusedInTurnIsOutOfMemory) {
    for (const uint8_t type : {0, 6}) {
        const std::vector<uint8_t> file = PngPicture(40, 30, 8, type).File();
        // The number of requests granted before the refusal grows until a read gets through
        // without meeting it, so every request in turn is the one refused.
        for (int grants = 0;; ++grants) {
            SCOPED_TRACE(std::to_string(type) + ", refused after " + std::to_string(grants));
            VRSFilterMemory::RefuseOneAfter(grants);
            const PngRead read = ReadPng(file, {.maskWanted = true});
            if (read.status == FilterSuccess) {
                // The last refusal was never used up and would otherwise strike a later read.
                VRSFilterMemory::RefuseOneAfter(-1);
                // The picture, the alpha DIB, the buffers, the window, a
                // block's two or three tables and the result list.
                EXPECT_GE(grants, type == 6 ? 7 : 6);
                break;
            }
            EXPECT_EQ(read.status, FilterNoMemory);
            EXPECT_FALSE(read.listLeft);
            // Stops the endless loop if the reads never succeed.
            ASSERT_LT(grants, 20);
        }
    }
}

TEST(PngMemory, APictureTooLargeForItsFileOrForMemoryIsRefused) {
    // 32768 x 32768 x 3 bytes is past 32 bits of int.
    const std::vector<uint8_t> huge = PngWriter().Header(32768, 32768, 8, 2).ImageData(GreyData()).End().Bytes();
    // Clears the record so that the largest request measured below belongs to this read alone.
    VRSFilterMemory::ForgetRequests();
    EXPECT_EQ(ReadPng(huge).status, FilterBadFile);
    // The size is weighed against the file before memory is asked for, so even a refused picture
    // must not cause a large request.
    EXPECT_LT(VRSFilterMemory::LargestRequest(), 1 << 20);
    // A megabyte of file behind the header could fill it; memory could not.
    const std::vector<uint8_t> padded = PngWriter()
                                            .Header(32768, 32768, 8, 2)
                                            .Chunk("zzPD", std::vector<uint8_t>(1 << 20, 0))
                                            .ImageData(GreyData())
                                            .End()
                                            .Bytes();
    // At the 4128 bytes of memory per byte of file that PngMutations allows, a megabyte of file
    // covers about 4.3 billion bytes, more than the 3221225472 of the picture. The file's size
    // therefore no longer rules it out.
    EXPECT_EQ(ReadPng(padded).status, FilterNoMemory);
}

TEST(PngMemory, ADescriptionOfAPictureTooLargeForMemoryIsRefused) {
    // 32768 x 32768 x 3 bytes wraps in 32 bits of int; 32768 x 2048 x 3 is
    // within the limit. 65536 x 21846 x 3 bytes wraps even in 32 bits
    // unsigned (to 131072), but a PNG that wide is refused by its header
    // before its size is reckoned.
    const struct {
        uint32_t width, height;
        VRSImageFilterError status;
        int32_t imageBytes;
    } cases[] = {{32768, 32768, FilterNoMemory, 0},
                 {32768, 2048, FilterSuccess, 2048 * 98304},
                 {65536, 21846, FilterPngSignature, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::vector<uint8_t> file =
            PngWriter().Header(c.width, c.height, 8, 2).ImageData(GreyData()).End().Bytes();
        // With load off the image data are not decoded, so the small grey data do not have to fit
        // the header.
        const PngRead read = ReadPng(file, {.load = false});
        EXPECT_EQ(read.status, c.status);
        // Even a successful read leaves no list here, because no picture is made.
        EXPECT_FALSE(read.listLeft);
        if (c.status == FilterSuccess) {
            EXPECT_EQ(read.information.imageBytes, c.imageBytes);
        }
    }
}

// An 8 x 8 picture has pixels in all seven passes. The share of a pass is cut to a whole number
// first, 100 / 7 = 14, so pass 7 starts at 6 * 14 = 84; multiplying first would give 85.
TEST(PngProgress, RowsReportTheirPassesAndACancelEndsTheRead) {
    const PngPicture picture(8, 8, 8, 0);
    PngPicture::Writing writing;
    writing.interlaced = true;
    const std::vector<uint8_t> file = picture.File(writing);
    const PngRead read = ReadPng(file);
    ASSERT_EQ(read.status, FilterSuccess);
    ASSERT_GE(read.progress.size(), 3u);
    EXPECT_EQ(read.progress.front(), 0);
    EXPECT_EQ(read.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(read.progress.begin(), read.progress.end()));
    // Pass 7's first row: 6 passes of 100 / 7 done.
    EXPECT_NE(std::find(read.progress.begin(), read.progress.end(), 84), read.progress.end());
    // Cancels at the first report, at one on the way and at the last. Even at 100 the read must
    // still give up its picture.
    for (const int cancelAt : {0, 3, int(read.progress.size()) - 1}) {
        const PngRead cancelled = ReadPng(file, {.cancelAt = cancelAt});
        EXPECT_EQ(cancelled.status, FilterCancelled) << cancelAt;
        EXPECT_FALSE(cancelled.listLeft) << cancelAt;
    }
}

TEST(PngInformation, InformationAloneReadsTheHeaderAndMakesNoPicture) {
    const PngPicture picture(21, 9, 2, 3);
    PngPicture::Writing writing;
    writing.interlaced = true;
    const std::vector<uint8_t> file = picture.File(writing);
    const PngRead read = ReadPng(file, {.load = false});
    EXPECT_EQ(read.status, FilterSuccess);
    EXPECT_FALSE(read.listLeft);
    EXPECT_EQ(read.information.kind, 1);
    EXPECT_EQ(read.information.width, 21);
    EXPECT_EQ(read.information.height, 9);
    // The information describes the DIB: 2-bit indexes become 4-bit ones, with 16 colours though
    // the palette has 4.
    EXPECT_EQ(read.information.bits[0], 4);
    EXPECT_EQ(read.information.bits[1], 4);
    EXPECT_EQ(read.information.planes[0], 1);
    EXPECT_EQ(read.information.colours, 16);
    // A row of 21 pixels at 4 bits is 84 bits, padded to 96, or 12 bytes.
    EXPECT_EQ(read.information.imageBytes, 9 * 12);
    EXPECT_EQ(read.information.fileSize, int32_t(file.size()));
}

TEST(PngEntry, TheEntryHandsOutThePictureAndTheTransparentIndex) {
    const PngPicture picture(4, 4, 8, 3);
    const std::vector<uint8_t> data = Compressed(picture.Scanlines({}), 6, Z_DEFAULT_STRATEGY);
    const TempFile png(
        PngWriter().Header(4, 4, 8, 3).Chunk("PLTE", picture.Palette()).Chunk("tRNS", {9, 0}).ImageData(data).End().Bytes(),
        ".png");
    // The second handle starts out non-null so that the check below shows the call has cleared it.
    HGLOBAL dib = nullptr, second = reinterpret_cast<HGLOBAL>(1);
    int16_t transparent = -1;
    ASSERT_EQ(ImportPngImage(nullptr, 0, png.Path().c_str(), &dib, &second, &transparent), FilterSuccess);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(second, nullptr);
    // The alphas are 9 and 0, so the second entry is the first clear one.
    EXPECT_EQ(transparent, 1);
    // The picture belongs to the caller, who frees it.
    GlobalFree(dib);
    EXPECT_EQ(ImportPngImage(nullptr, 0, "C:\\no such.png", &dib, &second, &transparent), FilterCannotOpen);
}

// Damaged files: whatever the damage, the read ends without a crash, and no
// request for memory is larger than the file's bytes could fill.
TEST(PngMutations, DamagedFilesEndCleanly) {
    std::vector<std::vector<uint8_t>> valid;
    for (const Layout& layout : Layouts) {
        PngPicture::Writing writing;
        // Valid counts the files made so far, so every other layout is interlaced. The filters
        // below matter for the plain ones only.
        writing.interlaced = valid.size() % 2;
        writing.filters = {4, 1, 2, 3, 0};
        // Short pieces give the files several chunk heads inside the image data for the damage to
        // hit.
        writing.piece = 50;
        valid.push_back(PngPicture(17, 9, layout.depth, layout.colourType).File(writing));
    }
    // A fixed seed repeats the same random sequence on each run, so a failing round can be run
    // again.
    std::mt19937 random(4343);
    const std::vector<uint8_t> favourites = {0x00, 0xFF, 0x80, 0x7F, 0x01, 0x10, 0x20};
    // 1500 rounds over 15 files give each file 100 turns. As 15 is odd, a file's turns alternate
    // between even and odd rounds, so each is read both with and without a mask.
    for (int round = 0; round < 1500; ++round) {
        const std::vector<uint8_t> file = Mutated(valid[round % valid.size()], random, favourites, 40);
        SCOPED_TRACE(round);
        VRSFilterMemory::ForgetRequests();
        const PngRead read = ReadPng(file, {.maskWanted = round % 2 == 0});
        // The limit follows the size of the damaged file, not of the sound one: 1000 bytes allow
        // 65600 + 4128000 = 4193600. A header claiming a huge picture thus cannot cause a huge
        // request.
        ASSERT_LE(VRSFilterMemory::LargestRequest(), 65600 + 4128 * int64_t(file.size()));
        ASSERT_EQ(read.listLeft, read.status == FilterSuccess);
    }
}
