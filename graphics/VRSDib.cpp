/*
 * Keeps a bitmap header, its colour table and its pixel rows, either as a view of others' memory
 * or in an owned block, and builds one-bit masks from a key. A header is taken through Reset,
 * Measure and View, so the stored sizes fit the header in use; the creating methods allocate
 * through Own before View. BuildMask picks a pixel test by depth and FillMask runs it over the
 * picture. Masks, flips and global copies reach rows through RowAddress, which hides the stored
 * row order.
 */
#include "graphics/VRSDib.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "graphics/VRSPaletteColour.h"
#include "vrsfile/KTPackedDib.h"

namespace {

constexpr int64_t Largest = std::numeric_limits<int32_t>::max();
constexpr int32_t HeaderSize = sizeof(BITMAPINFOHEADER);
constexpr RGBQUAD MaskColours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};

// Whether a pixel of 1, 2, 4 or 8 bits has the key: a table over the indices.
class IndexKey {
public:
    // A flagged key marks the one index in its low byte. Otherwise each index whose table colour
    // equals the key is marked, duplicates included.
    IndexKey(const VRSDib& source, uint32_t key) {
        if (key & VRSPaletteIndexFlag) {
            keyed[key & 0xFF] = true;
            return;
        }
        // Indices past the colour table have no colour, so they match no key.
        const RGBQUAD* table = source.GetColourTable();
        // The clamp keeps the loop inside the 256 places of keyed, however long the table is.
        const int32_t count = std::min(source.GetColourCount(), 256);
        for (int32_t i = 0; i < count; ++i)
            keyed[i] = table[i].rgbRed == (key & 0xFF) && table[i].rgbGreen == (key >> 8 & 0xFF) &&
                       table[i].rgbBlue == (key >> 16 & 0xFF);
    }
    bool operator[](uint32_t index) const { return keyed[index]; }

private:
    bool keyed[256] = {};
};

} // namespace

// A refused header shows only in GetHeader answering null.
VRSDib::VRSDib(BITMAPINFOHEADER* packed) {
    AttachPacked(packed);
}

bool VRSDib::AttachPacked(BITMAPINFOHEADER* packed) {
    Reset();
    return View(packed, nullptr);
}

bool VRSDib::Attach(BITMAPINFOHEADER* newHeader, void* newBits) {
    Reset();
    return newBits ? View(newHeader, static_cast<uint8_t*>(newBits)) : false;
}

// The source must not lie in this DIB's own block: Reset frees that before the source is read.
VRSDib* VRSDib::Create(const BITMAPINFOHEADER* source) {
    Reset();
    Layout layout;
    if (!Measure(source, layout))
        return nullptr;
    BITMAPINFOHEADER* copy = Own(size_t(HeaderSize) + layout.tableSize + layout.imageSize);
    if (!copy)
        return nullptr;
    *copy = *source;
    // The copy is packed behind a plain header whatever the source's header was.
    copy->biSize = HeaderSize;
    std::memcpy(copy + 1, source + 1, layout.tableSize);
    View(copy, nullptr);
    return this;
}

VRSDib* VRSDib::CreateMask(const BITMAPINFOHEADER* shape) {
    return OwnMaskHeader(shape, nullptr);
}

VRSDib* VRSDib::CreateMaskOn(const BITMAPINFOHEADER* shape, void* maskBits) {
    return maskBits ? OwnMaskHeader(shape, static_cast<uint8_t*>(maskBits)) : nullptr;
}

RGBQUAD* VRSDib::GetColourTable() const {
    return header ? reinterpret_cast<RGBQUAD*>(header + 1) : nullptr;
}

int32_t VRSDib::GetColourCount() const {
    // A header that was taken has a table that fits in 32 bits.
    return header ? static_cast<int32_t>(KTPackedDib::ColourCount(*header)) : 0;
}

uint8_t* VRSDib::RowAddress(int32_t y) const {
    if (!bits || y < 0 || y >= rows)
        return nullptr;
    // In a bottom-up DIB of 4 rows, y = 0 is memory row 3 and y = 3 is memory row 0.
    const int32_t memoryRow = IsTopDown() ? y : rows - 1 - y;
    return bits + static_cast<size_t>(memoryRow) * stride;
}

uint8_t* VRSDib::PixelAddress(int32_t x, int32_t y, int32_t* slot) const {
    uint8_t* row = RowAddress(y);
    if (!row || x < 0 || x >= header->biWidth)
        return nullptr;
    const int32_t depth = header->biBitCount;
    // At 4 bits, x = 5 lies in byte 2 of the row, slot 0: the low half, as the first pixel of a
    // byte is its highest.
    if (slot) {
        const int32_t perByte = depth == 1 || depth == 2 || depth == 4 ? 8 / depth : 1;
        *slot = perByte - 1 - x % perByte;
    }
    // Multiplied in 64 bits, since a row whose bytes fit in 32 bits can hold more bits than that.
    return row + static_cast<int64_t>(x) * depth / 8;
}

