#include "graphics/VRSPixelKernels.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "vrsfile/KTPackedDib.h"

// The formulas are the same on every processor; SSE2 only does sixteen bytes
// at a time of what the plain loops do one by one. Every row is worked on
// within its own bytes, so nothing before or after a row's pixels is read or
// written, and a loop that stops short of the end leaves the rest to the
// byte loops.

namespace {

bool HasSSE2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2") != 0;
    }();
    return has;
}

// The MMX form in 16-bit lanes: (s x w + d x (256 - w)) >> 8.
__attribute__((target("sse2"))) inline __m128i MixRounded(__m128i source, __m128i target, __m128i sourceWeight,
                                                          __m128i targetWeight) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(source, sourceWeight), _mm_mullo_epi16(target, targetWeight)),
                          8);
}

// The plain form with each byte in the high half of its lane (x 256), so
// that the high half of a product with the weight is the product >> 8.
__attribute__((target("sse2"))) inline __m128i MixShifted(__m128i source, __m128i target, __m128i sourceWeight,
                                                          __m128i targetWeight) {
    return _mm_add_epi16(_mm_mulhi_epu16(source, sourceWeight), _mm_mulhi_epu16(target, targetWeight));
}

template <VRSBlendForm Form>
__attribute__((target("sse2"))) inline __m128i MixBlock(__m128i source, __m128i target, __m128i sourceWeight,
                                                        __m128i targetWeight) {
    const __m128i zero = _mm_setzero_si128();
    if constexpr (Form == VRSBlendForm::MMX)
        return _mm_packus_epi16(
            MixRounded(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(target, zero), sourceWeight, targetWeight),
            MixRounded(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(target, zero), sourceWeight, targetWeight));
    else
        return _mm_packus_epi16(
            MixShifted(_mm_unpacklo_epi8(zero, source), _mm_unpacklo_epi8(zero, target), sourceWeight, targetWeight),
            MixShifted(_mm_unpackhi_epi8(zero, source), _mm_unpackhi_epi8(zero, target), sourceWeight, targetWeight));
}

// Blends whole blocks of 16 bytes; the bytes done.
template <VRSBlendForm Form>
__attribute__((target("sse2"))) int32_t BlendBlocks(uint8_t* target, const uint8_t* source, int32_t count,
                                                    int32_t weight) {
    const __m128i sourceWeight = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i targetWeight = _mm_set1_epi16(static_cast<short>(256 - weight));
    int32_t done = 0;
    for (; done + 16 <= count; done += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + done));
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + done));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + done), MixBlock<Form>(s, t, sourceWeight, targetWeight));
    }
    return done;
}

template <VRSBlendForm Form>
void BlendBytes(uint8_t* target, const uint8_t* source, int32_t count, int32_t weight) {
    for (int32_t i = HasSSE2() ? BlendBlocks<Form>(target, source, count, weight) : 0; i < count; ++i)
        target[i] = Form == VRSBlendForm::MMX ? VRSMixMMX(source[i], target[i], weight)
                                              : VRSMixPlain(source[i], target[i], weight);
}

// Every byte blends as a channel does, so rows of any depth blend as bytes.
void BlendInForm(uint8_t* target, const uint8_t* source, int32_t count, int32_t weight, VRSBlendForm form) {
    if (form == VRSBlendForm::MMX)
        BlendBytes<VRSBlendForm::MMX>(target, source, count, weight);
    else
        BlendBytes<VRSBlendForm::Plain>(target, source, count, weight);
}

// The tint colour's blue, green and red, the order of a pixel's bytes.
struct PixelChannels {
    uint32_t channel[3];

    explicit PixelChannels(uint32_t colour) : channel{colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF} {}
};

