/*
 * Runs the reader on CGM files built in memory, mostly through ReadCgm, which writes the bytes to
 * a temporary file, makes a request and keeps the status, the first picture and the progress
 * reports. Picture wraps elements in a file with a fixed extent, so that the tests can work out by
 * hand which pixel a coordinate reaches. The early tests check pixels, sizes and statuses of small
 * files. The later ones feed the reader cut, oversized and randomly changed files, and check that
 * it ends with a permitted status and that its memory requests stay bounded.
 */
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "imagefilters/VRSCgmReader.h"
#include "imagefilters/VRSFilterMemory.h"
#include "tests/imagefilters/FilterRequest.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/CgmWriter.h"
#include "tests/support/LockedDib.h"
#include "tests/support/TempFile.h"

// Whole CGM files read into pictures on the test display (24 bits): the
// picture's size from the VDC extent, what is drawn where, the statuses, the
// progress and damaged files.
namespace {

constexpr uint32_t White = 0xFFFFFF;

struct Read {
    VRSImageFilterError status;
    std::unique_ptr<LockedDib> dib;
    std::vector<int32_t> reports;
};

// Reads the bytes as a file. cancelAt is the index of the progress report that is answered with a
// cancel, and the default of -1 matches none. The picture is taken after a failure too, so dib is
// never a null pointer: a test asks dib->Valid() to learn whether there is a picture.
Read ReadCgm(const std::vector<uint8_t>& bytes, int cancelAt = -1) {
    TempFile file(bytes, ".cgm");
    FilterRequest request(file.Path());
    request.cancelAt = cancelAt;
    Read read{ReadCgmFile(&request.context), nullptr, {}};
    EXPECT_TRUE(read.status == FilterSuccess || request.context.resultList == nullptr) << "no list after a failure";
    read.dib = std::make_unique<LockedDib>(request.TakeFirst().picture);
    read.reports = request.reports;
    return read;
}

// A picture of the extent (0, 0)-(1000, 500) holding the elements: 600 x 300
// pixels, 0.6 a unit.
std::vector<uint8_t> Picture(const CgmWriter& elements) {
    CgmWriter cgm;
    cgm.Begin().Element(2, 6, CgmInts({0, 0, 1000, 500})).Raw(elements.Bytes()).End();
    return cgm.Bytes();
}

} // namespace

// The longer side of the extent becomes 600 pixels and the other follows in proportion: 65534 by
// 32768 units gives 600 by 300. That width does not fit 16 bits, though each corner does. Without
// an extent, or with one of no width, the picture is 100 by 100.
TEST(CgmReader, ThePictureSizeFollowsTheVdcExtent) {
    struct Case {
        CgmParameters extent; // none: no VDC EXTENT
        int width, height;
    } cases[] = {
        {{}, 100, 100},
        {CgmInts({-32767, -16384, 32767, 16384}), 600, 300},
        {CgmInts({0, 0, 300, 600}), 300, 600},
        {CgmInts({0, 0, 0, 600}), 100, 100},
    };
    for (const Case& c : cases) {
        CgmWriter cgm;
        cgm.Begin();
        if (!c.extent.empty())
            cgm.Element(2, 6, c.extent);
        const Read read = ReadCgm(cgm.End().Bytes());
        ASSERT_EQ(read.status, FilterSuccess);
        EXPECT_EQ(read.dib->Header().biWidth, c.width);
        EXPECT_EQ(read.dib->Header().biHeight, c.height);
        EXPECT_EQ(read.dib->Pixel(c.width / 2, c.height / 2), White) << "nothing drawn";
    }
}

TEST(CgmReader, DrawsWithTheFilesUpwardY) {
    CgmWriter cgm;
    cgm.Element(5, 23, CgmParameters{255, 0, 0}).Element(4, 11, CgmInts({0, 0, 500, 250}));
    const Read read = ReadCgm(Picture(cgm));
    ASSERT_EQ(read.status, FilterSuccess);
    ASSERT_EQ(read.dib->Header().biWidth, 600);
    ASSERT_EQ(read.dib->Header().biHeight, 300);
    // At 0.6 pixels a unit the rectangle covers 300 by 150 pixels. The file counts y from the
    // bottom and Pixel from the top, so it fills the rows from 150 down. The next two points lie
    // above it and to the right of it.
    EXPECT_EQ(read.dib->Pixel(100, 250), 0xFF0000u) << "the lower left quarter";
    EXPECT_EQ(read.dib->Pixel(100, 50), White);
    EXPECT_EQ(read.dib->Pixel(500, 250), White);
}