// Swaps rows from both ends inward, then turns the sign of the height, so each picture row keeps
// its y. Of 5 rows, 0 and 4 then 1 and 3 change places and row 2 stays. In a view, this writes to
// the memory that others own.
void VRSDib::FlipToBottomUp() {
    if (!IsTopDown())
        return;
    if (bits) {
        for (int32_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(RowAddress(top), RowAddress(top) + stride, RowAddress(bottom));
    }
    header->biHeight = rows;
}

// Bytes go over in memory order, whatever the strides and row orders, so the picture survives only
// between DIBs of the same layout.
void VRSDib::CopyBits(const VRSDib& other) {
    if (bits && other.bits)
        std::memmove(bits, other.bits, std::min(imageSize, other.imageSize));
}

bool VRSDib::BuildMask(const VRSDib& source, uint32_t key) {
    if (!bits || GetBitCount() != 1 || !source.bits || source.GetWidth() != GetWidth() ||
        source.GetHeight() != GetHeight())
        return false;
    const int32_t depth = source.GetBitCount();
    // The low byte of the key is red, as in a COLORREF: 0x0000FF is pure red.
    const uint8_t red = key & 0xFF, green = key >> 8 & 0xFF, blue = key >> 16 & 0xFF;
    switch (depth) {
    case 8: {
        // A byte a pixel, apart from the packed depths: a mask is rebuilt
        // over the whole picture after every frame of a sequence.
        const IndexKey keyed(source, key);
        FillMask(source, [&](const uint8_t* row, int32_t x) { return keyed[row[x]]; });
        return true;
    }
    case 1:
    case 2:
    case 4: {
        const IndexKey keyed(source, key);
        const int32_t perByte = 8 / depth;
        const uint32_t lowBits = (1u << depth) - 1;
        FillMask(source, [&](const uint8_t* row, int32_t x) {
            // At 2 bits, pixel 5 is in byte 1 with a shift of (4 - 1 - 1) * 2 = 4.
            const int32_t shift = (perByte - 1 - x % perByte) * depth;
            return keyed[row[x / perByte] >> shift & lowBits];
        });
        return true;
    }
    case 16:
        FillMask(source, [&](const uint8_t* row, int32_t x) {
            // Each 5-bit channel is widened to the top of a byte with its low three bits 0, and
            // must then equal the key's channel. Pixel 0x7C00 gives red 248, green 0, blue 0. Bit
            // 15 plays no part.
            const uint32_t pixel = row[2 * x] | row[2 * x + 1] << 8;
            return (pixel >> 7 & 0xF8) == red && (pixel >> 2 & 0xF8) == green && (pixel << 3 & 0xF8) == blue;
        });
        return true;
    case 24:
    case 32: {
        const int32_t size = depth / 8;
        FillMask(source, [&](const uint8_t* row, int32_t x) {
            // The pixel's bytes run blue, green, red; the fourth byte of a 32-bit pixel is not
            // compared.
            const uint8_t* pixel = row + size * x;
            return pixel[0] == blue && pixel[1] == green && pixel[2] == red;
        });
        return true;
    }
    default:
        return false;
    }
}

// Both DIBs are walked by picture row, so the mask and its source may be stored in opposite row
// orders. A width of 10 writes two bytes a row; with no pixel keyed they are 0xFF and 0xC0.
template <typename Matches>
void VRSDib::FillMask(const VRSDib& source, Matches matches) {
    const int32_t width = GetWidth();
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* sourceRow = source.RowAddress(y);
        uint8_t* maskRow = RowAddress(y);
        // Bits are written first pixel highest; the unused low bits of the
        // last byte stay 0.
        for (int32_t x = 0; x < width; x += 8) {
            uint8_t byte = 0;
            for (int32_t bit = 0; bit < 8 && x + bit < width; ++bit) {
                if (!matches(sourceRow, x + bit))
                    byte |= 0x80 >> bit;
            }
            maskRow[x / 8] = byte;
        }
    }
}

