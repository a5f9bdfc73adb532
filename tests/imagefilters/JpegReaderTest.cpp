/*
 * Checks the JPEG reader from file to DIB: pictures are written by the test's own JpegWriter,
 * saved to a temporary file and read through ReadJpegFile with a FilterRequest holding the
 * context. Tests that look at a picture go through ReadJpeg, while those that look at the result
 * list, the progress reports or the closing of the file keep the request themselves. Besides plain
 * files, the tests cover PICT files holding several JPEG bands, which fill one picture from the
 * top. The rest concerns damage: reads must fail with the right error, leave no result list, and
 * ask for no more memory than the file's size justifies.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "imagefilters/VRSFilterMemory.h"
#include "imagefilters/VRSJpegReader.h"
#include "tests/imagefilters/FilterRequest.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/LockedDib.h"
#include "tests/support/TempFile.h"

namespace {

// Keeps what outlives the request. After a failed read status is the part to look at, so tests
// check it before they use dib.
struct Read {
    VRSImageFilterError status;
    std::unique_ptr<LockedDib> dib;
    VRSImageFilterInformation information;
};

Read ReadJpeg(const std::vector<uint8_t>& bytes, uint32_t sizeWanted = 0, int32_t wantedWidth = 0,
              int32_t wantedHeight = 0) {
    // The temporary file and the request both end with this function, which is why the picture is
    // taken out of the request and the information copied.
    TempFile file(bytes, ".jpg");
    FilterRequest request(file.Path());
    request.context.sizeWanted = sizeWanted;
    request.context.wantedWidth = wantedWidth;
    request.context.wantedHeight = wantedHeight;
    // The parts of a braced list are evaluated from left to right, so the file is read before the
    // information is copied. The order of the members in Read therefore matters.
    Read read{ReadJpegFile(&request.context), nullptr, request.context.information};
    read.dib = std::make_unique<LockedDib>(request.TakeFirst().picture);
    return read;
}

// A picture whose top half is one colour and bottom half another, tiles of
// whole 16-row blocks, so that the quality-100 coding keeps them nearly
// exact.
JpegPicture TwoColours(int width, int height, const std::vector<uint8_t>& top, const std::vector<uint8_t>& bottom) {
    JpegPicture picture = JpegOfColour(width, height, top);
    // Counts samples, not pixels: 24 x 32 pixels of three components give 24 * 16 * 3 = 1152 of
    // 2304. Being a multiple of the component count, it lets the loop start on the first component
    // of bottom, which must have as many components as top.
    const size_t half = size_t(width) * (height / 2) * top.size();
    for (size_t i = half; i < picture.samples.size(); ++i)
        picture.samples[i] = bottom[i % bottom.size()];
    return picture;
}

// Whether the 0xRRGGBB colour is within 2 of each channel given.
::testing::AssertionResult Near(uint32_t rgb, int red, int green, int blue) {
    // The red part is not masked, so anything in the top byte makes the comparison fail as well.
    const int got[] = {int(rgb >> 16), int(rgb >> 8 & 255), int(rgb & 255)};
    const int wanted[] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
        // JPEG coding loses a little even at high quality, so exact values cannot be asked for.
        if (std::abs(got[i] - wanted[i]) > 2)
            return ::testing::AssertionFailure() << std::hex << rgb << " is not near " << std::dec << red << ","
                                                 << green << "," << blue;
    }
    return ::testing::AssertionSuccess();
}

// The frame header's size fields changed, as a damaged or hostile file has them.
std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> bytes, uint16_t width, uint16_t height) {
    // Starts behind the two bytes of the start-of-image marker and stops while the eight bytes
    // after i still exist. It looks at bytes and not at segments, and changes the first match
    // alone; without a match the bytes come back as they were.
    for (size_t i = 2; i + 9 < bytes.size(); ++i) {
        // Baseline, progressive, and both arithmetic-coded.
        const uint8_t marker = bytes[i + 1];
        if (bytes[i] == 0xFF && (marker == 0xC0 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA)) {
            // Behind the marker come two length bytes and one for the precision, so the height
            // lies at 5 and the width at 7, high byte first: 9000 is 0x2328 and becomes 0x23,
            // 0x28.
            bytes[i + 5] = uint8_t(height >> 8);
            bytes[i + 6] = uint8_t(height);
            bytes[i + 7] = uint8_t(width >> 8);
            bytes[i + 8] = uint8_t(width);
            break;
        }
    }
    return bytes;
}

} // namespace

TEST(JpegReader, ColourPicturesAreBlueGreenRedRowsFromTheBottom) {
    for (bool progressive : {false, true}) {
        JpegPicture picture = TwoColours(24, 32, {200, 40, 10}, {0, 90, 250});
        picture.progressive = progressive;
        Read read = ReadJpeg(JpegBytes(picture));
        ASSERT_EQ(read.status, FilterSuccess) << progressive;
        const LockedDib& dib = *read.dib;
        EXPECT_EQ(dib.Header().biBitCount, 24);
        EXPECT_EQ(dib.Header().biWidth, 24);
        EXPECT_EQ(dib.Header().biHeight, 32);
        // A row of 24 pixels takes 72 bytes, already a multiple of four, so no padding enters the
        // size.
        EXPECT_EQ(dib.Header().biSizeImage, 72u * 32);
        // Pixel counts its rows from the top, so row 2 has the first colour and row 30 the second,
        // although a DIB of positive height stores its bottom row first.
        EXPECT_TRUE(Near(dib.Pixel(3, 2), 200, 40, 10));
        EXPECT_TRUE(Near(dib.Pixel(20, 30), 0, 90, 250));
        EXPECT_EQ(read.information.kind, progressive ? 1 : 0);
        EXPECT_EQ(read.information.planes[0], 3);
        EXPECT_EQ(read.information.grey, 0);
    }
}

TEST(JpegReader, GreyPicturesHaveTheGreyRamp) {
    Read read = ReadJpeg(JpegBytes(TwoColours(16, 16, {30}, {220})));
    ASSERT_EQ(read.status, FilterSuccess);
    const LockedDib& dib = *read.dib;
    EXPECT_EQ(dib.Header().biBitCount, 8);
    EXPECT_EQ(dib.Header().biClrUsed, 256u);
    EXPECT_EQ(dib.Colour(123).rgbRed, 123);
    EXPECT_EQ(dib.Colour(123).rgbBlue, 123);
    // For an 8-bit picture the value compared is the sample itself and not an RGB colour, so Near
    // does not fit here. The halves meet at row 8.
    EXPECT_NEAR(int(dib.Pixel(5, 2)), 30, 2);
    EXPECT_NEAR(int(dib.Pixel(5, 13)), 220, 2);
    EXPECT_EQ(read.information.grey, 1);
}

TEST(JpegReader, CmykInkIsTakenAwayFromBlack) {
    struct Case {
        std::vector<uint8_t> cmyk;
        int red, green, blue;
    };
    // The samples are stored inverted, 255 meaning no ink. The black ink, 255 - K, is subtracted
    // from each of the others: for K = 200 that is 55, so 100, 250 and 60 become 45, 195 and 5.
    // Scaling by K / 255 would give 78 for the first, so the middle case tells the two methods
    // apart.
    const Case cases[] = {
        {{40, 120, 200, 255}, 40, 120, 200},
        {{100, 250, 60, 200}, 45, 195, 5},
        {{255, 255, 255, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Read read = ReadJpeg(JpegBytes(JpegOfColour(16, 16, c.cmyk)));
        ASSERT_EQ(read.status, FilterSuccess);
        EXPECT_EQ(read.dib->Header().biBitCount, 24);
        EXPECT_TRUE(Near(read.dib->Pixel(8, 8), c.red, c.green, c.blue));
        EXPECT_EQ(read.information.planes[0], 4);
    }
}

TEST(JpegReader, DensitiesBecomePixelsPerMetre) {
    struct Case {
        int unit, x, y;
        int32_t xPels, yPels;
    };
    // Densities per inch are multiplied by the whole number 39, so 72 gives 2808 and 96 gives
    // 3744; those per centimetre are multiplied by 100. Unit 0 states just a ratio of the sides,
    // so both fields stay 0.
    for (const Case& c : {Case{1, 72, 72, 2808, 2808}, Case{1, 72, 96, 2808, 3744}, Case{2, 10, 20, 1000, 2000},
                          Case{0, 3, 4, 0, 0}}) {
        JpegPicture picture = JpegOfColour(8, 8, {1, 2, 3});
        picture.densityUnit = c.unit;
        picture.xDensity = c.x;
        picture.yDensity = c.y;
        Read read = ReadJpeg(JpegBytes(picture));
        ASSERT_EQ(read.status, FilterSuccess);
        EXPECT_EQ(read.dib->Header().biXPelsPerMeter, c.xPels) << c.unit << " " << c.x;
        EXPECT_EQ(read.dib->Header().biYPelsPerMeter, c.yPels) << c.unit << " " << c.y;
    }
}

TEST(JpegReader, DataBeforeTheStartOfImageArePassedOver) {
    std::vector<uint8_t> bytes(128, 0);
    // FF D8 without a third FF is no start; nor is FF FF D8.
    bytes[4] = 0xFF;
    bytes[5] = 0xD8;
    // This byte stands right before the JPEG's own FF D8 FF. A search that dropped both bytes
    // after seeing FF FF would miss the start.
    bytes[127] = 0xFF;
    const std::vector<uint8_t> jpeg = JpegBytes(JpegOfColour(8, 8, {10, 200, 30}));
    bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
    Read read = ReadJpeg(bytes);
    ASSERT_EQ(read.status, FilterSuccess);
    EXPECT_TRUE(Near(read.dib->Pixel(4, 4), 10, 200, 30));
}

TEST(JpegReader, ArithmeticCodingIsRead) {
    JpegPicture picture = JpegOfColour(16, 8, {90, 90, 90});
    picture.arithmetic = true;
    Read read = ReadJpeg(JpegBytes(picture));
    ASSERT_EQ(read.status, FilterSuccess);
    EXPECT_EQ(read.information.variant, 1);
    EXPECT_TRUE(Near(read.dib->Pixel(1, 1), 90, 90, 90));
}

TEST(JpegReader, APictsBandsFillItsRowsFromTheTop) {
    const std::vector<uint8_t> first = JpegBytes(JpegOfColour(16, 8, {250, 0, 0}));
    const std::vector<uint8_t> second = JpegBytes(JpegOfColour(16, 8, {0, 0, 250}));
    // Two bands of 8 rows fill the 16 rows declared by the PICT, so the height comes from the PICT
    // and not from the first frame.
    Read read = ReadJpeg(PictWithBands(16, {first, second}));
    ASSERT_EQ(read.status, FilterSuccess);
    EXPECT_EQ(read.information.formatFlag, 1);
    EXPECT_EQ(read.information.height, 16);
    EXPECT_EQ(read.dib->Header().biHeight, 16);
    EXPECT_TRUE(Near(read.dib->Pixel(3, 2), 250, 0, 0));
    EXPECT_TRUE(Near(read.dib->Pixel(3, 12), 0, 0, 250));
}

TEST(JpegReader, APictTallerThanItsDataIsBlackBelow) {
    Read read = ReadJpeg(PictWithBands(20, {JpegBytes(JpegOfColour(8, 8, {0, 250, 0}))}));
    ASSERT_EQ(read.status, FilterSuccess);
    EXPECT_EQ(read.dib->Header().biHeight, 20);
    EXPECT_TRUE(Near(read.dib->Pixel(2, 7), 0, 250, 0));
    // The single band covers rows 0 to 7. The twelve rows below must be set to zero, since memory
    // left as it was could show anything.
    for (int y = 8; y < 20; ++y)
        EXPECT_EQ(read.dib->Pixel(2, y), 0u) << y;
}

TEST(JpegReader, ABandHoldingMoreRowsThanThePictureFillsItsRows) {
    // The band has 24 rows, 12 of each colour, and the picture 16. Rows 12 to 15 show the second
    // colour, and the band's last 8 rows have no place to go; leaving them out is not an error.
    Read read = ReadJpeg(PictWithBands(16, {JpegBytes(TwoColours(16, 24, {250, 0, 0}, {0, 0, 250}))}));
    ASSERT_EQ(read.status, FilterSuccess);
    EXPECT_EQ(read.dib->Header().biHeight, 16);
    EXPECT_TRUE(Near(read.dib->Pixel(3, 0), 250, 0, 0));
    EXPECT_TRUE(Near(read.dib->Pixel(3, 15), 0, 0, 250)) << "the band's rows 12 to 15";
}

TEST(JpegReader, ADamagedLaterBandFailsTheRead) {
    const std::vector<uint8_t> first = JpegBytes(JpegOfColour(16, 8, {250, 0, 0}));
    const std::vector<uint8_t> second = JpegBytes(JpegOfColour(16, 8, {0, 0, 250}));
    // In each case the first band decodes well, so the failure comes when a picture already exists
    // and has to be given up again.
    const FileCase cases[] = {
        {"cut inside its header", PictWithBands(16, {first, Cut(second, 40)}), FilterJpegError},
        {"a frame of no columns", PictWithBands(16, {first, WithFrameSize(second, 0, 8)}), FilterJpegError},
        {"a frame its data cannot fill", PictWithBands(16, {first, WithFrameSize(second, 16, 60000)}),
         FilterJpegError},
    };
    for (const FileCase& c : cases) {
        TempFile file(c.bytes, ".jpg");
        FilterRequest request(file.Path());
        EXPECT_EQ(ReadJpegFile(&request.context), c.expected) << c.name;
        // Part of a picture must not reach the caller, even though the first 8 rows were good.
        EXPECT_EQ(request.context.resultList, nullptr) << c.name;
        EXPECT_EQ(std::remove(file.Path().c_str()), 0) << c.name << ": the file is closed";
    }
}

// Rows are laid out for the first band, here 16 pixels of three components. A narrower band fits
// in them; a wider one would run past their end, and another component count would not match the
// pixel format.
TEST(JpegReader, ALaterBandMustFitTheFirstBandsRows) {
    const std::vector<uint8_t> first = JpegBytes(JpegOfColour(16, 8, {250, 0, 0}));
    // The second band's bytes.
    const FileCase cases[] = {
        {"narrower", JpegBytes(JpegOfColour(8, 8, {0, 0, 250})), FilterSuccess},
        {"wider", JpegBytes(JpegOfColour(24, 8, {0, 0, 250})), FilterJpegError},
        {"more components", JpegBytes(JpegOfColour(16, 8, {0, 0, 250, 0})), FilterJpegError},
        {"fewer components", JpegBytes(JpegOfColour(16, 8, {9})), FilterJpegError},
    };
    for (const FileCase& c : cases)
        EXPECT_EQ(ReadJpeg(PictWithBands(16, {first, c.bytes})).status, c.expected) << c.name;
}

// The band itself is the first start, so 1023 more make 1024, which passes, and 1024 more make
// 1025, which does not.
TEST(JpegReader, APictHoldsAtMost1024Bands) {
    const std::vector<uint8_t> band = JpegBytes(JpegOfColour(8, 8, {250, 0, 0}));
    for (int starts : {1023, 1024}) {
        std::vector<uint8_t> bytes = PictWithBands(8, {band});
        // These four bytes are found as starts but hold no picture. The first band has already
        // filled all 8 rows, so they can be counted without the read depending on decoding them.
        for (int i = 0; i < starts; ++i)
            bytes.insert(bytes.end(), {0xFF, 0xD8, 0xFF, 0x00});
        EXPECT_EQ(ReadJpeg(bytes).status, starts == 1023 ? FilterSuccess : FilterTooManyBands) << starts;
    }
}

TEST(JpegReader, AWantedSizeChoosesTheLargestReductionThatKeepsIt) {
    const std::vector<uint8_t> bytes = JpegBytes(JpegOfColour(64, 48, {5, 6, 7}));
    struct Case {
        uint32_t sizeWanted;
        int32_t width, height;
        int32_t decodedWidth;
    };
    // The decoder can halve the picture up to three times: 64, 32, 16 or 8 wide. A width of 8 is
    // met by 8, but 9 needs 16 and 33 needs all 64. A wish beyond the picture leaves it whole, as
    // nothing is enlarged, and with sizeWanted at 0 the wanted size is ignored.
    for (const Case& c : {Case{0, 8, 6, 64}, Case{1, 8, 6, 8}, Case{1, 9, 6, 16}, Case{1, 16, 12, 16},
                          Case{1, 32, 1, 32}, Case{1, 33, 1, 64}, Case{1, 100, 100, 64}}) {
        Read read = ReadJpeg(bytes, c.sizeWanted, c.width, c.height);
        ASSERT_EQ(read.status, FilterSuccess);
        EXPECT_EQ(read.dib->Header().biWidth, c.decodedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(read.dib->Header().biHeight, c.decodedWidth * 3 / 4);
    }
    // The bands of a PICT stay whole.
    Read pict = ReadJpeg(PictWithBands(48, {bytes, bytes}), 1, 8, 6);
    ASSERT_EQ(pict.status, FilterSuccess);
    EXPECT_EQ(pict.dib->Header().biWidth, 64);
}

TEST(JpegReader, DamagedFilesAreRefusedAndClosed) {
    const std::vector<uint8_t> valid = JpegBytes(JpegOfColour(16, 16, {1, 2, 3}));
    // The list goes from files in which no start is found, through headers that break off, to
    // headers that read well but declare an impossible or unbacked picture.
    const FileCase cases[] = {
        {"empty", {}, FilterJpegError},
        {"no start of image", std::vector<uint8_t>(300, 0xD8), FilterJpegError},
        {"only the start", {0xFF, 0xD8, 0xFF}, FilterJpegError},
        {"header cut short", Cut(valid, 40), FilterJpegError},
        {"a frame of no columns", WithFrameSize(valid, 0, 16), FilterJpegError},
        {"a picture its data cannot fill", WithFrameSize(valid, 60000, 60000), FilterJpegError},
        {"a PICT with only its prefix", PictWithBands(20, {}), FilterJpegError},
    };
    for (const FileCase& c : cases) {
        TempFile file(c.bytes, ".jpg");
        FilterRequest request(file.Path());
        // Clears the record, so that the largest request below belongs to this file alone.
        VRSFilterMemory::ForgetRequests();
        EXPECT_EQ(ReadJpegFile(&request.context), c.expected) << c.name;
        EXPECT_EQ(request.context.resultList, nullptr) << c.name;
        // 60000 x 60000 pixels of three bytes would take over 10 GB. Staying under 1 MB shows that
        // the refusal came before the picture was asked for.
        EXPECT_LT(VRSFilterMemory::LargestRequest(), 1 << 20) << c.name;
        // Closed again: the file can be removed.
        EXPECT_EQ(std::remove(file.Path().c_str()), 0) << c.name;
    }
}

TEST(JpegReader, AFewBytesDeclaringAHugePictureTakeNoMemoryForIt) {
    // The library buffers a whole progressive picture's coefficients: sized
    // by the header, 240 MB for these 9000 x 9000 pixels.
    JpegPicture progressive = JpegOfColour(16, 16, {1, 2, 3});
    progressive.progressive = true;
    // Arithmetic coding is held to the memory limit alone, which the
    // coefficients of 12000 x 12000 pixels pass.
    JpegPicture arithmetic = progressive;
    arithmetic.arithmetic = true;
    const FileCase cases[] = {
        {"baseline", WithFrameSize(JpegBytes(JpegOfColour(16, 16, {1, 2, 3})), 9000, 9000), FilterJpegError},
        {"progressive", WithFrameSize(JpegBytes(progressive), 9000, 9000), FilterJpegError},
        {"arithmetic progressive", WithFrameSize(JpegBytes(arithmetic), 12000, 12000), FilterJpegError},
    };
    for (const FileCase& c : cases) {
        TempFile file(c.bytes, ".jpg");
        FilterRequest request(file.Path());
        // Watches allocations in general, because the JPEG library's buffers are what matters here
        // and VRSFilterMemory does not record them. It starts after the file and the request are
        // made, so theirs are not counted.
        AllocationWatch watch;
        EXPECT_EQ(ReadJpegFile(&request.context), c.expected) << c.name;
        EXPECT_LT(watch.Largest(), size_t(1) << 20) << c.name << " of " << c.bytes.size() << " bytes";
    }
}

TEST(JpegReader, EveryAllocationOfTheLibraryRefusedInTurnEndsTheRead) {
    const std::vector<uint8_t> bytes = PictWithBands(16, {JpegBytes(JpegOfColour(16, 8, {1, 2, 3})),
                                                          JpegBytes(JpegOfColour(16, 8, {4, 5, 6}))});
    TempFile file(bytes, ".jpg");
    // Refuses the first allocation, then the second, and so on, with a fresh request each time.
    // The first read that succeeds is taken as one that never reached its refusal, so every
    // allocation before it has been tried.
    for (size_t granted = 0;; ++granted) {
        FilterRequest request(file.Path());
        // The progress callback's own notes take no allocation.
        request.reports.reserve(100);
        VRSImageFilterError status = FilterSuccess;
        {
            // The inner scope ends the watch before the checks, so that the test framework's own
            // allocations are neither counted nor refused.
            AllocationWatch watch;
            watch.RefuseOneAfter(granted);
            status = ReadJpegFile(&request.context);
        }
        if (status == FilterSuccess)
            break;
        EXPECT_EQ(status, FilterJpegError) << "refused after " << granted;
        EXPECT_EQ(request.context.resultList, nullptr) << granted;
        // Stops a loop that would not end if some refusal made every read fail.
        ASSERT_LT(granted, 500u);
    }
}

TEST(JpegReader, APictureOverTheMemoryLimitIsOutOfMemory) {
    // Arithmetic coding can code so large a picture in so few bytes that
    // only the limit holds it.
    JpegPicture picture = JpegOfColour(16, 16, {1, 2, 3});
    picture.arithmetic = true;
    VRSFilterMemory::ForgetRequests();
    // The coding is arithmetic but not progressive, so the read gets as far as asking for the
    // picture itself, unlike the baseline and progressive files above, which are refused earlier.
    Read read = ReadJpeg(WithFrameSize(JpegBytes(picture), 60000, 60000));
    EXPECT_EQ(read.status, FilterNoMemory);
    // The 40-byte header and 60000 rows of 180000 bytes come to 10800000040, far beyond 32 bits.
    // Seeing the exact number shows that the size was not cut off on its way to the request.
    EXPECT_EQ(VRSFilterMemory::LargestRequest(), 40 + int64_t(60000) * 180000);
}

TEST(JpegReader, ProgressIsToldEveryFiftiethOfTheRows) {
    TempFile file(JpegBytes(JpegOfColour(8, 100, {1, 2, 3})), ".jpg");
    FilterRequest request(file.Path());
    ASSERT_EQ(ReadJpegFile(&request.context), FilterSuccess);
    // One report at the start, one for every 2 of the 100 rows, and one at the end: 1 + 50 + 1 =
    // 52. Report n in the middle carries 2n percent, so 100 is told twice.
    ASSERT_EQ(request.reports.size(), 52u);
    EXPECT_EQ(request.reports[0], 0);
    EXPECT_EQ(request.reports[1], 2);
    EXPECT_EQ(request.reports[25], 50);
    EXPECT_EQ(request.reports[50], 100);
    EXPECT_EQ(request.reports[51], 100);
}

TEST(JpegReader, ACancelledReadLeavesNoListAndClosesTheFile) {
    // Counts reports from 0, so these are the first, two on the way and the last of the 52.
    // Cancelling at the last one still gives up the picture, although its rows are all decoded.
    for (int cancelAt : {0, 1, 20, 51}) {
        TempFile file(JpegBytes(JpegOfColour(8, 100, {1, 2, 3})), ".jpg");
        FilterRequest request(file.Path());
        request.cancelAt = cancelAt;
        EXPECT_EQ(ReadJpegFile(&request.context), FilterCancelled) << cancelAt;
        EXPECT_EQ(request.context.resultList, nullptr);
        EXPECT_EQ(std::remove(file.Path().c_str()), 0) << cancelAt;
    }
}

TEST(JpegReader, InformationOnlyDescribesTheFile) {
    JpegPicture picture = JpegOfColour(40, 24, {77});
    picture.progressive = true;
    const std::vector<uint8_t> bytes = JpegBytes(picture);
    TempFile file(bytes, ".jpg");
    // The second argument asks for the information without a picture, so success comes with an
    // empty result list.
    FilterRequest request(file.Path(), false);
    ASSERT_EQ(ReadJpegFile(&request.context), FilterSuccess);
    const VRSImageFilterInformation& information = request.context.information;
    EXPECT_EQ(request.context.resultList, nullptr);
    // The leading 1 says progressive; the last number is 40 * 24 = 960, one byte for each grey
    // pixel.
    ExpectInformation(information, {1, 0, 40, 24, 8, 1, 256, 40 * 24});
    EXPECT_EQ(information.grey, 1);
    EXPECT_EQ(information.formatFlag, 0);
    EXPECT_EQ(information.fileSize, int32_t(bytes.size()));
}

TEST(JpegReader, TheColoursOfFourComponentsAreHeldAtTheLargestCount) {
    TempFile file(JpegBytes(JpegOfColour(8, 8, {1, 2, 3, 4})), ".jpg");
    FilterRequest request(file.Path(), false);
    ASSERT_EQ(ReadJpegFile(&request.context), FilterSuccess);
    EXPECT_EQ(request.context.information.planes[0], 4);
    // Four components of 8 bits make 2 to the power 32 colours, which a signed 32-bit field cannot
    // hold, so the count stops at the largest value.
    EXPECT_EQ(request.context.information.colours, INT32_MAX);
}

TEST(JpegReader, TheEntryHandsOutThePicture) {
    // Goes through the import entry and not through ReadJpegFile, to show that the two are
    // connected.
    ExpectEntryHandsOut(ImportJpegImage, JpegBytes(JpegOfColour(8, 8, {1, 2, 3})), ".jpg", 8);
}

TEST(JpegReader, FindingTheStartLeavesTheFileOnIt) {
    // The FF D8 at 0 is followed by 00, and the FF at 3 by another FF, so the first real start is
    // at 4. The FF D8 at the end has no third byte and does not count.
    const std::vector<uint8_t> bytes = {0xFF, 0xD8, 0x00, 0xFF, 0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xD8};
    TempFile file(bytes, ".jpg");
    std::FILE* stream = std::fopen(file.Path().c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(FindJpegStart(stream), 4);
    // Reading two bytes proves that the search went back to the start it found, and leaves the
    // file at 6 so that the next search cannot find the same one again.
    EXPECT_EQ(std::fgetc(stream), 0xFF);
    EXPECT_EQ(std::fgetc(stream), 0xD8);
    EXPECT_EQ(FindJpegStart(stream), -1);
    int32_t width = 0, height = 0;
    // The probe begins away from both ends of the file, so that it is seen to return to where it
    // was and not simply to the beginning.
    std::fseek(stream, 2, SEEK_SET);
    EXPECT_EQ(ProbePictJpeg(stream, &width, &height), 0);
    EXPECT_EQ(std::ftell(stream), 2);
    std::fclose(stream);
}

TEST(JpegReader, MutatedFilesNeverAskMoreThanTheirSizeWarrant) {
    JpegPicture progressive = TwoColours(32, 32, {10, 20, 30}, {200, 100, 0});
    progressive.progressive = true;
    const std::vector<std::vector<uint8_t>> valid = {
        JpegBytes(TwoColours(24, 16, {10, 20, 30}, {200, 100, 0})),
        JpegBytes(progressive),
        JpegBytes(JpegOfColour(16, 8, {60})),
        PictWithBands(24, {JpegBytes(JpegOfColour(8, 8, {1, 2, 3})), JpegBytes(JpegOfColour(8, 8, {4, 5, 6}))}),
    };
    const std::vector<uint8_t> favourites = {0, 1, 0x10, 0x7F, 0x80, 0xC0, 0xC2, 0xC4, 0xD8, 0xD9, 0xDA, 0xDB, 0xFF};
    // The fixed seed repeats the same damage on every run, so the round told on failure identifies
    // the bytes.
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        const std::vector<uint8_t>& source = valid[round % valid.size()];
        const std::vector<uint8_t> bytes = Mutated(source, random, favourites, source.size() > 701 ? 0 : 200);
        VRSFilterMemory::ForgetRequests();
        // The result is left aside, because damage may leave a file readable or not; the test is
        // about the memory asked for and about coming back at all.
        ReadJpeg(bytes);
        // A row buffer, or a picture of at most 1536 DIB bytes for each byte.
        EXPECT_LE(VRSFilterMemory::LargestRequest(), 1064 + 196608 + 1536 * int64_t(bytes.size())) << round;
    }
}