TEST(CgmReader, BackgroundColourFillsThePictureAndHollowPolygonsAreOutlinedInTheFillColour) {
    CgmWriter cgm;
    cgm.Element(2, 7, CgmParameters{0, 0, 255});
    cgm.Element(5, 22, CgmInts({4})).Element(5, 23, CgmParameters{0, 255, 0}).Element(5, 28, CgmInts({20}));
    cgm.Element(4, 7, CgmInts({100, 100, 900, 100, 900, 400, 100, 400}));
    const Read read = ReadCgm(Picture(cgm));
    ASSERT_EQ(read.status, FilterSuccess);
    // The polygon from (100, 100) to (900, 400) lies at x 60 to 540 and y 60 to 240 in pixels. So
    // (10, 10) is outside, (300, 150) is well inside and (300, 240) is on the lower edge, as 300 -
    // 100 * 0.6 = 240.
    EXPECT_EQ(read.dib->Pixel(10, 10), 0x0000FFu) << "the background";
    EXPECT_EQ(read.dib->Pixel(300, 150), 0x0000FFu) << "the polygon is hollow";
    EXPECT_EQ(read.dib->Pixel(300, 240), 0x00FF00u) << "its lower edge in the fill colour";
}

// Two statuses are kept apart: FilterBadCgm for a file whose content the reader does not take, and
// FilterBadFile for one that ends before END METAFILE. In the partitions case each part of 8000
// bytes is below the limit by itself; only their sum of 16000 passes it.
TEST(CgmReader, RefusesFilesNotInItsEncoding) {
    const FileCase cases[] = {
        {"first element POLYGON", CgmWriter().Element(4, 7, CgmInts({0, 0, 1, 1, 1, 0})).End().Bytes(), FilterBadCgm},
        {"VDC TYPE real", CgmWriter().Begin().Element(1, 3, CgmInts({1})).End().Bytes(), FilterBadCgm},
        {"INTEGER PRECISION 32", CgmWriter().Begin().Element(1, 4, CgmInts({32})).End().Bytes(), FilterBadCgm},
        {"COLOUR PRECISION 24", CgmWriter().Begin().Element(1, 7, CgmInts({24})).End().Bytes(), FilterBadCgm},
        {"partitions passing 10240 bytes",
         CgmWriter().Begin().Partitioned(4, 1, {CgmParameters(8000), CgmParameters(8000)}).End().Bytes(), FilterBadCgm},
        {"no END METAFILE", CgmWriter().Begin().Element(4, 1, CgmInts({0, 0, 1, 1})).Bytes(), FilterBadFile},
        {"an empty file", {}, FilterBadFile},
    };
    for (const FileCase& c : cases) {
        const Read read = ReadCgm(c.bytes);
        EXPECT_EQ(read.status, c.expected) << c.name;
        EXPECT_FALSE(read.dib->Valid()) << c.name;
        // The empty file is left out: calling back() on an empty list of reports would be
        // undefined, and nothing is asked of its progress here.
        if (!c.bytes.empty()) {
            EXPECT_EQ(read.reports.back(), 100) << c.name << ": the progress ends";
        }
    }
    const std::vector<uint8_t> refused = CgmWriter().Begin().Element(1, 3, CgmInts({1})).End().Bytes();
    EXPECT_EQ(ReadCgm(refused, 3).status, FilterBadCgm) << "a cancel at the last report does not hide the refusal";
}

