/*
 * Checks the rasteriser, the bitmap conversion and the palette callback by what they hand back. A
 * lambda records drawing calls on a metafile DC; the finished metafile is then either rasterised
 * and read back as a packed DIB through LockedDib, or enumerated so that the callback fills a
 * VRSPaletteCapture. The helpers that use up a metafile also delete it, so tests can pass one
 * straight in. One test shares the allocation switches of VRSFilterMemory with the code under test
 * and has to reset them.
 */
#include <gtest/gtest.h>

#include "graphics/VRSScreenDC.h"
#include "imagefilters/VRSFilterMemory.h"
#include "imagefilters/VRSMetafileRaster.h"
#include "tests/support/LockedDib.h"
#include "tests/support/MetafileRecorder.h"

// The metafile rasteriser on the test display (24 bits): pictures of the
// raster size, white where nothing is drawn, in the metafile's own mapping;
// the bitmap's conversion to a DIB; and the palette capture, which the
// display never reaches, by enumerating through the callback directly.
namespace {

constexpr uint32_t White = 0xFFFFFF;

// Pixels as LockedDib gives 24-bit ones.
constexpr uint32_t Rgb(int red, int green, int blue) {
    // Red goes into the high byte, the reverse of a COLORREF: Rgb(255, 0, 0) is 0xFF0000 while the
    // RGB macro gives 0x0000FF. Drawing takes the macro, expected pixels take this.
    return uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
}

HMETAFILE Metafile(const Recording& record) {
    // A null name keeps the metafile in memory. CloseMetaFile ends the recording and destroys the
    // DC, and the handle it returns must be released with DeleteMetaFile.
    HDC dc = CreateMetaFileA(nullptr);
    record(dc);
    return CloseMetaFile(dc);
}

struct Raster {
    VRSImageFilterError status;
    std::unique_ptr<LockedDib> dib;
};

Raster Rasterize(HMETAFILE metafile, RECT window, int width, int height) {
    // Deliberately not null: the call has to overwrite it, since LockedDib is built on whatever
    // stands here afterwards.
    HGLOBAL picture = reinterpret_cast<HGLOBAL>(1);
    const VRSImageFilterError status = RasterizeMetafile(metafile, window, width, height, &picture);
    DeleteMetaFile(metafile);
    return {status, std::make_unique<LockedDib>(picture)};
}

} // namespace

TEST(MetafileRaster, ARasterOfNoSizeIs100By100AndAnEmptyMetafileAllWhite) {
    // A zero or negative side counts as no size.
    const int sizes[][2] = {{0, 0}, {-5, 0}, {0, 100}};
    for (const auto& size : sizes) {
        const Raster raster = Rasterize(Metafile([](HDC) {}), {}, size[0], size[1]);
        ASSERT_EQ(raster.status, FilterSuccess);
        const BITMAPINFOHEADER& header = raster.dib->Header();
        EXPECT_EQ(header.biWidth, 100);
        EXPECT_EQ(header.biHeight, 100);
        EXPECT_EQ(header.biBitCount, 24) << "the test display's depth";
        EXPECT_EQ(header.biClrUsed, 0u);
        // 100 pixels of 3 bytes make 300, already a multiple of 4, so the rows have no padding.
        EXPECT_EQ(header.biSizeImage, 300u * 100);
        for (int y : {0, 50, 99})
            for (int x : {0, 50, 99})
                EXPECT_EQ(raster.dib->Pixel(x, y), White) << x << ", " << y;
    }
}

TEST(MetafileRaster, TheWindowRectangleIsMappedOntoTheRaster) {
    // The left half of the window (0, 0)-(20, 10) in red, onto 40 x 30 pixels.
    const Raster raster = Rasterize(Metafile([](HDC dc) { FramedRectangle(dc, RGB(255, 0, 0), RGB(255, 0, 0), {0, 0, 10, 10}); }),
                                    {0, 0, 20, 10}, 40, 30);
    ASSERT_EQ(raster.status, FilterSuccess);
    EXPECT_EQ(raster.dib->Header().biWidth, 40);
    EXPECT_EQ(raster.dib->Header().biHeight, 30);
    // The scale is 2 pixels a unit across and 3 down, so the 10 x 10 square covers x 0 to 20 and
    // all 30 rows: (5, 15) and (15, 28) lie inside, (30, 15) outside.
    EXPECT_EQ(raster.dib->Pixel(5, 15), Rgb(255, 0, 0));
    EXPECT_EQ(raster.dib->Pixel(15, 28), Rgb(255, 0, 0));
    EXPECT_EQ(raster.dib->Pixel(30, 15), White);
}

