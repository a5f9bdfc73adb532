/*
 * Runs the importer over entry functions of three shapes, then the installed filters and the image
 * loader over real files. The fake entries note the blocks they allocate in picture and extra, so
 * a test can tell which handle came out of the importer and whether the other was freed. The later
 * tests tie the formats to the lifetime of one VRSImageFilters object: they answer inside its
 * scope and are gone after it.
 */
#include <gtest/gtest.h>

#include "imagefilters/VRSImageFilterImporter.h"
#include "imagefilters/VRSImageFilters.h"
#include "tests/support/CgmWriter.h"
#include "tests/support/GlobalDib.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/TempFile.h"
#include "tests/support/TgaWriter.h"
#include "vrsfile/KTImageLoader.h"

namespace {

// The handles the entries below handed out.
HGLOBAL picture = nullptr;
HGLOBAL extra = nullptr;

VRSImageFilterError PlainEntry(KTImageImporter::Progress, int32_t, const char*, HGLOBAL* dib) {
    *dib = picture = GlobalDib(2, 2, 24);
    return FilterSuccess;
}

VRSImageFilterError MaskEntry(KTImageImporter::Progress, int32_t, const char*, HGLOBAL* dib, HGLOBAL* mask) {
    *dib = picture = GlobalDib(2, 2, 24);
    *mask = extra = GlobalDib(2, 2, 8);
    return FilterSuccess;
}

VRSImageFilterError PngEntry(KTImageImporter::Progress, int32_t, const char*, HGLOBAL* dib, HGLOBAL* second,
                             int16_t* transparentIndex) {
    *dib = picture = GlobalDib(2, 2, 24);
    *second = extra = GlobalDib(2, 2, 8);
    *transparentIndex = 3;
    return FilterSuccess;
}

// Leaves both handles unwritten, so the null that PassesAFailureOn expects has to come from the
// importer.
VRSImageFilterError FailingMaskEntry(KTImageImporter::Progress, int32_t, const char*, HGLOBAL*, HGLOBAL*) {
    return FilterBadTarga;
}

// A freed block is a handle the platform no longer knows.
bool Freed(HGLOBAL block) { return GlobalSize(block) == 0; }

int32_t NoProgress(void*) { return 0; }

} // namespace

TEST(FilterImporter, HandsOutThePictureAndFreesTheSecondHandle) {
    VRSImageFilterImporter plain(PlainEntry);
    VRSImageFilterImporter targa(MaskEntry);
    VRSImageFilterImporter png(PngEntry);
    for (VRSImageFilterImporter* importer : {&plain, &targa, &png}) {
        // PlainEntry does not set extra; null here keeps a handle left by another entry out of the
        // check below.
        extra = nullptr;
        HGLOBAL dib = nullptr;
        ASSERT_EQ(importer->Import(NoProgress, 0, "a", dib), 0);
        EXPECT_EQ(dib, picture);
        EXPECT_FALSE(Freed(dib));
        if (extra) {
            EXPECT_TRUE(Freed(extra));
        }
        // The importer gives the picture away, so freeing it falls to the test.
        GlobalFree(dib);
    }
}

TEST(FilterImporter, PassesAFailureOn) {
    VRSImageFilterImporter targa(FailingMaskEntry);
    // Starts as a bogus non-null handle, so null afterwards proves that Import wrote it.
    HGLOBAL dib = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(targa.Import(NoProgress, 0, "a", dib), FilterBadTarga);
    EXPECT_EQ(dib, nullptr);
}

TEST(ImageFilters, InstallsEveryFilterFormatWhileAlive) {
    constexpr KTImageImporter::Format formats[] = {KTImageImporter::Pcx, KTImageImporter::Targa,
                                                   KTImageImporter::Jpeg, KTImageImporter::Cgm,
                                                   KTImageImporter::Png};
    {
        VRSImageFilters filters;
        for (KTImageImporter::Format format : formats) {
            HGLOBAL dib = nullptr;
            // The path must name no file: FilterCannotOpen then shows that the call reached a
            // reader, while a format without one answers NotSupported.
            EXPECT_EQ(KTImageImporter::ImportWith(format, NoProgress, 0, "C:\\a", dib), FilterCannotOpen) << format;
            EXPECT_EQ(dib, nullptr);
        }
    }
    for (KTImageImporter::Format format : formats) {
        HGLOBAL dib = nullptr;
        EXPECT_EQ(KTImageImporter::ImportWith(format, NoProgress, 0, "C:\\a", dib), KTImageImporter::NotSupported)
            << format;
    }
}

TEST(ImageFilters, TheLoaderReadsTheInstalledFormats) {
    TempFile pcx(PcxFile(PcxOf(2, 2, 1, 1), {{0x40}, {0x80}}), ".pcx");
    TgaFields fields = TgaOf(2, 2, 32, 2);
    TempFile tga(TgaFile(fields, std::vector<uint8_t>(16, 1)), ".tga");
    TempFile jpg(JpegBytes(JpegOfColour(3, 2, {9, 9, 9})), ".jpg");
    TempFile cgm(CgmWriter().Begin().Element(2, 6, CgmInts({0, 0, 300, 600})).End().Bytes(), ".cgm");
    struct Case {
        const TempFile& file;
        uint32_t size;
    };
    KTImageLoader loader;
    // Each size is the header, the colour table and rows padded to 4 bytes. The PCX has 40 + 2
    // colours of 4 + 2 rows of 4; a JPEG row of 3 * 3 = 9 bytes takes 12, twice; a CGM row of 900
    // needs no padding.
    for (const Case& c : {Case{pcx, 40 + 8 + 8}, Case{tga, 40 + 16}, Case{jpg, 40 + 24},
                         Case{cgm, 40 + 300 * 3 * 600}}) {
        {
            VRSImageFilters filters;
            ASSERT_TRUE(loader.Load(c.file.Path().c_str())) << c.file.Path();
            EXPECT_EQ(loader.GetDibSize(), c.size);
        }
        // The same loader fails on the same file once filters is destroyed, so an earlier success
        // leaves no format behind in it.
        EXPECT_FALSE(loader.Load(c.file.Path().c_str()));
    }
}
