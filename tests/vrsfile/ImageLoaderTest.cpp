#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/VRSDib.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/DibHeader.h"
#include "tests/support/TempFile.h"
#include "vrsfile/KTImageLoader.h"
#include "vrsfile/KTPackedDib.h"

namespace {

// The loader's DIB seen through the graphics layer's own view of a DIB.
class LoadedPicture {
public:
    explicit LoadedPicture(const KTImageLoader& loader)
        : dib(reinterpret_cast<BITMAPINFOHEADER*>(const_cast<uint8_t*>(loader.GetDib()))) {}

    const BITMAPINFOHEADER& Header() const { return *dib.GetHeader(); }
    // The value of a pixel as BmpWriter takes it.
    uint32_t Pixel(int32_t x, int32_t y) const {
        int32_t slot = 0;
        const uint8_t* at = dib.PixelAddress(x, y, &slot);
        switch (dib.GetBitCount()) {
        case 1:
        case 4:
        case 8: return *at >> (slot * dib.GetBitCount()) & ((1u << dib.GetBitCount()) - 1);
        case 16: return uint32_t(at[0] | at[1] << 8);
        default: return uint32_t(at[0] | at[1] << 8 | at[2] << 16);
        }
    }
    const RGBQUAD& Colour(int index) const { return dib.GetColourTable()[index]; }

private:
    VRSDib dib;
};

uint32_t Pattern(int32_t x, int32_t y, int depth) {
    const uint32_t value = uint32_t(x * 37 + y * 101 + x * y);
    return depth >= 24 ? value * 0x010307 & 0xFFFFFF : value & ((depth >= 16 ? 1u << 15 : 1u << depth) - 1);
}

struct LoadCase {
    const char* name;
    BmpWriter writer;
    int32_t width, height; // as written; the height's sign gives the row order
    int depth;
};

LoadCase Case(const char* name, int32_t width, int32_t height, int depth, bool os2 = false) {
    BmpWriter writer(width, height, depth);
    writer.Fill([depth](int32_t x, int32_t y) { return Pattern(x, y, depth); });
    if (depth <= 8)
        writer.Colours(GreyColours(1 << depth));
    if (os2)
        writer.Os2();
    return {name, writer, width, height, depth};
}

TEST(ImageLoader, ReadsEveryDepthAndRowOrderIntoABottomUpPackedDib) {
    const LoadCase cases[] = {
        Case("1 bit", 33, 5, 1),           Case("4 bits", 7, 3, 4),         Case("8 bits", 5, 4, 8),
        Case("16 bits", 6, 2, 16),         Case("24 bits", 5, 3, 24),       Case("32 bits", 3, 3, 32),
        Case("1 bit, top-down", 9, -4, 1), Case("8 bits, top-down", 5, -3, 8), Case("24 bits, top-down", 3, -5, 24),
        Case("OS/2, 1 bit", 10, 3, 1, true), Case("OS/2, 4 bits", 5, 2, 4, true), Case("OS/2, 8 bits", 4, 4, 8, true),
        Case("OS/2, 24 bits", 3, 2, 24, true),
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(c.writer.Build(), ".bmp");
        KTImageLoader loader;
        ASSERT_TRUE(loader.Load(file.Path().c_str()));
        const LoadedPicture picture(loader);
        const int32_t rows = std::abs(c.height);
        EXPECT_EQ(picture.Header().biSize, 40u);
        EXPECT_EQ(picture.Header().biHeight, rows) << "stored bottom row first";
        EXPECT_EQ(picture.Header().biClrUsed, 0u);
        EXPECT_EQ(picture.Header().biBitCount, c.depth);
        const uint32_t colours = c.depth <= 8 ? 1u << c.depth : 0;
        EXPECT_EQ(loader.GetDibSize(), 40 + 4 * colours + uint32_t(KTPackedDib::Stride(c.width, c.depth) * rows));
        for (uint32_t i = 0; i < colours; ++i)
            ASSERT_EQ(picture.Colour(int(i)).rgbRed, i) << "colour " << i;
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                ASSERT_EQ(picture.Pixel(x, y), Pattern(x, y, c.depth)) << x << ", " << y;
        EXPECT_EQ(loader.GetTransparencyKey(), -1);
    }
}

TEST(ImageLoader, Os2ColoursAreWidenedToFourBytes) {
    std::vector<RGBQUAD> colours = GreyColours(16);
    colours[1] = {40, 50, 60, 0};
    TempFile file(BmpWriter(4, 2, 4).Os2().Colours(colours).Build(), ".bmp");
    KTImageLoader loader;
    ASSERT_TRUE(loader.Load(file.Path().c_str()));
    const LoadedPicture picture(loader);
    EXPECT_EQ(loader.GetDibSize(), 40u + 16 * 4 + 4 * 2) << "a 40-byte header and 16 colours of 4 bytes";
    const RGBQUAD& second = picture.Colour(1);
    EXPECT_EQ((std::vector<int>{second.rgbBlue, second.rgbGreen, second.rgbRed, second.rgbReserved}),
              (std::vector<int>{40, 50, 60, 0}));
}

TEST(ImageLoader, OneBitPictureOf33PixelsWithoutImageSizeReadsEightBytesARow) {
    TempFile file(BmpWriter(33, 3, 1).Colours(GreyColours(2)).SizeImage(0).Build(), ".bmp");
    KTImageLoader loader;
    ASSERT_TRUE(loader.Load(file.Path().c_str()));
    EXPECT_EQ(loader.GetDibSize(), 40u + 8 + 8 * 3);
}

// A colour count past the table the depth allows is kept to that table, and
// a short one leaves the rest black; either way the rows come from the
// file's data offset.
TEST(ImageLoader, ColoursUsedIsKeptToTheDepthsTable) {
    struct ColourCase {
        const char* name;
        int depth;
        uint32_t coloursUsed;
        int stored;
    };
    for (const ColourCase& c : {ColourCase{"8 bits claiming 300", 8, 300, 300},
                                ColourCase{"4 bits claiming 20", 4, 20, 20},
                                ColourCase{"8 bits using 2", 8, 2, 2}}) {
        SCOPED_TRACE(c.name);
        std::vector<RGBQUAD> table = GreyColours(c.stored > 256 ? 256 : c.stored);
        table.resize(size_t(c.stored), RGBQUAD{9, 9, 9, 0});
        const int depth = c.depth;
        TempFile file(BmpWriter(3, 2, depth)
                          .ColoursUsed(c.coloursUsed)
                          .Colours(table)
                          .Fill([depth](int32_t x, int32_t y) { return Pattern(x, y, depth) % 2; })
                          .Build(),
                      ".bmp");
        KTImageLoader loader;
        ASSERT_TRUE(loader.Load(file.Path().c_str()));
        const LoadedPicture picture(loader);
        EXPECT_EQ(loader.GetDibSize(), 40u + 4 * (1u << depth) + 4 * 2);
        EXPECT_EQ(picture.Colour(1).rgbRed, 1);
        const int beyond = std::min(c.stored, 1 << depth);
        if (beyond < (1 << depth)) {
            EXPECT_EQ(picture.Colour(beyond).rgbRed, 0);
        }
        EXPECT_EQ(picture.Pixel(1, 0), Pattern(1, 0, depth) % 2);
    }
}

// An image size below what the rows take would leave the DIB's stated size
// past its block; the rows come whole from the file instead.
TEST(ImageLoader, ImageSizeBelowTheRowsStillGivesEveryRow) {
    TempFile file(BmpWriter(5, 4, 24).Fill([](int32_t x, int32_t y) { return Pattern(x, y, 24); }).SizeImage(8).Build(),
                  ".bmp");
    KTImageLoader loader;
    ASSERT_TRUE(loader.Load(file.Path().c_str()));
    const LoadedPicture picture(loader);
    EXPECT_EQ(picture.Header().biSizeImage, 16u * 4);
    EXPECT_EQ(loader.GetDibSize(), 40u + 16 * 4);
    EXPECT_EQ(picture.Pixel(4, 3), Pattern(4, 3, 24));
}

// Coded pictures, given row by row from the bottom: the expected rows are
// written top first, '.' for 0.
struct CodedCase {
    const char* name;
    uint32_t compression;
    int32_t width, height;
    std::vector<uint8_t> coded;
    std::vector<std::string> rows;
};

// Loads a run-length coded picture over a grey colour table: true when it
// loaded, and then it must have become an uncoded DIB of the picture's size.
bool LoadCoded(KTImageLoader& loader, uint32_t compression, int32_t width, int32_t height,
               const std::vector<uint8_t>& coded) {
    const int depth = compression == BI_RLE8 ? 8 : 4;
    TempFile file(BmpWriter(width, height, depth).Colours(GreyColours(1 << depth)).Coded(compression, coded).Build(),
                  ".bmp");
    if (!loader.Load(file.Path().c_str())) {
        ADD_FAILURE() << "the picture does not load";
        return false;
    }
    EXPECT_EQ(LoadedPicture(loader).Header().biCompression, uint32_t(BI_RGB));
    EXPECT_EQ(loader.GetDibSize(), 40 + 4 * (1u << depth) + uint32_t(KTPackedDib::Stride(width, depth) * height));
    return true;
}

TEST(ImageLoader, DecodesRunLengthCodedPictures) {
    const CodedCase cases[] = {
        {"RLE8 runs and end of line", BI_RLE8, 4, 2, {2, 5, 2, 6, 0, 0, 0, 4, 1, 2, 3, 4, 0, 1}, {"1234", "5566"}},
        {"RLE8 odd literal run padded to a word", BI_RLE8, 4, 2, {0, 3, 7, 8, 9, 0, 1, 1, 0, 0, 4, 3, 0, 1},
         {"3333", "7891"}},
        {"RLE8 delta", BI_RLE8, 4, 3, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, {"....", "...2", "1..."}},
        {"RLE8 run past the row is dropped", BI_RLE8, 4, 2, {2, 1, 5, 9, 0, 0, 4, 2, 0, 1}, {"2222", "11.."}},
        {"RLE8 rows past the top are dropped", BI_RLE8, 2, 1, {2, 1, 0, 0, 2, 3, 0, 0, 2, 4, 0, 1}, {"11"}},
        {"RLE8 without an end", BI_RLE8, 3, 1, {3, 6}, {"666"}},
        {"RLE4 runs alternate the pair", BI_RLE4, 5, 1, {5, 0x12, 0, 1}, {"12121"}},
        {"RLE4 literal run", BI_RLE4, 4, 2, {0, 3, 0x45, 0x60, 0, 0, 4, 0x77, 0, 1}, {"7777", "456."}},
        {"RLE4 literal run cut by the data's end", BI_RLE4, 4, 1, {0, 4, 0x12}, {"...."}},
    };
    for (const CodedCase& c : cases) {
        SCOPED_TRACE(c.name);
        KTImageLoader loader;
        if (!LoadCoded(loader, c.compression, c.width, c.height, c.coded))
            continue;
        const LoadedPicture picture(loader);
        for (int32_t y = 0; y < c.height; ++y) {
            std::string row;
            for (int32_t x = 0; x < c.width; ++x) {
                const uint32_t value = picture.Pixel(x, y);
                row += value ? char('0' + value) : '.';
            }
            EXPECT_EQ(row, c.rows[size_t(y)]) << "row " << y << " from the top";
        }
    }
}

// Pictures whose few coded bytes stand for many pixels: mostly transparent
// sprites and plain covers. Each loads whole; only the pixels listed (x, y
// from the top) are painted.
TEST(ImageLoader, SparselyCodedPicturesLoadHoweverFewTheirCodedBytes) {
    struct Painted {
        int32_t x, y;
        uint32_t value;
    };
    struct SparseCase {
        const char* name;
        uint32_t compression;
        int32_t width, height;
        std::vector<uint8_t> coded;
        std::vector<Painted> painted;
    };
    const SparseCase cases[] = {
        {"a delta skipping 255 rows of a 1024-wide picture", BI_RLE8, 1024, 256, {0, 2, 0, 255, 3, 7, 0, 1},
         {{0, 0, 7}, {1, 0, 7}, {2, 0, 7}}},
        {"a blank picture coded as end of bitmap alone", BI_RLE8, 640, 480, {0, 1}, {}},
        {"a blank 4-bit picture coded as end of bitmap alone", BI_RLE4, 1024, 768, {0, 1}, {}},
    };
    for (const SparseCase& c : cases) {
        SCOPED_TRACE(c.name);
        KTImageLoader loader;
        if (!LoadCoded(loader, c.compression, c.width, c.height, c.coded))
            continue;
        const LoadedPicture picture(loader);
        size_t paintedSeen = 0;
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                paintedSeen += picture.Pixel(x, y) != 0;
        EXPECT_EQ(paintedSeen, c.painted.size());
        for (const Painted& p : c.painted)
            EXPECT_EQ(picture.Pixel(p.x, p.y), p.value) << "(" << p.x << ", " << p.y << ")";
    }
}

TEST(ImageLoader, ChoosesTheReaderByTheExtension) {
    TempFile file(BmpWriter(2, 2, 24).Build(), ".Bmp");
    struct NameCase {
        std::string name;
        bool loads;
    };
    const std::string path = file.Path();
    for (const NameCase& c : {NameCase{path, true}, NameCase{path.substr(0, path.size() - 4), false}}) {
        KTImageLoader loader;
        EXPECT_EQ(loader.Load(c.name.c_str()), c.loads) << c.name;
    }
}

TEST(ImageLoader, ExtensionIsTheTextAfterTheLastDotOfTheFileName) {
    struct ExtensionCase {
        const char* path;
        const char* extension; // null: none
    };
    for (const ExtensionCase& c : {ExtensionCase{"C:\\pics\\a.bmp", "bmp"}, ExtensionCase{"a.b.Pcx", "Pcx"},
                                   ExtensionCase{"C:\\pics.old\\image", nullptr}, ExtensionCase{".bmp", nullptr},
                                   ExtensionCase{"image", nullptr}, ExtensionCase{"image.", ""}}) {
        const char* extension = nullptr;
        const bool found = KTImageLoader::Extension(c.path, extension);
        EXPECT_EQ(found, c.extension != nullptr) << c.path;
        if (found && c.extension) {
            EXPECT_STREQ(extension, c.extension) << c.path;
        }
    }
}

// A reader that hands out a prepared block, and notes what it was asked.
class FakeImporter : public KTImageImporter {
public:
    explicit FakeImporter(std::vector<uint8_t> dib) : dib(std::move(dib)) {}
    uint16_t Import(Progress progress, int32_t user, const char* path, HGLOBAL& out) override {
        asked = path;
        cancels = progress(nullptr) != 0;
        out = GlobalAlloc(GMEM_MOVEABLE, dib.size());
        std::memcpy(GlobalLock(out), dib.data(), dib.size());
        GlobalUnlock(out);
        return 0;
    }
    std::vector<uint8_t> dib;
    std::string asked;
    bool cancels = true;
};

// Removes an installed importer at the end of a test.
class InstalledImporter {
public:
    InstalledImporter(KTImageImporter::Format format, KTImageImporter& importer) : format(format) {
        KTImageImporter::Install(format, &importer);
    }
    ~InstalledImporter() { KTImageImporter::Install(format, nullptr); }

private:
    KTImageImporter::Format format;
};

std::vector<uint8_t> PackedDib(int32_t width, int32_t height, int depth) {
    std::vector<uint8_t> bmp = BmpWriter(width, height, depth).Fill([](int32_t x, int32_t) { return uint32_t(x); }).Build();
    return std::vector<uint8_t>(bmp.begin() + 14, bmp.end());
}

TEST(ImageLoader, FormatsWithoutAnInstalledImporterAreNotSupported) {
    for (const char* name : {"a.pcx", "a.tga", "a.jpg", "a.cgm", "a.png", "a.pcd", "a.gif", "a.jpeg"}) {
        KTImageLoader loader;
        EXPECT_FALSE(loader.Load(name)) << name;
        HGLOBAL dib = nullptr;
        EXPECT_EQ(KTImageImporter::ImportWith(KTImageImporter::Png, nullptr, 0, name, dib),
                  KTImageImporter::NotSupported);
    }
}

TEST(ImageLoader, InstalledImporterReadsItsFormat) {
    const struct {
        const char* name;
        KTImageImporter::Format format;
    } formats[] = {{"a.PCX", KTImageImporter::Pcx}, {"a.tga", KTImageImporter::Targa},
                   {"a.jpg", KTImageImporter::Jpeg}, {"a.cgm", KTImageImporter::Cgm},
                   {"a.png", KTImageImporter::Png},  {"a.pcd", KTImageImporter::PhotoCd}};
    for (const auto& f : formats) {
        FakeImporter importer(PackedDib(3, -2, 24));
        const InstalledImporter installed(f.format, importer);
        KTImageLoader loader;
        ASSERT_TRUE(loader.Load(f.name)) << f.name;
        EXPECT_EQ(importer.asked, f.name);
        EXPECT_FALSE(importer.cancels);
        EXPECT_EQ(loader.GetDibSize(), 40u + 12 * 2);
        EXPECT_EQ(LoadedPicture(loader).Header().biHeight, 2) << "made bottom-up";
    }
}

TEST(ImageLoader, ImportedDibThatItsBlockCannotHoldIsRefused) {
    std::vector<uint8_t> shortDib = PackedDib(3, 2, 24);
    shortDib.resize(40 + 12);
    std::vector<uint8_t> coded = PackedDib(3, 2, 8);
    reinterpret_cast<BITMAPINFOHEADER*>(coded.data())->biCompression = BI_RLE8;
    for (const std::vector<uint8_t>& dib : {shortDib, coded, std::vector<uint8_t>(20, 0)}) {
        FakeImporter importer(dib);
        const InstalledImporter installed(KTImageImporter::Png, importer);
        KTImageLoader loader;
        EXPECT_FALSE(loader.Load("a.png"));
        EXPECT_EQ(loader.GetDib(), nullptr);
    }
}

} // namespace