TEST(MetafileRaster, TheWholeRasterIsWhiteWhateverTheWindow) {
    // Windows larger than the raster, and away from the origin.
    for (const RECT& window : {RECT{0, 0, 400, 300}, RECT{1000, 1000, 1020, 1010}, RECT{-500, -500, -400, -450}}) {
        // Nothing is drawn, so only the background shows. Were it filled with 40 x 30 in window
        // units, the 400 x 300 window would leave just 4 x 3 pixels white.
        const Raster raster = Rasterize(Metafile([](HDC) {}), window, 40, 30);
        ASSERT_EQ(raster.status, FilterSuccess);
        for (const POINT& at : {POINT{0, 0}, POINT{39, 0}, POINT{20, 15}, POINT{0, 29}, POINT{39, 29}})
            EXPECT_EQ(raster.dib->Pixel(at.x, at.y), White) << window.left << ": " << at.x << ", " << at.y;
    }
}

TEST(MetafileRaster, AnEmptyWindowIsTheRasterAndTheMetafilesOwnMappingOverridesIt) {
    const Raster plain = Rasterize(Metafile([](HDC dc) { FramedRectangle(dc, 0, 0, {0, 0, 10, 10}); }), {}, 40, 30);
    ASSERT_EQ(plain.status, FilterSuccess);
    EXPECT_EQ(plain.dib->Pixel(5, 5), 0u);
    EXPECT_EQ(plain.dib->Pixel(15, 5), White) << "one unit a pixel";
    const Raster own = Rasterize(Metafile([](HDC dc) {
                                     // No viewport extent is recorded, so the mapping depends on
                                     // the one set before playback. 20 units over 40 x 30 pixels
                                     // give 2 across and 1.5 down, which puts the square on x 0 to
                                     // 20, y 0 to 15.
                                     SetMapMode(dc, MM_ANISOTROPIC);
                                     SetWindowOrgEx(dc, 100, 100, nullptr);
                                     SetWindowExtEx(dc, 20, 20, nullptr);
                                     FramedRectangle(dc, 0, 0, {100, 100, 110, 110});
                                 }),
                                 {}, 40, 30);
    ASSERT_EQ(own.status, FilterSuccess);
    EXPECT_EQ(own.dib->Pixel(15, 10), 0u) << "the metafile's window of 20 units fills the 40 pixels";
    EXPECT_EQ(own.dib->Pixel(25, 10), White);
}

TEST(MetafileRaster, WithoutAPlaceForThePictureNothingIsDone) {
    HMETAFILE metafile = Metafile([](HDC) {});
    // Called directly because the Rasterize helper passes a place for the picture. The metafile
    // stays the caller's after the refusal.
    EXPECT_EQ(RasterizeMetafile(metafile, {}, 10, 10, nullptr), FilterBadArgument);
    DeleteMetaFile(metafile);
}