TEST(CgmReader, ReportsProgressAfterEachElementAndStopsWhenCancelled) {
    CgmWriter cgm;
    cgm.Begin().PadTo(12000).Element(4, 1, CgmInts({0, 0, 1, 1})).PadTo(20000).End();
    const Read read = ReadCgm(cgm.Bytes());
    ASSERT_EQ(read.status, FilterSuccess);
    // The cancels below use the report indexes 0, 1, 3 and the last. Five reports are the fewest
    // for which these are four different ones.
    ASSERT_GE(read.reports.size(), 5u);
    EXPECT_EQ(read.reports.front(), 0);
    EXPECT_EQ(read.reports.back(), 100);
    for (size_t i = 1; i < read.reports.size(); ++i)
        EXPECT_LE(read.reports[i - 1], read.reports[i]);
    // The file has 20002 bytes: 20000 after the padding and two of END METAFILE. The integer
    // division gives 99, so 100 is left for the end.
    EXPECT_EQ(read.reports[read.reports.size() - 2], int32_t(int64_t(19998) * 100 / 20002))
        << "the last element's share before END METAFILE";
    // Cancelling at the very last report still costs the caller the finished picture. This differs
    // from a refused file, where the refusal outranks the cancel.
    for (int cancelAt : {0, 1, 3, int(read.reports.size()) - 1}) {
        const Read cancelled = ReadCgm(cgm.Bytes(), cancelAt);
        EXPECT_EQ(cancelled.status, FilterCancelled) << cancelAt;
        EXPECT_FALSE(cancelled.dib->Valid());
    }
}

TEST(CgmReader, RefusesABadContextAndAnEmptyPathAndDescribesOnlyWhenAsked) {
    FilterRequest bad("x.cgm");
    bad.context.size = VRSImageFilterContext::RecordSize - 1;
    EXPECT_EQ(ReadCgmFile(&bad.context), FilterBadArgument);
    EXPECT_EQ(ReadCgmFile(nullptr), FilterBadArgument);
    FilterRequest empty("");
    EXPECT_EQ(ReadCgmFile(&empty.context), FilterBadArgument);
    // The report of 0 goes out before the path is looked at, so even this refusal leaves one
    // entry.
    EXPECT_EQ(empty.reports, std::vector<int32_t>{0});
    FilterRequest missing("C:\\no such folder\\x.cgm");
    EXPECT_EQ(ReadCgmFile(&missing.context), FilterCannotOpen);

    const std::vector<uint8_t> bytes = CgmWriter().Begin().End().Bytes();
    TempFile file(bytes, ".cgm");
    FilterRequest describe(file.Path(), false);
    // A leftover value, which must be gone afterwards: the reader clears the information and does
    // not merely skip the fields it has nothing for. The file size is the one field checked here
    // that it fills in.
    describe.context.information.width = 7;
    ASSERT_EQ(ReadCgmFile(&describe.context), FilterSuccess);
    EXPECT_EQ(describe.context.resultList, nullptr);
    EXPECT_EQ(describe.context.information.width, 0);
    EXPECT_EQ(describe.context.information.kind, 0);
    EXPECT_EQ(describe.context.information.fileSize, int32_t(bytes.size()));
    EXPECT_EQ(describe.reports, (std::vector<int32_t>{0, 100}));
}

TEST(CgmReader, TheEntryHandsOutThePicture) {
    // An extent of 300 by 600 keeps its numbers as pixels, which gives the 300 passed last.
    ExpectEntryHandsOut(ImportCgmImage, CgmWriter().Begin().Element(2, 6, CgmInts({0, 0, 300, 600})).End().Bytes(), ".cgm",
                        300);
}

