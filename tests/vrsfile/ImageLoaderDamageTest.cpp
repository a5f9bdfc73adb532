#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "foundation/KTLittleEndian.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/TempFile.h"
#include "vrsfile/KTImageLoader.h"
#include "vrsfile/KTPackedDib.h"

namespace {

// Offsets of the fields of a Windows BMP file.
constexpr size_t DataOffsetField = 10, HeaderSizeField = 14, WidthField = 18, HeightField = 22, DepthField = 28,
                 CompressionField = 30, SizeImageField = 34, ColoursUsedField = 46;

std::vector<uint8_t> Valid8Bit() {
    return BmpWriter(6, 5, 8)
        .Colours(std::vector<RGBQUAD>(256, RGBQUAD{1, 2, 3, 0}))
        .Fill([](int32_t x, int32_t y) { return uint32_t(x * y); })
        .Build();
}

std::vector<uint8_t> ValidRle8() {
    return BmpWriter(8, 4, 8)
        .Colours(std::vector<RGBQUAD>(256))
        .Coded(BI_RLE8, {4, 1, 0, 4, 5, 6, 7, 8, 0, 0, 0, 2, 2, 1, 3, 9, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1})
        .Build();
}

// What a file may make: uncoded, its own rows behind a full colour table;
// coded, at most the largest picture, whatever few bytes code it.
size_t Warranted(const std::vector<uint8_t>& bytes) {
    const bool coded = bytes.size() >= SizeImageField && LoadLittleEndian32(bytes.data() + HeaderSizeField) == 40 &&
                       (LoadLittleEndian32(bytes.data() + CompressionField) == BI_RLE8 ||
                        LoadLittleEndian32(bytes.data() + CompressionField) == BI_RLE4);
    return coded ? size_t(KTPackedDib::LargestPicture) : size_t(40 + 1024) + bytes.size();
}

// Loads the file: true when the load failed, or gave a DIB that its block
// holds, with no allocation past what the file warrants.
::testing::AssertionResult LoadsSafely(const TempFile& file, const std::vector<uint8_t>& bytes, bool& loaded) {
    AllocationWatch watch;
    KTImageLoader loader;
    loaded = loader.Load(file.Path().c_str());
    if (watch.Largest() > Warranted(bytes))
        return ::testing::AssertionFailure() << "allocated " << watch.Largest() << " for " << bytes.size() << " bytes";
    if (!loaded)
        return ::testing::AssertionSuccess();
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(loader.GetDib());
    KTPackedDib measures;
    if (!KTPackedDib::Measure(*header, measures) || uint32_t(measures.packedSize) != loader.GetDibSize() ||
        header->biHeight < 0 || loader.GetDibSize() > Warranted(bytes))
        return ::testing::AssertionFailure() << "a DIB that does not match its size";
    return ::testing::AssertionSuccess();
}

struct DamageCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

std::vector<DamageCase> DamageCases() {
    const std::vector<uint8_t> valid = Valid8Bit();
    const std::vector<uint8_t> rle = ValidRle8();
    const size_t rows = valid.size() - 8 * 5;
    return {
        {"no BM", With16(valid, 0, 0x4142)},
        {"empty file", {}},
        {"file header cut", Cut(valid, 10)},
        {"info header size 20", With32(valid, HeaderSizeField, 20)},
        {"info header size 0xFFFFFFFF", With32(valid, HeaderSizeField, 0xFFFFFFFF)},
        {"info header cut", Cut(valid, 30)},
        {"width 0", With32(valid, WidthField, 0)},
        {"negative width", With32(valid, WidthField, uint32_t(-6))},
        {"height 0", With32(valid, HeightField, 0)},
        {"width past the rows", With32(valid, WidthField, 9)},
        {"height past the rows", With32(valid, HeightField, 6)},
        {"top-down height past the rows", With32(valid, HeightField, uint32_t(-6))},
        {"width near 2^31", With32(valid, WidthField, 0x7FFFFFFF)},
        {"height near -2^31", With32(valid, HeightField, 0x80000000)},
        {"depth 2", With16(valid, DepthField, 2)},
        {"depth 0", With16(valid, DepthField, 0)},
        {"depth 64", With16(valid, DepthField, 64)},
        {"colour table cut", Cut(valid, 14 + 40 + 100)},
        {"rows cut", Cut(valid, rows + 20)},
        {"data offset past the end", With32(valid, DataOffsetField, uint32_t(valid.size()))},
        {"data offset near 2^32", With32(valid, DataOffsetField, 0xFFFFFFF0)},
        {"bit fields", With32(valid, CompressionField, BI_BITFIELDS)},
        {"unknown compression", With32(valid, CompressionField, 9)},
        {"RLE8 at 4 bits", With16(rle, DepthField, 4)},
        {"RLE4 at 8 bits", With32(rle, CompressionField, BI_RLE4)},
        {"RLE stored top-down", With32(rle, HeightField, uint32_t(-4))},
        {"RLE coded size past the end", With32(rle, SizeImageField, 1000)},
        {"RLE data offset past the end", With32(rle, DataOffsetField, uint32_t(rle.size()))},
        {"RLE picture larger than any picture may be", With32(With32(rle, WidthField, 30000), HeightField, 30000)},
        {"RLE picture just past the largest picture", With32(With32(rle, WidthField, 8192), HeightField, 32768)},
        {"OS/2 colour table cut", Cut(BmpWriter(4, 4, 8).Os2().Build(), 14 + 12 + 300)},
        {"OS/2 depth 16", BmpWriter(4, 4, 16).Os2().Build()},
        {"colours used near 2^32, table cut", Cut(With32(valid, ColoursUsedField, 0xFFFFFFFF), 14 + 40 + 8)},
    };
}

TEST(ImageLoaderDamage, EachDamagedPictureFailsToLoad) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        TempFile file(c.bytes, ".bmp");
        bool loaded = true;
        EXPECT_TRUE(LoadsSafely(file, c.bytes, loaded));
        EXPECT_FALSE(loaded);
    }
}