TEST(BitmapToPackedDib, DepthsAreRaisedToTheNextDibDepth) {
    struct Case {
        int planes, bits, depth;
        uint32_t colours;
    } cases[] = {{1, 1, 1, 2}, {1, 16, 24, 0}, {1, 24, 24, 0}, {1, 32, 24, 0}, {4, 1, 4, 16}, {1, 8, 8, 256}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bits(64 * 16 * 4, 0xFF);
        HBITMAP bitmap = CreateBitmap(16, 8, UINT(c.planes), UINT(c.bits), bits.data());
        if (!bitmap)
            continue; // a platform that makes no bitmap of that shape
        BITMAP shape = {};
        GetObjectA(bitmap, sizeof(shape), &shape);
        // Comparing the product lets a 4 x 1 bitmap that the platform stores as 1 x 4 still be
        // tested.
        if (shape.bmPlanes * shape.bmBitsPixel != c.planes * c.bits) {
            DeleteObject(bitmap);
            continue;
        }
        HGLOBAL picture = nullptr;
        EXPECT_EQ(BitmapToPackedDib(bitmap, nullptr, &picture), FilterSuccess);
        DeleteObject(bitmap);
        LockedDib dib(picture);
        SCOPED_TRACE(testing::Message() << c.planes << " x " << c.bits);
        EXPECT_EQ(dib.Header().biBitCount, c.depth);
        EXPECT_EQ(dib.Header().biClrUsed, c.colours);
        EXPECT_EQ(dib.Header().biClrImportant, c.colours);
        EXPECT_EQ(dib.Header().biPlanes, 1);
        // Rows are rounded up to 32 bits: 16 pixels take 4 bytes at depth 1 and 48 at depth 24,
        // times 8 rows.
        EXPECT_EQ(dib.Header().biSizeImage, DWORD((16 * c.depth + 31) / 32 * 4 * 8));
        EXPECT_EQ(GlobalSize(picture), 40 + 4 * c.colours + dib.Header().biSizeImage);
    }
}

TEST(BitmapToPackedDib, ASixteenBitBitmapBecomesTwentyFourBitsWithItsColours) {
    std::vector<uint16_t> pixels(4 * 2, 0x7C00); // 5-5-5 red
    HBITMAP bitmap = CreateBitmap(4, 2, 1, 16, pixels.data());
    ASSERT_NE(bitmap, nullptr);
    HGLOBAL picture = nullptr;
    ASSERT_EQ(BitmapToPackedDib(bitmap, nullptr, &picture), FilterSuccess);
    DeleteObject(bitmap);
    LockedDib dib(picture);
    EXPECT_EQ(dib.Header().biBitCount, 24);
    EXPECT_EQ(dib.Header().biClrUsed, 0u);
    // Just the top five bits of red are compared, as five bits of source do not settle how the
    // lower three are filled.
    EXPECT_EQ(dib.Pixel(0, 0) & 0xF80000, 0xF80000u);
    EXPECT_EQ(dib.Pixel(3, 1) & 0x00FFFF, 0u);
}

TEST(BitmapToPackedDib, OnAPaletteScreenTheSystemPaletteMustBeHad) {
    const VRSScreenDC screen;
    HBITMAP bitmap = CreateCompatibleBitmap(screen.Get(), 64, 64);
    ASSERT_NE(bitmap, nullptr);
    HGLOBAL picture = nullptr;
    // The last argument of 256 sends the call down the palette path although the test display has
    // no palette.
    EXPECT_EQ(BitmapToPackedDib(bitmap, nullptr, &picture, 256), FilterSuccess);
    EXPECT_NE(picture, nullptr);
    GlobalFree(picture);
    // Clears the record, so that LargestRequest below speaks of the second call alone.
    VRSFilterMemory::ForgetRequests();
    VRSFilterMemory::RefuseOneAfter(0);
    EXPECT_EQ(BitmapToPackedDib(bitmap, nullptr, &picture, 256), FilterNoMemory);
    // Lifts the refusal again; the setting outlives the call and could otherwise hit a later test.
    VRSFilterMemory::RefuseOneAfter(-1);
    // The variable still held the handle freed above, so null here proves that the failing call
    // cleared it.
    EXPECT_EQ(picture, nullptr);
    EXPECT_LT(VRSFilterMemory::LargestRequest(), 64 * 64 * 3) << "no picture asked for after the palette";
    DeleteObject(bitmap);
}

TEST(BitmapToPackedDib, RefusesWhatItCannotConvert) {
    HGLOBAL picture = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(BitmapToPackedDib(nullptr, nullptr, &picture), FilterBadArgument);
    EXPECT_EQ(picture, nullptr);
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 1, nullptr);
    EXPECT_EQ(BitmapToPackedDib(bitmap, nullptr, nullptr), FilterBadArgument);
    DeleteObject(bitmap);
}

