#pragma once
#include <cstdint>
#include <memory>

#include <windows.h>

// A device-independent bitmap in memory: a BITMAPINFOHEADER followed by its
// colour table, and the pixel rows, either packed right behind the table or
// stored elsewhere. The DIB is a view of memory that others own, or owns the
// block of its header (and, when packed, of its rows).
//
// Row stride and image size are worked out in 64 bits; a header whose width
// is negative or whose packed form would not fit in 32 bits is refused, and
// the DIB stays empty. An empty DIB has no header and no bits, answers null
// for every pixel and changes nothing.
class VRSDib {
public:
    VRSDib() = default;
    // A view of a packed DIB; see AttachPacked.
    explicit VRSDib(BITMAPINFOHEADER* packed);
    VRSDib(const VRSDib&) = delete;
    VRSDib& operator=(const VRSDib&) = delete;
    ~VRSDib() = default;

    // A view of a packed DIB (header, colour table, rows). The block owned
    // before, if any, is freed first. False, leaving the DIB empty, when the
    // header is refused.
    bool AttachPacked(BITMAPINFOHEADER* packed);
    // A view of a header (with its colour table behind it) and rows stored
    // elsewhere; false, leaving the DIB empty, without rows.
    bool Attach(BITMAPINFOHEADER* header, void* bits);
    // An owned packed DIB with a copy of the header and its colour table and
    // zero-filled rows. This DIB, or null (and empty) when the header is
    // refused or there is no memory for it: its sizes may come from a file.
    VRSDib* Create(const BITMAPINFOHEADER* header);
    // An owned, zero-filled one-bit DIB of the header's width and height
    // (the sign of the height kept), colour table black then white; null
    // (and empty) as Create.
    VRSDib* CreateMask(const BITMAPINFOHEADER* header);
    // The same one-bit header over rows the caller keeps; only the header is owned.
    VRSDib* CreateMaskOn(const BITMAPINFOHEADER* header, void* bits);

    // Empties the DIB, freeing what it owns.
    void Clear() { Reset(); }

    BITMAPINFOHEADER* GetHeader() const { return header; }
    uint8_t* GetBits() const { return bits; }
    int32_t GetImageSize() const { return imageSize; }
    int32_t GetStride() const { return stride; }
    bool IsOwner() const { return block != nullptr; }
    int32_t GetWidth() const { return header ? header->biWidth : 0; }
    // The number of rows, whatever the row order.
    int32_t GetHeight() const { return rows; }
    int32_t GetBitCount() const { return header ? header->biBitCount : 0; }
    // The first row in memory is the top row.
    bool IsTopDown() const { return header && header->biHeight < 0; }
    RGBQUAD* GetColourTable() const;
    // The entries the colour table holds.
    int32_t GetColourCount() const;

    // The first byte of row y, counted from the top; null outside the picture.
    uint8_t* RowAddress(int32_t y) const;
    // The byte holding pixel (x, y), y counted from the top; null outside the
    // picture. The slot is the pixel's place in that byte, counted in pixels
    // from the low end: 7 - x mod 8 at 1 bit, 3 - x mod 4 at 2 bits,
    // 1 - x mod 2 at 4 bits, else 0.
    uint8_t* PixelAddress(int32_t x, int32_t y, int32_t* slot = nullptr) const;

    // A top-down DIB becomes bottom-up, keeping its picture.
    void FlipToBottomUp();
    // Copies the other DIB's rows over these, as many bytes as both hold.
    void CopyBits(const VRSDib& other);
    // Fills this one-bit mask from a source of the same width and height:
    // 0 where the source pixel has the key colour, 1 elsewhere. The key is an
    // RGB colour, or for palette DIBs a palette-index colour. False, changing
    // nothing, when this is not such a mask or the source has a depth other
    // than 1, 2, 4, 8, 16 (5-5-5), 24 or 32.
    bool BuildMask(const VRSDib& source, uint32_t key);
    // A packed copy, stored bottom-up, in a locked GMEM_DDESHARE global block;
    // the caller unlocks and frees it. Null for an empty DIB or when no block
    // can be had.
    BITMAPINFOHEADER* CopyToGlobal() const;

private:
    struct Layout {
        int32_t stride;
        int32_t rows;
        int32_t imageSize;
        int32_t tableSize; // in bytes
    };
    static bool Measure(const BITMAPINFOHEADER* header, Layout& layout);
    // Where the rows of a packed DIB begin, once its header is measured.
    static uint8_t* PackedBits(BITMAPINFOHEADER* packed);

    void Reset();
    // Takes the header and its rows (null: packed behind it) when the header
    // is measured; otherwise empties the DIB.
    bool View(BITMAPINFOHEADER* newHeader, uint8_t* newBits);
    // Takes a new block of the given size, zero-filled, as the owned header;
    // null when there is no memory for it.
    BITMAPINFOHEADER* Own(size_t size);
    // An owned one-bit header shaped like the given one, with its rows
    // packed behind it, or over the rows that the caller keeps.
    VRSDib* OwnMaskHeader(const BITMAPINFOHEADER* shape, uint8_t* keptBits);
    template <typename Matches>
    void FillMask(const VRSDib& source, Matches matches);

    BITMAPINFOHEADER* header = nullptr;
    uint8_t* bits = nullptr;
    int32_t imageSize = 0;
    std::unique_ptr<uint8_t[]> block;
    int32_t stride = 0;
    int32_t rows = 0;
};