TEST(ImageLoaderDamage, TheValidPicturesOfTheDamageTestsLoad) {
    for (const std::vector<uint8_t>& bytes : {Valid8Bit(), ValidRle8()}) {
        TempFile file(bytes, ".bmp");
        bool loaded = false;
        EXPECT_TRUE(LoadsSafely(file, bytes, loaded));
        EXPECT_TRUE(loaded);
    }
}

// Random damage with a fixed seed: every round ends in a failed load or in a
// picture its block holds, never in a crash or an oversized allocation.
// Each round writes its file, which is slow on a busy machine, so the rounds
// are loaded in shards that run side by side; each shard makes every round's
// bytes, so that the rounds are the same however they are shared.
class ImageLoaderRandomDamage : public testing::TestWithParam<int> {
public:
    static constexpr int Rounds = 1500;
    static constexpr int Shards = 4;
};

TEST_P(ImageLoaderRandomDamage, RandomMutationsEndInAFailureOrAPicture) {
    std::mt19937 random(20261219);
    const std::vector<uint8_t> favourites = {0x00, 0xFF, 0x80, 0x7F, 0x01, 0x02, 0x28, 0x0C};
    int loads = 0, failures = 0;
    for (const std::vector<uint8_t>& valid : {Valid8Bit(), ValidRle8()}) {
        TempFile file(valid, ".bmp");
        for (int round = 0; round < Rounds; ++round) {
            // Half the damage goes to the headers, where the sizes are.
            const std::vector<uint8_t> bytes = Mutated(valid, random, favourites, 14 + 40);
            if (round % Shards != GetParam())
                continue;
            file.Rewrite(bytes);
            bool loaded = false;
            ASSERT_TRUE(LoadsSafely(file, bytes, loaded)) << "round " << round;
            ++(loaded ? loads : failures);
        }
    }
    EXPECT_GT(loads, 0);
    EXPECT_GT(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, ImageLoaderRandomDamage, testing::Range(0, ImageLoaderRandomDamage::Shards));

} // namespace