namespace {

HPALETTE PaletteOf(COLORREF first, int count) {
    // A LOGPALETTE is two 16-bit fields followed by 4 bytes for each entry.
    std::vector<uint8_t> bytes(4 + 4 * size_t(count));
    auto* palette = reinterpret_cast<LOGPALETTE*>(bytes.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(count);
    for (int i = 0; i < count; ++i)
        palette->palPalEntry[i] = {BYTE(GetRValue(first) + i), GetGValue(first), GetBValue(first), 0};
    return CreatePalette(palette);
}

// Enumerates the metafile through the palette callback on a memory context.
VRSPaletteCapture Capture(HMETAFILE metafile) {
    VRSPaletteCapture capture;
    HDC dc = CreateCompatibleDC(nullptr);
    EnumMetaFile(dc, metafile, MetafilePaletteProc, LPARAM(&capture));
    DeleteDC(dc);
    DeleteMetaFile(metafile);
    return capture;
}

std::vector<PALETTEENTRY> EntriesOf(HPALETTE palette) {
    // With no buffer GetPaletteEntries returns the number of entries, which sizes the vector for
    // the second call.
    std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
    GetPaletteEntries(palette, 0, UINT(entries.size()), entries.data());
    return entries;
}

void SelectAndRealize(HDC dc, HPALETTE palette) {
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
}

} // namespace

TEST(MetafilePaletteProc, CapturesThePaletteRealizedLastAs256Entries) {
    HPALETTE first = PaletteOf(RGB(10, 1, 2), 4);
    HPALETTE second = PaletteOf(RGB(100, 3, 4), 8);
    const VRSPaletteCapture capture = Capture(Metafile([&](HDC dc) {
        SelectAndRealize(dc, first);
        SelectAndRealize(dc, second);
        FramedRectangle(dc, 0, 0, {0, 0, 1, 1});
    }));
    DeleteObject(first);
    DeleteObject(second);
    ASSERT_NE(capture.captured, nullptr);
    const std::vector<PALETTEENTRY> entries = EntriesOf(capture.captured);
    ASSERT_EQ(entries.size(), 256u);
    // The second palette's reds run from 100 to 107; the first one's would have begun at 10.
    EXPECT_EQ(entries[0].peRed, 100);
    EXPECT_EQ(entries[7].peRed, 107);
    EXPECT_EQ(entries[8].peRed, 0) << "the entries past the palette's stay 0";
    DeleteObject(capture.captured);
}

TEST(MetafilePaletteProc, CapturesNothingWithoutAPaletteSelected) {
    // A realize record with no selection before it leaves the callback no palette to copy.
    const VRSPaletteCapture capture = Capture(Metafile([](HDC dc) { RealizePalette(dc); }));
    EXPECT_EQ(capture.captured, nullptr);
}

TEST(MetafilePaletteProc, ASelectionOutsideTheHandleTableSelectsNothing) {
    HPALETTE palette = PaletteOf(RGB(10, 1, 2), 4);
    std::vector<uint8_t> bytes = WindowsBytes(Metafile([&](HDC dc) { SelectAndRealize(dc, palette); }));
    DeleteObject(palette);
    // The records follow the 18-byte header: size (32 bits), function, words.
    bool changed = false;
    for (size_t at = 18; at + 6 <= bytes.size();) {
        const uint32_t words = uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
        if ((bytes[at + 4] | bytes[at + 5] << 8) == META_SELECTPALETTE) {
            // The slot is the record's first parameter, low byte first, and becomes 0x7FFF.
            bytes[at + 6] = 0xFF; // a slot far past the table's
            bytes[at + 7] = 0x7F;
            changed = true;
        }
        // A record of size 0 would keep the loop on the same spot for good.
        if (words == 0)
            break;
        // Sizes count 16-bit words and include the size field itself, hence the doubling.
        at += 2 * words;
    }
    // Without a patched record the checks below would pass for the wrong reason.
    ASSERT_TRUE(changed);
    const VRSPaletteCapture capture = Capture(SetMetaFileBitsEx(UINT(bytes.size()), bytes.data()));
    EXPECT_EQ(capture.captured, nullptr);
    EXPECT_EQ(capture.selected, nullptr);
}