// What the tint adds to 16 bytes whose first is of the given channel.
__attribute__((target("sse2"))) __m128i AddedBlock(const uint8_t added[3], int32_t firstChannel) {
    alignas(16) uint8_t bytes[16];
    for (int32_t i = 0; i < 16; ++i)
        bytes[i] = added[(firstChannel + i) % 3];
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

__attribute__((target("sse2"))) inline __m128i Tinted(__m128i pixel, __m128i added, __m128i share) {
    const __m128i zero = _mm_setzero_si128();
    // Each byte in the high half of its lane: the high half of the product is (share x p) >> 8.
    const __m128i low = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, pixel), share);
    const __m128i high = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, pixel), share);
    return _mm_add_epi8(_mm_packus_epi16(low, high), added);
}

__attribute__((target("sse2"))) inline void TintBlock(uint8_t* row, __m128i added, __m128i share) {
    auto* bytes = reinterpret_cast<__m128i*>(row);
    _mm_storeu_si128(bytes, Tinted(_mm_loadu_si128(bytes), added, share));
}

// What a tint of one colour and weight does to blocks of 16 bytes. 16 bytes
// are 5 pixels and one channel, so 48 bytes (16 pixels) begin with blue,
// green and red in turn; each of the three blocks has its own added bytes.
struct TintConstants {
    __m128i added[3];
    __m128i share;

    __attribute__((target("sse2"))) TintConstants(const PixelChannels& colour, int32_t weight) {
        const uint8_t bytes[3] = {static_cast<uint8_t>(weight * colour.channel[0] >> 8),
                                  static_cast<uint8_t>(weight * colour.channel[1] >> 8),
                                  static_cast<uint8_t>(weight * colour.channel[2] >> 8)};
        for (int32_t block = 0; block < 3; ++block)
            added[block] = AddedBlock(bytes, block);
        share = _mm_set1_epi16(static_cast<short>(VRSTintShare(weight)));
    }
};

// Tints whole blocks of 16 bytes; the bytes done.
__attribute__((target("sse2"))) int32_t TintBlocks(uint8_t* row, int32_t count, const TintConstants& tint) {
    int32_t done = 0;
    for (; done + 48 <= count; done += 48) {
        TintBlock(row + done, tint.added[0], tint.share);
        TintBlock(row + done + 16, tint.added[1], tint.share);
        TintBlock(row + done + 32, tint.added[2], tint.share);
    }
    for (int32_t block = 0; done + 16 <= count; done += 16, ++block)
        TintBlock(row + done, tint.added[block], tint.share);
    return done;
}

// A 32-bit pixel's four bytes: the colour's channels, then one of black.
struct QuadChannels {
    uint32_t channel[4];

    explicit QuadChannels(uint32_t colour)
        : channel{colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF, 0} {}
};

