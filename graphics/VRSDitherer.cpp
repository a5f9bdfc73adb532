#include "graphics/VRSDitherer.h"

#include <mmintrin.h>

#include <algorithm>
#include <cstring>

#include "foundation/VRSRect.h"
#include "graphics/VRSDib.h"
#include "graphics/VRSPalette.h"
#include "graphics/VRSProcessorFeatures.h"
#include "vrsfile/KTPackedDib.h"

namespace {

constexpr int32_t SourceDepth = 24;
constexpr int32_t TargetDepth = 8;

// The inverse-table entry of a colour: five bits of red, then green, then blue.
inline uint32_t Cell(uint32_t blue, uint32_t green, uint32_t red) {
    return (red >> 3) | ((green & 0xF8) << 2) | ((blue & 0xF8) << 7);
}

// The same for a pixel word holding blue, green and red in its low three bytes.
inline uint32_t CellOfWord(uint32_t word) {
    return (word >> 19 & 0x1F) | (word >> 6 & 0x3E0) | (word << 7 & 0x7C00);
}

inline int32_t ClampChannel(int32_t value) {
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

// A choice word's bytes: the chosen colour's blue, green and red halved, then its index.
enum ChoiceByte { HalfBlue, HalfGreen, HalfRed, ChosenIndex };

inline uint8_t ChosenIndexOf(const uint32_t* choice) {
    return reinterpret_cast<const uint8_t*>(choice)[ChosenIndex];
}

// Rows are dithered a few side by side: the pixels of a row wait for each
// other, but not for the other rows', so the processor overlaps their work.
// Each form is kept out of line, so that its running colours have the
// registers to themselves.
template <int Rows>
__attribute__((noinline)) void DitherRowsPlain(const uint8_t* const* sources, uint8_t* const* targets, int32_t width,
                                               const uint32_t* choices) {
    int32_t blue[Rows], green[Rows], red[Rows];
    for (int r = 0; r < Rows; ++r) {
        blue[r] = sources[r][0];
        green[r] = sources[r][1];
        red[r] = sources[r][2];
    }
    for (int32_t x = 1; x < width; ++x) {
        for (int r = 0; r < Rows; ++r) {
            const auto* choice = reinterpret_cast<const uint8_t*>(choices + Cell(blue[r], green[r], red[r]));
            targets[r][x - 1] = choice[ChosenIndex];
            const uint8_t* next = sources[r] + 3 * x;
            blue[r] = ClampChannel(next[0] + (blue[r] >> 1) - choice[HalfBlue]);
            green[r] = ClampChannel(next[1] + (green[r] >> 1) - choice[HalfGreen]);
            red[r] = ClampChannel(next[2] + (red[r] >> 1) - choice[HalfRed]);
        }
    }
    for (int r = 0; r < Rows; ++r)
        targets[r][width - 1] = ChosenIndexOf(choices + Cell(blue[r], green[r], red[r]));
}

inline uint32_t ReadPixelWord(const uint8_t* pixel) {
    uint32_t word;
    std::memcpy(&word, pixel, sizeof(word));
    return word;
}

inline uint32_t ReadPixelBytes(const uint8_t* pixel) {
    return pixel[0] | pixel[1] << 8 | pixel[2] << 16;
}

__attribute__((target("mmx"))) inline __m64 Lanes(uint32_t word) {
    return _mm_unpacklo_pi8(_mm_cvtsi32_si64(static_cast<int>(word)), _mm_setzero_si64());
}

// The low 32 bits of an MMX register in a general one, moved directly: the
// compiler would pass them through memory, a store and a load on the path
// from each pixel to the next.
__attribute__((target("mmx"))) inline uint32_t LowWord(__m64 value) {
    uint32_t word;
    __asm__("movd %1, %0" : "=r"(word) : "y"(value));
    return word;
}

// The plain form with the channels in the 16-bit lanes of one register,
// where saturating to bytes is the clamp. The fourth lane carries a byte of
// the pixel after, which no cell looks at. The last pixel of a row is read
// byte by byte so that nothing past it is read.
template <int Rows>
__attribute__((target("mmx"), noinline)) void DitherRowsMMX(const uint8_t* const* sources, uint8_t* const* targets,
                                                             int32_t width, const uint32_t* choices) {
    const __m64 zero = _mm_setzero_si64();
    uint32_t word[Rows];
    __m64 running[Rows];
    for (int r = 0; r < Rows; ++r) {
        word[r] = width > 1 ? ReadPixelWord(sources[r]) : ReadPixelBytes(sources[r]);
        running[r] = Lanes(word[r]);
    }
    for (int32_t x = 1; x < width; ++x) {
        const bool last = x == width - 1;
        for (int r = 0; r < Rows; ++r) {
            const uint32_t* choice = choices + CellOfWord(word[r]);
            targets[r][x - 1] = ChosenIndexOf(choice);
            const uint8_t* next = sources[r] + 3 * x;
            const __m64 carried =
                _mm_add_pi16(Lanes(last ? ReadPixelBytes(next) : ReadPixelWord(next)), _mm_srli_pi16(running[r], 1));
            const __m64 clamped = _mm_packs_pu16(_mm_sub_pi16(carried, Lanes(*choice)), zero);
            word[r] = LowWord(clamped);
            running[r] = _mm_unpacklo_pi8(clamped, zero);
        }
    }
    for (int r = 0; r < Rows; ++r)
        targets[r][width - 1] = ChosenIndexOf(choices + CellOfWord(word[r]));
    _mm_empty();
}

int64_t RowCount(const BITMAPINFOHEADER& header) {
    return header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight;
}

// An area of a picture, worked out in 64 bits so that no rect overflows.
struct Area {
    int64_t left, top, width, height;

    bool LiesInside(const BITMAPINFOHEADER& header) const {
        return left >= 0 && top >= 0 && width >= 0 && height >= 0 && left + width <= header.biWidth &&
               top + height <= RowCount(header);
    }
};

Area AreaOf(const VRSRect& rect) {
    return {rect.left, rect.top, int64_t(rect.right) - rect.left, int64_t(rect.bottom) - rect.top};
}

// The area read and the area written, when a conversion can be made.
bool FindAreas(const BITMAPINFOHEADER* source, const BITMAPINFOHEADER* target, const VRSRect* sourceRect,
               const VRSRect* targetRect, Area& from, Area& to) {
    if (!source || !target || source->biBitCount != SourceDepth || target->biBitCount != TargetDepth)
        return false;
    from = sourceRect ? AreaOf(*sourceRect) : Area{0, 0, source->biWidth, RowCount(*source)};
    to = {targetRect ? targetRect->left : 0, targetRect ? targetRect->top : 0, from.width, from.height};
    if (!from.LiesInside(*source) || !to.LiesInside(*target))
        return false;
    if (sourceRect && targetRect) {
        const Area given = AreaOf(*targetRect);
        return given.width == from.width && given.height == from.height;
    }
    return source->biWidth == target->biWidth && RowCount(*source) == RowCount(*target);
}

using RowsFunction = void (*)(const uint8_t* const* sources, uint8_t* const* targets, int32_t width,
                              const uint32_t* choices);

// Hands the area's rows to a form Rows at a time, and the rows left over one
// by one. Both areas lie inside pictures of 32-bit sizes. Rows are matched by
// their place from the top, so DIBs of opposite row order are mapped upside
// down in memory and keep the picture.
template <int Rows>
void DitherArea(const VRSDib& source, const VRSDib& target, const Area& from, const Area& to, RowsFunction together,
                RowsFunction single, const uint32_t* choices) {
    const int32_t width = int32_t(from.width), height = int32_t(from.height);
    const uint8_t* sources[Rows];
    uint8_t* targets[Rows];
    for (int32_t y = 0; y < height; y += Rows) {
        const int32_t rows = std::min(Rows, height - y);
        for (int32_t r = 0; r < rows; ++r) {
            sources[r] = source.RowAddress(int32_t(from.top) + y + r) + 3 * from.left;
            targets[r] = target.RowAddress(int32_t(to.top) + y + r) + to.left;
        }
        if (rows == Rows) {
            together(sources, targets, width, choices);
            continue;
        }
        for (int32_t r = 0; r < rows; ++r)
            single(sources + r, targets + r, width, choices);
    }
}

bool Attach(VRSDib& dib, BITMAPINFOHEADER* header, void* bits) {
    return bits ? dib.Attach(header, bits) : dib.AttachPacked(header);
}

} // namespace

VRSDitherer::VRSDitherer(const VRSPalette& palette) : choices(std::make_unique<uint32_t[]>(CellCount)) {
    const VRSPaletteColour* table = palette.GetColourTable();
    count = table ? std::min(palette.GetCount(), MaxColours) : 0;
    for (int32_t i = 0; i < count; ++i) {
        colours[i][0] = table[i].blue;
        colours[i][1] = table[i].green;
        colours[i][2] = table[i].red;
    }
    const uint8_t* inverse = palette.GetInverseTable();
    for (int32_t cell = 0; cell < CellCount; ++cell) {
        const uint8_t* colour = colours[inverse[cell]];
        choices[cell] = uint32_t(colour[0] >> 1) << (8 * HalfBlue) | uint32_t(colour[1] >> 1) << (8 * HalfGreen) |
                        uint32_t(colour[2] >> 1) << (8 * HalfRed) | uint32_t(inverse[cell]) << (8 * ChosenIndex);
    }
}

bool VRSDitherer::CanConvert(const BITMAPINFOHEADER* source, const BITMAPINFOHEADER* target,
                             const VRSRect* sourceRect, const VRSRect* targetRect) const {
    Area from, to;
    return FindAreas(source, target, sourceRect, targetRect, from, to);
}

void VRSDitherer::SetTargetColours(BITMAPINFOHEADER* target) const {
    if (!target)
        return;
    // A table shorter than the palette takes only its own entries.
    const uint32_t entries = std::min<uint32_t>(count, KTPackedDib::ColourCount(*target));
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(target + 1);
    for (uint32_t i = 0; i < entries; ++i)
        table[i] = {colours[i][0], colours[i][1], colours[i][2], 0};
}

bool VRSDitherer::Convert(BITMAPINFOHEADER* source, BITMAPINFOHEADER* target, void* sourceBits, void* targetBits,
                          const VRSRect* sourceRect, const VRSRect* targetRect) const {
    Area from, to;
    VRSDib sourceDib, targetDib;
    if (!FindAreas(source, target, sourceRect, targetRect, from, to) || !Attach(sourceDib, source, sourceBits) ||
        !Attach(targetDib, target, targetBits))
        return false;
    SetTargetColours(target);
    if (from.width == 0)
        return true;
    // The plain form runs out of registers beyond two rows at a time.
    if (VRSProcessorFeatures::HasMMX())
        DitherArea<4>(sourceDib, targetDib, from, to, DitherRowsMMX<4>, DitherRowsMMX<1>, choices.get());
    else
        DitherArea<2>(sourceDib, targetDib, from, to, DitherRowsPlain<2>, DitherRowsPlain<1>, choices.get());
    return true;
}