TEST(CgmReader, DamagedFilesGiveAStatusOrAPicture) {
    const std::vector<uint8_t> valid = Picture(CgmWriter().Element(4, 1, CgmInts({0, 0, 10, 10})));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut inside the command word", Cut(valid, 15)},
        {"cut inside a partition word", Cut(CgmWriter().Begin().Word(0x803F).Bytes(), 15)},
        {"a partition longer than the file", CgmWriter().Begin().Word(0x803F).Word(0x7FFF).Bytes()},
        {"a partition of 32767 bytes", CgmWriter().Begin().Partitioned(4, 1, {CgmParameters(32767)}).End().Bytes()},
        {"endless partitions", CgmWriter().Begin().Partitioned(4, 1, std::vector<CgmParameters>(3000, CgmInts({1}))).End().Bytes()},
        {"a font list of long names",
         CgmWriter().Begin().Partitioned(1, 13, std::vector<CgmParameters>(40, CgmString(std::string(255, 'x')))).End().Bytes()},
        {"a huge rotated ellipse", Picture(CgmWriter().Element(4, 17, CgmInts({0, 0, 32767, 32767, -32767, 32767})))},
        {"a colour table past its maximum",
         Picture(CgmWriter().Element(5, 34, CgmParameters{250} + CgmParameters(30 * 3, 9)))},
    };
    // Which status a case gets is left open, because damage may still leave something that can be
    // drawn. What counts is that the reader returns, with one of these three. In the colour table
    // case 30 entries start at index 250 and would run to 279, more than a byte can number.
    for (const Case& c : cases) {
        const Read read = ReadCgm(c.bytes);
        EXPECT_TRUE(read.status == FilterSuccess || read.status == FilterBadFile || read.status == FilterBadCgm)
            << c.name << ": " << read.status;
    }
}

TEST(CgmReader, TextIsUprightAlongItsBaseAndReadsUpwardsWhenTurned) {
    // Ink of a string from the middle of the picture (300, 150), 40 pixels
    // high: to the right of it, upright; above it, turned to the base (0, 1).
    const auto ink = [](const LockedDib& dib, int left, int top, int right, int bottom) {
        // Counts the pixels that are not white. The right and bottom bounds are not included.
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += dib.Pixel(x, y) != White;
        return count;
    };
    for (const bool turned : {false, true}) {
        CgmWriter cgm;
        // The up vector, then the base vector.
        const CgmParameters orientation = turned ? CgmInts({-1, 0, 0, 1}) : CgmInts({0, 1, 1, 0});
        cgm.Element(5, 15, CgmInts({50})).Element(5, 16, orientation);
        cgm.Element(4, 4, CgmInts({500, 250, 1}) + CgmString("HHHH"));
        const Read read = ReadCgm(Picture(cgm));
        ASSERT_EQ(read.status, FilterSuccess);
        // The three areas keep 2 to 5 pixels away from the start point, so that a stroke touching
        // the base line or its start is not counted on the wrong side. Either orientation must
        // leave the area below empty.
        const int right = ink(*read.dib, 305, 100, 600, 150);
        const int above = ink(*read.dib, 240, 0, 298, 145);
        const int below = ink(*read.dib, 240, 155, 600, 300);
        EXPECT_EQ(right > 0, !turned) << right;
        EXPECT_EQ(above > 0, turned) << above;
        EXPECT_EQ(below, 0) << (turned ? "turned" : "upright");
    }
}