// Tints whole blocks of 16 bytes (four pixels, so every block begins with
// blue); the bytes done.
__attribute__((target("sse2"))) int32_t TintQuadBlocks(uint8_t* row, int32_t count, const QuadChannels& colour,
                                                       int32_t weight) {
    alignas(16) uint8_t bytes[16];
    for (int32_t i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(weight * colour.channel[i % 4] >> 8);
    const __m128i added = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i share = _mm_set1_epi16(static_cast<short>(VRSTintShare(weight)));
    int32_t done = 0;
    for (; done + 16 <= count; done += 16)
        TintBlock(row + done, added, share);
    return done;
}

// Pixels are looked at 32 at a time.
constexpr int32_t ChunkPixels = 32;
constexpr uint32_t AllSet = 0xFFFFFFFF;

// 32 pixels of a mask row from pixel x on, the first in the high bit;
// pixels at or past count read as clear. Only the bytes holding pixels
// before count are read.
uint32_t Chunk(VRSMaskRow row, int32_t count, int32_t x) {
    const int32_t left = count - x;
    const uint32_t inside = left >= ChunkPixels ? AllSet : ~(AllSet >> left);
    if (!row.bits)
        return inside;
    const int32_t bit = row.first + x;
    const int32_t byte = bit >> 3;
    const int32_t lastByte = (row.first + count - 1) >> 3;
    // Five bytes hold 32 pixels from any bit on.
    const uint8_t* at = row.bits + byte;
    uint64_t bytes = 0;
    if (byte + 4 <= lastByte) {
        bytes = uint64_t(at[0]) << 32 | uint64_t(at[1]) << 24 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 8 | at[4];
    } else {
        for (int32_t k = 0; k < 5; ++k)
            bytes = bytes << 8 | (byte + k <= lastByte ? at[k] : 0);
    }
    return static_cast<uint32_t>(bytes << (bit & 7) >> 8) & inside;
}

uint32_t BothChunks(VRSMaskRow a, VRSMaskRow b, int32_t count, int32_t x) {
    return Chunk(a, count, x) & Chunk(b, count, x);
}

// A block of 16 bytes touches six pixels. Given their bits, the first in
// bit 5, each byte is selected by the bit of its own pixel; `phase` is the
// channel of the first pixel that the block's first byte holds.
__attribute__((target("sse2"))) __m128i PixelBitBlock(int32_t phase) {
    alignas(16) uint8_t bytes[16];
    for (int32_t i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(0x20 >> (phase + i) / 3);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

// A tint through a mask: the three blocks of 16 pixels, each with the bits
// of its own pixels.
struct MaskedTint {
    TintConstants tint;
    __m128i pixelBit[3];

    __attribute__((target("sse2"))) MaskedTint(const PixelChannels& colour, int32_t weight)
        : tint(colour, weight), pixelBit{PixelBitBlock(0), PixelBitBlock(1), PixelBitBlock(2)} {}
};

// Tints the bytes of a block whose pixels are set in `bits` (the first in
// bit 5) and stores the others as they were.
__attribute__((target("sse2"))) inline void TintSelectedBlock(uint8_t* row, uint32_t bits, __m128i added,
                                                              __m128i share, __m128i pixelBit) {
    auto* bytes = reinterpret_cast<__m128i*>(row);
    const __m128i pixel = _mm_loadu_si128(bytes);
    const __m128i own = _mm_and_si128(_mm_set1_epi8(static_cast<char>(bits)), pixelBit);
    const __m128i selected = _mm_cmpeq_epi8(own, pixelBit);
    _mm_storeu_si128(bytes, _mm_or_si128(_mm_and_si128(selected, Tinted(pixel, added, share)),
                                         _mm_andnot_si128(selected, pixel)));
}

// Tints up to 16 pixels where their bits (the first in bit 15) are set.
// Whole blocks choose byte by byte between tinted and original, so the ends
// of runs take no byte loops; only bytes past a row's last whole block do.
__attribute__((target("sse2"))) void TintSelectedPixels(uint8_t* row, int32_t pixels, uint32_t bits,
                                                        const MaskedTint& masked, const PixelChannels& channels,
                                                        int32_t weight) {
    const int32_t count = 3 * pixels;
    int32_t done = 0;
    for (int32_t block = 0; done + 16 <= count; done += 16, ++block)
        TintSelectedBlock(row + done, bits >> (10 - 5 * block) & 0x3F, masked.tint.added[block], masked.tint.share,
                          masked.pixelBit[block]);
    for (; done < count; ++done)
        if (bits >> (15 - done / 3) & 1)
            row[done] = VRSTintChannel(row[done], channels.channel[done % 3], weight);
}

// Groups of 16 pixels, each 48 bytes, so every group's blocks begin with blue, green and red in turn.
constexpr int32_t GroupPixels = 16;

// The bits of GroupPixels pixels of a mask row from pixel x on, the first
// in bit 15, pixels at or past count clear. Three bytes hold them from any
// bit on; near the end of the row the chunk reader takes care to stay in it.
inline uint32_t GroupBits(VRSMaskRow row, int32_t count, int32_t x) {
    if (!row.bits && x + GroupPixels <= count)
        return 0xFFFF;
    const int32_t bit = row.first + x;
    const int32_t byte = bit >> 3;
    if (!row.bits || x + GroupPixels > count || byte + 2 > (row.first + count - 1) >> 3)
        return Chunk(row, count, x) >> 16;
    const uint8_t* at = row.bits + byte;
    const uint32_t bytes = uint32_t(at[0]) << 16 | uint32_t(at[1]) << 8 | at[2];
    return bytes << (bit & 7) >> 8 & 0xFFFF;
}

// Groups whose pixels are all set are tinted whole, clear ones are not touched.
__attribute__((target("sse2"))) void TintMaskedBlocks(uint8_t* row, int32_t pixels, VRSMaskRow a, VRSMaskRow b,
                                                      uint32_t colour, int32_t weight) {
    const PixelChannels channels(colour);
    const MaskedTint masked(channels, weight);
    for (int32_t x = 0; x < pixels; x += GroupPixels) {
        const uint32_t bits = GroupBits(a, pixels, x) & GroupBits(b, pixels, x);
        uint8_t* group = row + 3 * x;
        if (bits == 0xFFFF) {
            for (int32_t block = 0; block < 3; ++block)
                TintBlock(group + 16 * block, masked.tint.added[block], masked.tint.share);
        } else if (bits != 0) {
            TintSelectedPixels(group, std::min(pixels - x, GroupPixels), bits, masked, channels, weight);
        }
    }
}

// Of a chunk that is not 0: how many pixels come before its first set one.
int32_t LeadingClear(uint32_t chunk) {
    return __builtin_clz(chunk);
}

// Offsets [first, end) of an area, cut so that start + offset lies in [0, limit).
struct Offsets {
    int64_t first;
    int64_t end;

    void CutTo(int64_t start, int64_t limit) {
        first = std::max(first, -start);
        end = std::min(end, limit - start);
    }
    int32_t Count() const { return static_cast<int32_t>(std::max<int64_t>(end - first, 0)); }
};

// A one-bit mask and where the area's corner lies in it; null bits: no mask.
struct AreaMask {
    const uint8_t* bits;
    int32_t width, height, x, y;
};

void TintArea(uint8_t* bits, int32_t bitmapWidth, int32_t bitmapHeight, int32_t x, int32_t y, int32_t width,
              int32_t height, uint32_t colour, int32_t weight, const AreaMask& mask) {
    if (!bits || weight < 0 || bitmapWidth <= 0)
        return;
    weight = VRSClampWeight(weight);
    Offsets columns{0, width}, rows{0, height};
    columns.CutTo(x, bitmapWidth);
    rows.CutTo(y, bitmapHeight);
    if (mask.bits) {
        columns.CutTo(mask.x, mask.width);
        rows.CutTo(mask.y, mask.height);
    }
    const int64_t stride = KTPackedDib::Stride(bitmapWidth, 24);
    const int64_t maskStride = KTPackedDib::Stride(mask.width, 1);
    for (int64_t j = rows.first; j < rows.end; ++j) {
        uint8_t* row = bits + (y + j) * stride + 3 * (x + columns.first);
        const VRSMaskRow maskRow = mask.bits ? VRSMaskRow{mask.bits + (mask.y + j) * maskStride,
                                                          static_cast<int32_t>(mask.x + columns.first)}
                                             : VRSMaskRow{};
        if (mask.bits)
            VRSTintMaskedRow24(row, columns.Count(), maskRow, {}, colour, weight);
        else
            VRSTintRow24(row, columns.Count(), colour, weight);
    }
}

// The source pixel of each target pixel along one axis of a stretch: a
// line from (0, 0) to (source, target) walked a pixel at a time along the
// longer of the two, the error term starting half a pixel in. Several
// source pixels on one target pixel leave it the last or the first of them.
std::vector<int32_t> StretchSources(int32_t source, int32_t target, bool lastOfMany) {
    if (target == 1 && source > 1)
        --source;
    std::vector<int32_t> sources(std::max(target, 0));
    if (source > target) {
        int64_t error = 3 * int64_t(target) - 2 * int64_t(source);
        bool fresh = true;
        for (int32_t s = 0, t = 0; s < source && t < target; ++s) {
            if (fresh || lastOfMany)
                sources[t] = s;
            fresh = error > 0;
            error += fresh ? 2 * (int64_t(target) - source) : 2 * int64_t(target);
            t += fresh;
        }
        return sources;
    }
    int64_t error = 3 * int64_t(source) - 2 * int64_t(target);
    for (int32_t t = 0, s = 0; t < target; ++t) {
        sources[t] = s;
        const bool next = error > 0;
        error += next ? 2 * (int64_t(source) - target) : 2 * int64_t(source);
        s += next;
    }
    return sources;
}

// The pixels of the row at the given columns, one after another from out.
void GatherInto(const uint8_t* row, int32_t bytesPerPixel, const std::vector<int32_t>& columns, uint8_t* out) {
    for (const int32_t column : columns) {
        std::memcpy(out, row + int64_t(column) * bytesPerPixel, bytesPerPixel);
        out += bytesPerPixel;
    }
}

} // namespace

void VRSBlendRow24(uint8_t* target, const uint8_t* source, int32_t pixels, int32_t weight, VRSBlendForm form) {
    BlendInForm(target, source, 3 * pixels, weight, form);
}

void VRSBlendRow8(uint8_t* target, const uint8_t* source, int32_t pixels, int32_t weight,
                  const VRSIndexedColours& colours) {
    for (int32_t i = 0; i < pixels; ++i) {
        const VRSPaletteColour& s = colours.table[source[i]];
        const VRSPaletteColour& d = colours.table[target[i]];
        target[i] = colours.Nearest(VRSMixPlain(s.red, d.red, weight), VRSMixPlain(s.green, d.green, weight),
                                    VRSMixPlain(s.blue, d.blue, weight));
    }
}

void VRSTintRow24(uint8_t* row, int32_t pixels, uint32_t colour, int32_t weight) {
    const PixelChannels channels(colour);
    const int32_t count = 3 * pixels;
    for (int32_t i = HasSSE2() ? TintBlocks(row, count, TintConstants(channels, weight)) : 0; i < count; ++i)
        row[i] = VRSTintChannel(row[i], channels.channel[i % 3], weight);
}

void VRSBlendRow32(uint8_t* target, const uint8_t* source, int32_t pixels, int32_t weight, VRSBlendForm form) {
    BlendInForm(target, source, 4 * pixels, weight, form);
}

void VRSTintRow32(uint8_t* row, int32_t pixels, uint32_t colour, int32_t weight) {
    const QuadChannels channels(colour);
    const int32_t count = 4 * pixels;
    for (int32_t i = HasSSE2() ? TintQuadBlocks(row, count, channels, weight) : 0; i < count; ++i)
        row[i] = VRSTintChannel(row[i], channels.channel[i % 4], weight);
}

void VRSTintMaskedRow24(uint8_t* row, int32_t pixels, VRSMaskRow a, VRSMaskRow b, uint32_t colour, int32_t weight) {
    if (HasSSE2())
        TintMaskedBlocks(row, pixels, a, b, colour, weight);
    else
        VRSForEachRun(pixels, a, b, [&](int32_t start, int32_t length) {
            VRSTintRow24(row + 3 * start, length, colour, weight);
        });
}

void VRSTintRow8(uint8_t* row, int32_t pixels, uint32_t colour, int32_t weight, const VRSIndexedColours& colours) {
    const PixelChannels channels(colour);
    for (int32_t i = 0; i < pixels; ++i) {
        const VRSPaletteColour& p = colours.table[row[i]];
        row[i] = colours.Nearest(VRSMixPlain(channels.channel[2], p.red, weight),
                                 VRSMixPlain(channels.channel[1], p.green, weight),
                                 VRSMixPlain(channels.channel[0], p.blue, weight));
    }
}

void VRSCopyMaskedRow32(uint8_t* target, const uint8_t* source, int32_t pixels, VRSMaskRow mask) {
    for (int32_t x = 0; x < pixels; x += ChunkPixels) {
        const uint32_t bits = Chunk(mask, pixels, x);
        if (bits == AllSet) {
            std::memcpy(target + 4 * x, source + 4 * x, 4 * ChunkPixels);
            continue;
        }
        for (int32_t i = 0; bits != 0 && i < ChunkPixels; ++i)
            if (bits >> (31 - i) & 1)
                std::memcpy(target + 4 * (x + i), source + 4 * (x + i), 4);
    }
}

int32_t VRSNextRun(int32_t count, VRSMaskRow a, VRSMaskRow b, int32_t from, int32_t& length) {
    length = 0;
    int32_t start = from;
    uint32_t chunk = 0;
    while (start < count && (chunk = BothChunks(a, b, count, start)) == 0)
        start += ChunkPixels;
    if (start >= count)
        return count;
    start += LeadingClear(chunk);
    int32_t end = start;
    while (end < count && (chunk = BothChunks(a, b, count, end)) == AllSet)
        end += ChunkPixels;
    if (end < count)
        end += LeadingClear(~chunk);
    length = end - start;
    return start;
}

void VRSGatherPixels(const uint8_t* row, int32_t bytesPerPixel, const std::vector<int32_t>& columns,
                     std::vector<uint8_t>& gathered) {
    gathered.resize(columns.size() * bytesPerPixel);
    GatherInto(row, bytesPerPixel, columns, gathered.data());
}

VRSMaskRow VRSGatherBits(VRSMaskRow row, const std::vector<int32_t>& columns, std::vector<uint8_t>& gathered) {
    if (!row.bits)
        return row;
    gathered.assign((columns.size() + 7) / 8, 0);
    for (size_t i = 0; i < columns.size(); ++i) {
        const int64_t bit = int64_t(row.first) + columns[i];
        if (row.bits[bit >> 3] & 0x80 >> (bit & 7))
            gathered[i >> 3] |= static_cast<uint8_t>(0x80 >> (i & 7));
    }
    return {gathered.data(), 0};
}

void TintRect(uint8_t* bits, uint32_t colour, int32_t x, int32_t y, int32_t bitmapWidth, int32_t bitmapHeight,
              int32_t width, int32_t height, int32_t weight) {
    TintArea(bits, bitmapWidth, bitmapHeight, x, y, width, height, colour, weight, {nullptr, 0, 0, 0, 0});
}

void TintRectMasked(const uint8_t* mask, int32_t maskWidth, int32_t maskHeight, int32_t maskX, int32_t maskY,
                    uint32_t colour, int32_t bitmapWidth, int32_t bitmapHeight, int32_t x, int32_t y, int32_t width,
                    int32_t height, uint8_t* bits, int32_t weight) {
    if (mask)
        TintArea(bits, bitmapWidth, bitmapHeight, x, y, width, height, colour, weight,
                 {mask, maskWidth, maskHeight, maskX, maskY});
}

// A target row whose source row is the one above's is a copy of the row above.
void VRSStretchBlock32(const VRSPixelBlock32& source, const VRSPixelBlock32& target) {
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0)
        return;
    const std::vector<int32_t> columns = StretchSources(source.width, target.width, true);
    const std::vector<int32_t> rows = StretchSources(source.height, target.height, false);
    const size_t rowBytes = size_t(target.width) * 4;
    for (int32_t y = 0; y < target.height; ++y) {
        uint8_t* to = target.bits + int64_t(y) * target.stride;
        if (y > 0 && rows[y] == rows[y - 1]) {
            std::memcpy(to, to - target.stride, rowBytes);
            continue;
        }
        GatherInto(source.bits + int64_t(rows[y]) * source.stride, 4, columns, to);
    }
}
