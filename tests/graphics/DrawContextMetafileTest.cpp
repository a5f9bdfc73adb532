/*
 * Checks what a drawing context puts on its colour surface and mask when it fills, stretches
 * bitmaps and plays metafiles. The mask has to turn opaque where something was drawn, so the tests
 * compare small character pictures of both surfaces. The metafile tests record drawing calls, pass
 * the recording through its raw bytes, where a pen record can be cut short, and play it into the
 * context in the enhanced and the Windows format. A transparent colour, when set, keeps shapes of
 * that colour out of both surfaces. Playback must also hand back both device contexts in the state
 * it found them.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "graphics/VRSDrawContext.h"
#include "tests/support/DibHeader.h"
#include "tests/support/MetafileRecorder.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestGraphicsHost.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Magenta = RGB(255, 0, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
// Black has no letter, so it shows as a dot in a colour picture. There a dot means drawn in black,
// whereas in a mask picture it means transparent.
const std::map<COLORREF, char> Legend = {{Red, 'R'}, {Blue, 'B'}, {Green, 'G'}, {Magenta, 'M'}};

// A colour surface, green unless told, and its mask, all transparent, with a
// drawing context over both.
struct MaskedSurface {
    MaskedSurface(int width, int height, COLORREF fill = Green)
        : colour(TestBitmapDC::Colour, width, height, fill), mask(TestBitmapDC::Mask, width, height) {
        context.SetMaskDC(mask.Get());
    }

    TestBitmapDC colour;
    TestBitmapDC mask;
    VRSDrawContext context{colour.Get()};
};

// Where the colour picture is not green: what was drawn on a green surface.
std::string Drawn(const std::string& colour) {
    // Whatever is not 'G' counts as drawn, the dots of black pixels included: GR.G becomes .##.
    // here.
    std::string drawn = colour;
    for (char& pixel : drawn)
        if (pixel != '\n')
            pixel = pixel == 'G' ? '.' : '#';
    return drawn;
}

// A 24-bit bottom-up DIB of one row, and its one-bit mask of the same width.
struct RowDib {
    // Holds at most eight pixels, since the mask is written to a single byte; opaque needs an
    // entry for each pixel. The colour bytes go in blue, green, red order, and the row's padding
    // stays zero. For {true, false, true, false} the mask byte is 0x80 | 0x20 = 0xA0.
    RowDib(std::vector<COLORREF> pixels, const std::vector<bool>& opaque)
        : image(static_cast<int32_t>(pixels.size()), 1, 24), mask(static_cast<int32_t>(pixels.size()), 1, 1, 2) {
        for (size_t x = 0; x < pixels.size(); ++x) {
            bits[x * 3] = GetBValue(pixels[x]);
            bits[x * 3 + 1] = GetGValue(pixels[x]);
            bits[x * 3 + 2] = GetRValue(pixels[x]);
            if (opaque[x])
                maskBits[0] |= static_cast<uint8_t>(0x80 >> x);
        }
        mask.table[1] = {255, 255, 255, 0};
    }
    // The cast needs DibShape to begin with the header and to have the colour table right behind
    // it. The pointer is good for as long as the RowDib lives.
    const BITMAPINFO* ImageInfo() const { return reinterpret_cast<const BITMAPINFO*>(&image); }
    const BITMAPINFO* MaskInfo() const { return reinterpret_cast<const BITMAPINFO*>(&mask); }

    DibShape image;
    DibShape mask;
    uint8_t bits[32] = {};
    uint8_t maskBits[4] = {};
};

TEST(VRSDrawContextOutput, PatBltPaintsAtTheDevicePositionAndMakesTheMaskOpaque) {
    MaskedSurface surface(6, 3);
    surface.context.SetOrigin(10, 20);
    surface.context.SetBrush(Red);
    surface.context.PatBlt(11, 21, 3, 2, PATCOPY);
    EXPECT_EQ(surface.colour.Picture(Legend), "GGGGGG\nGRRRGG\nGRRRGG\n");
    EXPECT_EQ(surface.mask.Picture(), "......\n.###..\n.###..\n");
}

TEST(VRSDrawContextOutput, StretchDIBitsStretchesTheSourceRectAndMakesTheMaskOpaque) {
    TestGraphicsHost host;
    MaskedSurface surface(6, 3);
    surface.context.SetOrigin(-1, 0);
    const RowDib dib({Red, Blue, Magenta}, {true, true, true});
    // The source is given by its edges, not by a size: from 1 to 3 takes the blue and the magenta
    // pixel. The origin (-1, 0) moves the target to device columns 1 to 4, so each source pixel
    // becomes two columns wide and two rows high.
    surface.context.StretchDIBits({0, 1, 4, 3}, 1, 0, 3, 1, dib.bits, dib.ImageInfo(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(surface.colour.Picture(Legend), "GGGGGG\nGBBMMG\nGBBMMG\n");
    EXPECT_EQ(surface.mask.Picture(), "......\n.####.\n.####.\n");
    EXPECT_TRUE(host.errors.empty());

    DibShape broken(3, 1, 24);
    // No DIB has 3 bits a pixel, so the call fails and must be reported exactly once.
    broken.header.biBitCount = 3;
    surface.context.StretchDIBits({0, 0, 1, 1}, 0, 0, 1, 1, dib.bits, reinterpret_cast<const BITMAPINFO*>(&broken),
                                  DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(host.errors, (std::vector<int32_t>{VRSErrorStretchDIBits}));
}

struct TransparentDibCase {
    const char* name;
    VRSRect destination;
    int32_t sourceX, sourceRight;
    const char* colour;
    const char* mask;
};

// The image is red, blue, red, blue, opaque only in its first and third
// pixels; the surface's mask starts opaque in its last column.
TEST(VRSDrawContextOutput, DrawTransparentDIBDrawsOnlyWhereItsMaskIsSet) {
    // In the second case the source is pixels 1 and 2, a transparent blue and an opaque red, so
    // one red pixel lands in column 1. In the third, pixels 0 and 1 are doubled both ways: a red 2
    // x 2 block, with the other half left green.
    const TransparentDibCase cases[] = {
        {"same size", {1, 0, 5, 1}, 0, 4, "GRGRGG\nGGGGGG\n", ".#.#.#\n.....#\n"},
        {"part of the image", {0, 0, 2, 1}, 1, 3, "GRGGGG\nGGGGGG\n", ".#...#\n.....#\n"},
        {"stretched", {0, 0, 4, 2}, 0, 2, "RRGGGG\nRRGGGG\n", "##...#\n##...#\n"},
    };
    const RowDib dib({Red, Blue, Red, Blue}, {true, false, true, false});
    for (const TransparentDibCase& test : cases) {
        SCOPED_TRACE(test.name);
        TestGraphicsHost host;
        MaskedSurface surface(6, 2);
        // This column lies outside the three destinations. It has to stay opaque, which shows that
        // drawing does not reset the mask elsewhere, and its colour stays green because FillMask
        // touches the mask alone.
        surface.context.FillMask({5, 0, 6, 2});
        surface.context.SetOrigin(0, 0);
        surface.context.DrawTransparentDIB(test.destination, test.sourceX, 0, test.sourceRight, 1, dib.bits,
                                           dib.maskBits, dib.ImageInfo(), dib.MaskInfo());
        EXPECT_EQ(surface.colour.Picture(Legend), test.colour);
        EXPECT_EQ(surface.mask.Picture(), test.mask);
        EXPECT_TRUE(host.errors.empty());
    }
}

enum class Format { Enhanced, Windows };

// Where a format keeps the size and type of its records, and the size of the
// whole metafile.
struct RecordLayout {
    size_t firstRecord;
    size_t sizeField;
    uint32_t sizeUnit;
    size_t typeField;
    size_t typeBytes;
    size_t totalField;
};
// An enhanced metafile's header is itself a record, so the records start at 0, and sizes count
// bytes. A Windows metafile counts 16-bit words, hence its sizeUnit of 2.
constexpr RecordLayout EnhancedLayout{0, offsetof(EMR, nSize), 1, offsetof(EMR, iType), 4,
                                      offsetof(ENHMETAHEADER, nBytes)};
// A Windows metafile header is 18 bytes, its size in words at byte 6.
constexpr RecordLayout WindowsLayout{18, offsetof(METARECORD, rdSize), 2, offsetof(METARECORD, rdFunction), 2, 6};

uint32_t ReadField(const std::vector<uint8_t>& bytes, size_t offset, size_t size) {
    // Starts at zero because a Windows record type fills just the lower two of the four bytes; on
    // a little-endian machine the value is then right as it stands.
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, size);
    return value;
}

void WriteSize(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The metafile with its first record of the type cut to its first keep
// bytes, its size saying so, as a damaged file would hold it.
std::vector<uint8_t> WithRecordCut(const std::vector<uint8_t>& bits, const RecordLayout& layout, uint32_t type,
                                   uint32_t keep) {
    std::vector<uint8_t> cut(bits.begin(), bits.begin() + static_cast<ptrdiff_t>(layout.firstRecord));
    bool done = false;
    for (size_t offset = layout.firstRecord; offset + 8 <= bits.size();) {
        const uint32_t size = ReadField(bits, offset + layout.sizeField, 4) * layout.sizeUnit;
        const bool cutHere = !done && ReadField(bits, offset + layout.typeField, layout.typeBytes) == type;
        // length is what goes into the copy, while the offset moves on by the full size, so the
        // bytes cut off are skipped. keep has to be a multiple of sizeUnit, long enough for the
        // size and type fields and no longer than the record.
        const uint32_t length = cutHere ? keep : size;
        done = done || cutHere;
        const size_t start = cut.size();
        cut.insert(cut.end(), bits.begin() + static_cast<ptrdiff_t>(offset),
                   bits.begin() + static_cast<ptrdiff_t>(offset + length));
        // Cut to 10 bytes, a Windows record says 5 words here, so a reader finds the next one
        // where it now starts.
        WriteSize(cut, start + layout.sizeField, length / layout.sizeUnit);
        offset += size;
    }
    WriteSize(cut, layout.totalField, static_cast<uint32_t>(cut.size() / layout.sizeUnit));
    return cut;
}

// Takes the metafile apart into its bits, changes them and makes a new one.
template <class Handle, class Data>
Handle Rebuilt(Handle whole, UINT(WINAPI* getBits)(Handle, UINT, Data), Handle(WINAPI* setBits)(UINT, const BYTE*),
               BOOL(WINAPI* remove)(Handle),
               const std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)>& change) {
    // The first call, without a buffer, answers the size; the second fills the buffer. The old
    // handle is deleted before the change, which works because bits is a copy, and the caller must
    // not use it again. The caller has to delete the handle returned. Data is a template parameter
    // because the two getBits functions take different pointer types.
    std::vector<uint8_t> bits(getBits(whole, 0, nullptr));
    getBits(whole, static_cast<UINT>(bits.size()), bits.data());
    remove(whole);
    bits = change(bits);
    return setBits(static_cast<UINT>(bits.size()), bits.data());
}

// Plays the recording in the format into the context's logical rect; with
// cutPen, its first pen record keeps only its size, type and slot (an
// enhanced metafile) or its style (a Windows one).
void Play(Format format, VRSDrawContext& context, const Recording& record, const VRSRect& rect, bool cutPen = false) {
    const auto change = [&](const RecordLayout& layout, uint32_t penType, uint32_t keep) {
        // layout is captured by reference; it names one of the two namespace constants, which
        // outlive the call. Without cutPen the bits pass through unchanged, so both variants go
        // through Rebuilt.
        return [&layout, penType, keep, cutPen](const std::vector<uint8_t>& bits) {
            return cutPen ? WithRecordCut(bits, layout, penType, keep) : bits;
        };
    };
    if (format == Format::Enhanced) {
        // Twelve bytes are the size, type and slot of the pen record, four bytes each, with the
        // pen's description left out.
        HENHMETAFILE metafile = Rebuilt(RecordEnhanced(record), GetEnhMetaFileBits, SetEnhMetaFileBits,
                                        DeleteEnhMetaFile, change(EnhancedLayout, EMR_CREATEPEN, 12));
        context.PlayEnhMetaFile(metafile, &rect);
        DeleteEnhMetaFile(metafile);
    } else {
        HMETAFILE metafile = Rebuilt(RecordWindows(record), GetMetaFileBitsEx, SetMetaFileBitsEx, DeleteMetaFile,
                                     change(WindowsLayout, META_CREATEPENINDIRECT, 10));
        context.PlayMetaFile(metafile, &rect);
        DeleteMetaFile(metafile);
    }
}

struct PlaybackCase {
    const char* name;
    Recording record;
    const char* colour; // null: only the mask is checked against what was drawn
};

LOGFONTA SmallFont() {
    LOGFONTA font = {};
    // A negative height asks for the height of the characters themselves, not of their cell.
    // Without smoothing a glyph pixel is either drawn in the text colour or not at all, which the
    // exact match of colour and mask depends on.
    font.lfHeight = -12;
    font.lfQuality = NONANTIALIASED_QUALITY;
    std::strcpy(font.lfFaceName, "Arial");
    return font;
}

void SmallText(HDC dc) {
    const LOGFONTA font = SmallFont();
    HGDIOBJ old = SelectObject(dc, CreateFontIndirectA(&font));
    TextOutA(dc, 0, 0, "Hi", 2);
    // A font must not be deleted while selected, so the old one goes back first; SelectObject then
    // returns the font to delete.
    DeleteObject(SelectObject(dc, old));
}

// Played with magenta transparent into a green surface: the colour shows
// what was drawn, and the mask must be opaque exactly there.
TEST(VRSDrawContextMetafile, TheTransparentColourDrawsNothingAndTheMaskIsOpaqueExactlyWhereSomethingWasDrawn) {
    // Playback puts recorded (0, 0) at device (1, 1). A pen in the transparent colour acts like a
    // null pen, and GDI then draws a rectangle one pixel smaller at the right and bottom: (0, 0,
    // 4, 4) with a magenta pen fills three blue columns and rows, not four. Where the colour is
    // null, the comparison with the mask does the work.
    const PlaybackCase cases[] = {
        {"magenta shapes are dropped, others drawn",
         [](HDC dc) {
             FramedRectangle(dc, Magenta, Magenta, {0, 0, 4, 4});
             FramedRectangle(dc, Red, Blue, {5, 0, 9, 4});
         },
         "GGGGGGGGGGGGGG\n"
         "GGGGGGRRRRGGGG\n"
         "GGGGGGRBBRGGGG\n"
         "GGGGGGRBBRGGGG\n"
         "GGGGGGRRRRGGGG\n"
         "GGGGGGGGGGGGGG\n"},
        {"a magenta pen around a blue fill",
         [](HDC dc) { FramedRectangle(dc, Magenta, Blue, {0, 0, 4, 4}); },
         "GGGGGGGGGGGGGG\n"
         "GBBBGGGGGGGGGG\n"
         "GBBBGGGGGGGGGG\n"
         "GBBBGGGGGGGGGG\n"
         "GGGGGGGGGGGGGG\n"
         "GGGGGGGGGGGGGG\n"},
        {"black pens and brushes",
         [](HDC dc) {
             FramedRectangle(dc, Black, Black, {0, 0, 3, 3});
             HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
             HGDIOBJ brush = SelectObject(dc, GetStockObject(DKGRAY_BRUSH));
             ::Rectangle(dc, 4, 1, 7, 4);
             SelectObject(dc, pen);
             SelectObject(dc, brush);
         },
         nullptr},
        {"extended pens, black drawn and magenta dropped",
         [](HDC dc) {
             for (const auto& [colour, y] : {std::pair{Black, 1}, std::pair{Magenta, 3}}) {
                 const LOGBRUSH brush = {BS_SOLID, colour, 0};
                 HGDIOBJ old = SelectObject(dc, ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 1, &brush, 0,
                                                             nullptr));
                 MoveToEx(dc, 1, y, nullptr);
                 LineTo(dc, 8, y);
                 DeleteObject(SelectObject(dc, old));
             }
         },
         nullptr},
        {"black text on an opaque background",
         [](HDC dc) {
             SetTextColor(dc, Black);
             // The background mode is opaque by default, so the box behind the text is painted
             // blue and has to be opaque in the mask along with the black glyphs.
             SetBkColor(dc, Blue);
             SmallText(dc);
         },
         nullptr},
        {"text in the colour playback starts with",
         [](HDC dc) {
             // No text colour is recorded, so the glyphs take the one in force when playback
             // begins; with a transparent background mode they are the only thing drawn.
             SetBkMode(dc, TRANSPARENT);
             SmallText(dc);
         },
         nullptr},
    };
    for (Format format : {Format::Enhanced, Format::Windows}) {
        for (const PlaybackCase& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (format == Format::Enhanced ? ", enhanced" : ", Windows"));
            TestGraphicsHost host;
            MaskedSurface surface(14, 6);
            surface.context.SetOrigin(10, 20);
            surface.context.SetTransparentColour(Magenta);
            Play(format, surface.context, test.record, {11, 21, 11 + RecordedWidth, 21 + RecordedHeight});
            const std::string colour = surface.colour.Picture(Legend);
            if (test.colour) {
                EXPECT_EQ(colour, test.colour);
            }
            // Without this check an empty playback would pass, since two blank pictures also
            // match.
            EXPECT_NE(Drawn(colour).find('#'), std::string::npos) << "nothing drawn";
            EXPECT_EQ(surface.mask.Picture(), Drawn(colour)) << colour;
            EXPECT_TRUE(host.errors.empty());
        }
    }
}

struct UnfilteredCase {
    const char* name;
    bool transparentColour;
    bool cleared; // the transparent colour cleared again before playing
    bool mask;
    const char* colour;
    const char* maskPicture;
};

// A magenta rectangle framed in black: nothing is dropped without a
// transparent colour or once it is cleared, and a context without a mask
// draws its colour alone.
TEST(VRSDrawContextMetafile, WithoutATransparentColourOrAMaskEverythingIsPlayed) {
    const char* const framed = "GGGGGG\n"
                               "G...GG\n"
                               "G.M.GG\n"
                               "G...GG\n";
    // In the last case the black frame is dropped and the fill shrinks as with a null pen: (0, 0,
    // 3, 3) leaves two magenta columns and rows.
    const UnfilteredCase cases[] = {
        {"no transparent colour", false, false, true, framed, "......\n.###..\n.###..\n.###..\n"},
        {"black transparent, then cleared", true, true, true, framed, "......\n.###..\n.###..\n.###..\n"},
        {"no mask, black transparent", true, false, false, "GGGGGG\nGMMGGG\nGMMGGG\nGGGGGG\n", nullptr},
    };
    for (Format format : {Format::Enhanced, Format::Windows}) {
        for (const UnfilteredCase& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (format == Format::Enhanced ? ", enhanced" : ", Windows"));
            TestBitmapDC colour(TestBitmapDC::Colour, 6, 4, Green);
            TestBitmapDC mask(TestBitmapDC::Mask, 6, 4);
            VRSDrawContext context(colour.Get());
            if (test.mask)
                context.SetMaskDC(mask.Get());
            if (test.transparentColour)
                context.SetTransparentColour(Black);
            if (test.cleared)
                context.ClearTransparentColour();
            Play(format, context, [](HDC dc) { FramedRectangle(dc, Black, Magenta, {0, 0, 3, 3}); },
                 {1, 1, 1 + RecordedWidth, 1 + RecordedHeight});
            EXPECT_EQ(colour.Picture(Legend), test.colour);
            if (test.maskPicture) {
                EXPECT_EQ(mask.Picture(), test.maskPicture);
            }
        }
    }
}

struct DeviceState {
    explicit DeviceState(HDC dc)
        : mapMode(GetMapMode(dc)), textColour(GetTextColor(dc)), backgroundColour(GetBkColor(dc)),
          pen(GetCurrentObject(dc, OBJ_PEN)), brush(GetCurrentObject(dc, OBJ_BRUSH)) {
        GetViewportOrgEx(dc, &viewportOrigin);
    }
    // Pens and brushes are compared by handle, so another pen of the same look counts as a change.
    bool operator==(const DeviceState& other) const {
        return mapMode == other.mapMode && textColour == other.textColour &&
               backgroundColour == other.backgroundColour && pen == other.pen && brush == other.brush &&
               viewportOrigin.x == other.viewportOrigin.x && viewportOrigin.y == other.viewportOrigin.y;
    }

    int mapMode;
    COLORREF textColour, backgroundColour;
    HGDIOBJ pen, brush;
    POINT viewportOrigin;
};

TEST(VRSDrawContextMetafile, PlaybackLeavesBothDeviceContextsAsTheyWere) {
    const Recording record = [](HDC dc) {
        SetTextColor(dc, Blue);
        SetBkColor(dc, Red);
        FramedRectangle(dc, Red, Blue, {0, 0, 3, 3});
    };
    for (Format format : {Format::Enhanced, Format::Windows}) {
        SCOPED_TRACE(format == Format::Enhanced ? "enhanced" : "Windows");
        TestGraphicsHost host;
        MaskedSurface surface(6, 4);
        surface.context.SetPen(Black);
        surface.context.SetBrush(Green);
        surface.context.SetTextColour(Red);
        surface.context.SetTransparentColour(Magenta);
        // Taken after the context is set up, so that a later difference comes from playback. The
        // recording sets a blue text colour where the context was given red, so a colour left
        // behind would show.
        const DeviceState colourBefore(surface.colour.Get());
        const DeviceState maskBefore(surface.mask.Get());
        Play(format, surface.context, record, {1, 1, 1 + RecordedWidth, 1 + RecordedHeight});
        EXPECT_TRUE(DeviceState(surface.colour.Get()) == colourBefore);
        EXPECT_TRUE(DeviceState(surface.mask.Get()) == maskBefore);
        EXPECT_TRUE(host.errors.empty());
    }
}

// A pen record too short to hold its pen makes a pen that draws nothing; the
// rest plays.
TEST(VRSDrawContextMetafile, APenRecordTooShortForItsPenDrawsNothing) {
    // The full rectangle would cover four columns and three rows. With a pen that draws nothing,
    // the fill covers three columns and two rows, starting at device (1, 1).
    const Recording record = [](HDC dc) { FramedRectangle(dc, Red, Blue, {0, 0, 4, 3}); };
    const char* const colour = "GGGGGG\n"
                               "GBBBGG\n"
                               "GBBBGG\n"
                               "GGGGGG\n";
    const char* const mask = "......\n.###..\n.###..\n......\n";
    for (Format format : {Format::Enhanced, Format::Windows}) {
        SCOPED_TRACE(format == Format::Enhanced ? "enhanced" : "Windows");
        MaskedSurface surface(6, 4);
        // If the cut pen were passed over and this black one stayed selected, a frame of dots
        // would appear in the colour picture.
        surface.context.SetPen(Black);
        surface.context.SetTransparentColour(Magenta);
        Play(format, surface.context, record, {1, 1, 1 + RecordedWidth, 1 + RecordedHeight}, true);
        EXPECT_EQ(surface.colour.Picture(Legend), colour);
        EXPECT_EQ(surface.mask.Picture(), mask);
    }
}

}  // namespace