// Files of a few bytes whose elements reach millions of pixels past a
// picture of one unit each way: the platform's drawing would spend minutes
// on them, or fault, were they not held to the picture.
TEST(CgmReader, ElementsFarPastATinyPictureAreDrawnQuickly) {
    // One unit becomes 600 pixels here, so a coordinate or a width of 32767 stands for some 19.7
    // million pixels.
    const auto tiny = [](const CgmWriter& elements) {
        CgmWriter cgm;
        cgm.Begin().Element(2, 6, CgmInts({0, 0, 1, 1})).Raw(elements.Bytes()).End();
        return cgm.Bytes();
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"an edge of 32767 round a rotated ellipse",
         tiny(CgmWriter().Element(5, 28, CgmInts({32767})).Element(5, 30, CgmInts({1}))
                  .Element(4, 17, CgmInts({0, 0, 32767, 32767, -32767, 32767})))},
        {"a line of 32767 along a thin elliptical arc",
         tiny(CgmWriter().Element(5, 3, CgmInts({32767}))
                  .Element(4, 18, CgmInts({0, 0, 30000, 30000, -1, 1, 1, 0, 0, 1})))},
        {"a line of 32767 along a circular arc",
         tiny(CgmWriter().Element(5, 3, CgmInts({32767})).Element(4, 15, CgmInts({0, 0, 1, 0, 0, 1, 30000})))},
        {"a pie of a huge box", tiny(CgmWriter().Element(4, 16, CgmInts({0, 0, 1, 0, 0, 1, 32767, 0})))},
        {"a three-point chord of a huge box",
         tiny(CgmWriter().Element(4, 14, CgmInts({32767, 0, 0, 32767, -32767, 0, 1})))},
        {"an axis-aligned elliptical pie of a huge box",
         tiny(CgmWriter().Element(4, 19, CgmInts({0, 0, 32767, 0, 0, -32767, 1, 0, 0, 1, 0})))},
        {"a huge polygon", tiny(CgmWriter().Element(4, 7, CgmInts({-32768, -32768, 32767, -32768, 0, 32767})))},
        {"huge markers", tiny(CgmWriter().Element(5, 7, CgmInts({32767})).Element(4, 3, CgmInts({0, 0, 1, 1})))},
        {"huge text",
         tiny(CgmWriter().Element(5, 15, CgmInts({32767})).Element(4, 4, CgmInts({0, 0, 1}) + CgmString("W")))},
    };
    // No time is measured: an element drawn at its full reach would show as a run that takes
    // minutes. The width proves that the extent of one unit was used and not the default size.
    for (const auto& c : cases) {
        const Read read = ReadCgm(c.bytes);
        ASSERT_EQ(read.status, FilterSuccess) << c.name;
        EXPECT_EQ(read.dib->Header().biWidth, 600) << c.name;
    }
}

// Changes a valid file at random and bounds the largest single memory request of each read. A
// damaged length or count in the file must not turn into a request of its own size.
TEST(CgmReader, MutatedFilesNeverAskMoreThanThePictureWarrants) {
    CgmWriter elements;
    elements.Element(1, 13, CgmString("Times-Bold") + CgmString("Helvetica"));
    elements.Element(5, 10, CgmInts({2})).Element(5, 13, CgmInts({0, 0x4000}));
    elements.Element(4, 4, CgmInts({10, 10, 0}) + CgmString("text")).Element(4, 6, CgmInts({1}) + CgmString("!"));
    elements.Element(4, 17, CgmInts({500, 250, 600, 300, 450, 300}));
    elements.Element(4, 19, CgmInts({500, 250, 600, 300, 450, 300, 1, 0, 0, 1, 1}));
    // The order matters: (2, 2) switches from direct colours to indexes, so the single byte of the
    // fill colour after it names entry 1, which the colour table element has just set. The tests
    // above give three bytes for the same element.
    elements.Element(2, 2, CgmInts({0})).Element(5, 34, CgmParameters{1, 9, 9, 9}).Element(5, 23, CgmParameters{1});
    elements.Element(4, 8, CgmInts({0, 0, 1, 100, 0, 1, 100, 100, 1, 0, 100, 1}));
    elements.Element(4, 3, CgmInts({5, 5, 50, 50})).Element(4, 15, CgmInts({300, 300, 1, 0, 0, 1, 50}));
    const std::vector<uint8_t> valid = Picture(elements);
    const std::vector<uint8_t> favourites = {0, 1, 2, 3, 8, 16, 31, 0x7F, 0x80, 0xFF};
    // The fixed seed repeats the same sequence of changes on each run, so the round number in a
    // failure message is enough to find the file again.
    std::mt19937 random(44);
    for (int round = 0; round < 300; ++round) {
        const std::vector<uint8_t> bytes = Mutated(valid, random, favourites, 64);
        // Forgets the requests of earlier rounds, so that the largest one below belongs to this
        // read.
        VRSFilterMemory::ForgetRequests();
        const Read read = ReadCgm(bytes);
        // The largest picture: 600 x 600 pixels of 24 bits.
        EXPECT_LE(VRSFilterMemory::LargestRequest(), 40 + 600 * 600 * 3) << round;
        if (read.status == FilterSuccess) {
            EXPECT_LE(read.dib->Header().biWidth, 600) << round;
        }
    }
}