BITMAPINFOHEADER* VRSDib::CopyToGlobal() const {
    if (!bits)
        return nullptr;
    const size_t tableSize = size_t(GetColourCount()) * sizeof(RGBQUAD);
    HGLOBAL handle = GlobalAlloc(GMEM_DDESHARE, HeaderSize + tableSize + imageSize);
    auto* copy = handle ? static_cast<BITMAPINFOHEADER*>(GlobalLock(handle)) : nullptr;
    // A block that was allocated but could not be locked is freed before giving up.
    if (!copy) {
        if (handle)
            GlobalFree(handle);
        return nullptr;
    }
    *copy = *header;
    copy->biSize = HeaderSize;
    copy->biHeight = rows;
    std::memcpy(copy + 1, GetColourTable(), tableSize);
    uint8_t* copyBits = PackedBits(copy);
    // Stored bottom-up: the first row in the block is the picture's last.
    for (int32_t y = 0; y < rows; ++y)
        std::memcpy(copyBits + static_cast<size_t>(rows - 1 - y) * stride, RowAddress(y), stride);
    return copy;
}

// With 256 table entries the rows begin 40 + 1024 = 1064 bytes into the block.
uint8_t* VRSDib::PackedBits(BITMAPINFOHEADER* packed) {
    return reinterpret_cast<uint8_t*>(packed + 1) + static_cast<size_t>(KTPackedDib::ColourCount(*packed)) * sizeof(RGBQUAD);
}

// Refuses sizes before anything is allocated or addressed by them. Row bytes and row count are
// each held to 32 bits before the test multiplies them, so the 64-bit product cannot overflow.
bool VRSDib::Measure(const BITMAPINFOHEADER* dibHeader, Layout& layout) {
    if (!dibHeader || dibHeader->biWidth < 0)
        return false;
    const int64_t rowBytes = KTPackedDib::Stride(dibHeader->biWidth, dibHeader->biBitCount);
    // Widened before the sign is turned: the lowest 32-bit height has no positive 32-bit
    // counterpart, and comes out one above Largest, so it is refused.
    const int64_t rowCount = dibHeader->biHeight < 0 ? -int64_t(dibHeader->biHeight) : dibHeader->biHeight;
    const int64_t tableSize = int64_t(KTPackedDib::ColourCount(*dibHeader)) * int64_t(sizeof(RGBQUAD));
    // Each size is then a plain int32, and so is the whole packed block.
    if (rowBytes > Largest || rowCount > Largest || HeaderSize + tableSize + rowBytes * rowCount > Largest)
        return false;
    layout = {int32_t(rowBytes), int32_t(rowCount), int32_t(rowBytes * rowCount), int32_t(tableSize)};
    return true;
}

// Only an owned block is freed; viewed memory is just let go.
void VRSDib::Reset() {
    header = nullptr;
    bits = nullptr;
    block.reset();
    imageSize = stride = rows = 0;
}

// On success the owned block is left alone, because Create and OwnMaskHeader pass a header that
// lies in it. Callers that attach others' memory therefore call Reset first.
bool VRSDib::View(BITMAPINFOHEADER* newHeader, uint8_t* newBits) {
    Layout layout;
    if (!Measure(newHeader, layout)) {
        Reset();
        return false;
    }
    header = newHeader;
    bits = newBits ? newBits : PackedBits(newHeader);
    stride = layout.stride;
    rows = layout.rows;
    imageSize = layout.imageSize;
    return true;
}

// The nothrow form answers null instead of throwing, and the trailing parentheses zero the block,
// which gives new DIBs their blank rows.
BITMAPINFOHEADER* VRSDib::Own(size_t size) {
    block.reset(new (std::nothrow) uint8_t[size]());
    return reinterpret_cast<BITMAPINFOHEADER*>(block.get());
}

VRSDib* VRSDib::OwnMaskHeader(const BITMAPINFOHEADER* shape, uint8_t* keptBits) {
    Reset();
    if (!shape)
        return nullptr;
    // The colours-used field stays 0, which at one bit means the full table of two entries,
    // matching MaskColours.
    BITMAPINFOHEADER mask = {};
    mask.biSize = HeaderSize;
    mask.biWidth = shape->biWidth;
    mask.biHeight = shape->biHeight;
    mask.biPlanes = 1;
    mask.biBitCount = 1;
    mask.biCompression = BI_RGB;
    Layout layout;
    if (!Measure(&mask, layout))
        return nullptr;
    mask.biSizeImage = layout.imageSize;
    // Over kept rows the block is just 40 + 8 = 48 bytes, the header and two colours.
    BITMAPINFOHEADER* owned = Own(sizeof(mask) + sizeof(MaskColours) + (keptBits ? 0 : layout.imageSize));
    if (!owned)
        return nullptr;
    *owned = mask;
    std::memcpy(owned + 1, MaskColours, sizeof(MaskColours));
    View(owned, keptBits);
    return this;
}
