/*
 * Reads a Targa file front to back: header, id, colour map, then pixels. ReadTgaFile fills the
 * context's information from the header and stops there unless loading is wanted. ReadPicture then
 * checks the header, allocates the DIBs, reads the map and fills the rows, drawing each pixel from
 * a PixelSource that hides whether the data are packed. The DIB has to exist before the map is
 * read, as the map goes straight into its colour table. Store finally passes the finished blocks
 * to the context.
 */
#include "imagefilters/VRSTgaReader.h"

#include <algorithm>
#include <cstring>

#include "imagefilters/VRSFilterFile.h"
#include "imagefilters/VRSFilterMemory.h"
#include "imagefilters/VRSImageFilterCall.h"
#include "imagefilters/VRSImageFilterList.h"
#include "vrsfile/KTPackedDib.h"

namespace {

constexpr size_t ReadBufferSize = 102400;
constexpr size_t HeaderSize = 18;
constexpr int32_t LargestSide = 32767;
constexpr uint8_t TopDown = 0x20;
constexpr uint8_t RunPacket = 0x80;
constexpr int64_t LongestPacket = 128;
constexpr int32_t TableSize = 256;

enum ImageType : uint8_t { Mapped = 1, Truecolour = 2, Grey = 3, RunLength = 8 };

struct TgaHeader {
    uint8_t idLength;
    uint8_t mapType;
    uint8_t imageType;
    uint16_t mapFirst;
    uint16_t mapLength;
    uint8_t mapEntryBits;
    uint16_t width;
    uint16_t height;
    uint8_t depth;
    uint8_t descriptor;

    // Drops the run-length bit, so type 10 (run-length truecolour) gives 2.
    uint8_t Kind() const { return imageType & ~RunLength; }
    bool HasMap() const { return mapType == 1; }
    // The bytes of the colour map that the file holds, read or not.
    int64_t MapBytes() const { return HasMap() ? int64_t(mapLength) * ((mapEntryBits + 1) / 8) : 0; }
};

// How the pixels become DIB rows.
struct Layout {
    int32_t width;
    int32_t height;
    int32_t pixelBytes;
    bool runLength;
    bool topDown;
    int32_t depth; // the DIB's: 24 or 8
    int32_t stride;
    bool alpha; // a 32-bit picture whose alpha is wanted
    int32_t alphaStride;
};

// Targa words are little-endian: bytes 0x34, 0x12 give 0x1234.
uint16_t Word(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }

// The values fill TgaHeader in the order its fields are declared, so the two must change together.
// Bytes 8 to 11, the picture's origin, are passed over.
TgaHeader ParseHeader(const uint8_t* bytes) {
    return {bytes[0],         bytes[1],          bytes[2],  Word(bytes + 3), Word(bytes + 5),
            bytes[7],         Word(bytes + 12),  Word(bytes + 14), bytes[16], bytes[17]};
}

// Runs before any check of the header, so it can describe a picture that LayOut goes on to refuse.
void Inform(VRSImageFilterInformation& information, const TgaHeader& header) {
    const int32_t depth = header.depth;
    information.kind = header.imageType;
    information.variant = header.imageType & RunLength ? 1 : 0;
    information.width = header.width;
    information.height = header.height;
    information.bits[0] = information.bits[1] = uint16_t(depth);
    information.planes[0] = information.planes[1] = 1;
    information.colours = depth == 16 ? 32768 : depth == 32 ? 16777216 : FilterColourCount(depth);
    // Pixels of 16 and 32 bits are counted at the 24 bits they have in the DIB.
    const int32_t stored = depth == 16 || depth == 32 ? 24 : depth;
    information.imageBytes = FilterSaturated(int64_t(header.height) * KTPackedDib::Stride(header.width, stored));
}

bool KnownType(uint8_t imageType) {
    const uint8_t kind = imageType & ~RunLength;
    // Accepts 1 to 3 and 9 to 11. Types 0 and 8 fail for having no kind, and 4 or 32 for a bit
    // outside the mask.
    return (imageType & ~(RunLength | 3)) == 0 && kind >= Mapped && kind <= Grey;
}

// Colour-mapped and grey pictures are 8-bit DIBs, so their pixels must be
// single bytes; truecolour pixels fill 24-bit ones.
bool DepthFitsType(const TgaHeader& header, int32_t depth) {
    return header.Kind() == Truecolour ? depth == 16 || depth == 24 || depth == 32 : depth == 8;
}

// A map that comes with a truecolour or grey picture is not judged, since ReadMapAndId merely
// skips its bytes.
bool MapFits(const TgaHeader& header) {
    if (header.Kind() != Mapped)
        return true;
    const uint8_t bits = header.mapEntryBits;
    return header.HasMap() && header.mapLength > 0 && header.mapLength <= TableSize &&
           (bits == 15 || bits == 16 || bits == 24 || bits == 32);
}

VRSImageFilterError LayOut(const TgaHeader& header, bool maskWanted, Layout& layout) {
    if (!KnownType(header.imageType) || header.width < 2 || header.height < 2)
        return FilterBadTarga;
    // The limit keeps a row of 24-bit pixels below 100,000 bytes, well within the int32_t strides.
    if (header.width > LargestSide || header.height > LargestSide)
        return FilterTooLarge;
    // Fifteen-bit pixels occupy two bytes; without this, pixelBytes would come out as 15 / 8 = 1.
    const int32_t depth = header.depth == 15 ? 16 : header.depth;
    if (!DepthFitsType(header, depth) || !MapFits(header))
        return FilterBadTarga;
    layout.width = header.width;
    layout.height = header.height;
    layout.pixelBytes = depth / 8;
    layout.runLength = (header.imageType & RunLength) != 0;
    layout.topDown = (header.descriptor & TopDown) != 0;
    layout.depth = header.Kind() == Truecolour ? 24 : 8;
    layout.stride = int32_t(KTPackedDib::Stride(layout.width, layout.depth));
    layout.alpha = maskWanted && depth == 32;
    layout.alphaStride = int32_t(KTPackedDib::Stride(layout.width, 8));
    return FilterSuccess;
}

// The most rows the pixel data could fill: a run packet of one pixel value
// gives 128 pixels. Raw data are held to the same bound, as a raw picture
// cut short keeps the rows it holds, the rest black.
int64_t FillableRows(const Layout& layout, int64_t remaining) {
    if (remaining <= 0)
        return 0;
    // Counts the packets that fit, rounding up, at 128 pixels each. With 10 bytes left and 3-byte
    // pixels that is (10 + 3) / 4 = 3 packets or 384 pixels, which at width 100 make 4 rows.
    const int64_t pixels = (remaining + layout.pixelBytes) / (1 + layout.pixelBytes) * LongestPacket;
    return (pixels + layout.width - 1) / layout.width;
}

// Only an 8-bit DIB has this table; at 24 bits the pixel rows begin here instead.
RGBQUAD* TableOf(KTGlobalBlock& dib) { return reinterpret_cast<RGBQUAD*>(dib.Data() + sizeof(BITMAPINFOHEADER)); }

// A DIB of the picture's size: its header and, at 8 bits, the grey ramp.
VRSImageFilterError AllocateDib(const Layout& layout, int32_t depth, int32_t stride, int64_t remaining,
                                KTGlobalBlock& dib) {
    // RowOf works out the same prefix to find the rows, so both must agree.
    const int64_t prefix = int64_t(sizeof(BITMAPINFOHEADER)) + (depth == 8 ? TableSize * sizeof(RGBQUAD) : 0);
    const int64_t fillable = prefix + FillableRows(layout, remaining) * stride;
    VRSImageFilterError status =
        VRSFilterMemory::Allocate(prefix + int64_t(layout.height) * stride, fillable, FilterBadFile, dib);
    if (status != FilterSuccess)
        return status;
    const BITMAPINFOHEADER header = FilterDibHeader(layout.width, layout.height, depth, depth == 8 ? TableSize : 0);
    std::memcpy(dib.Data(), &header, sizeof(header));
    // Grey pictures and the alpha DIB keep this ramp; for a colour-mapped picture ReadColourMap
    // overwrites all of it.
    if (depth == 8)
        FilterWriteGreyRamp(TableOf(dib));
    return FilterSuccess;
}

// A 16-bit value xRRRRRGG GGGBBBBB, each channel shifted up.
RGBQUAD FromWord(uint16_t value, bool fillLowBits) {
    // Filling the low bits repeats the channel's top bits there, so 31 becomes 255 and 16 becomes
    // 132. Without it they give 248 and 128. Pixels are filled, colour map entries are not.
    auto widen = [fillLowBits](int channel) {
        return uint8_t(fillLowBits ? channel << 3 | channel >> 2 : channel << 3);
    };
    return {widen(value & 31), widen(value >> 5 & 31), widen(value >> 10 & 31), 0};
}

// The map's entries from its first index on, up to entry 255; entries
// below it stay black and entries past 255 are passed over.
VRSImageFilterError ReadColourMap(const TgaHeader& header, VRSFilterFile& file, RGBQUAD* table) {
    // Entries of 15 and 16 bits take 2 bytes, 24 bits take 3 and 32 bits take 4, none more than
    // the entry buffer holds.
    const size_t entryBytes = (header.mapEntryBits + 1) / 8;
    std::fill(table, table + TableSize, RGBQUAD{0, 0, 0, 0});
    uint8_t entry[4] = {};
    for (int32_t i = 0; i < header.mapLength; ++i) {
        if (!file.Read(entry, entryBytes))
            return FilterBadFile;
        const int32_t index = header.mapFirst + i;
        // Checked after the read, so that the file still ends up at the first pixel. A map of 10
        // entries from index 250 fills 250 to 255, and its last 4 are read and dropped.
        if (index >= TableSize)
            continue;
        // The file's order of blue, green, red is that of RGBQUAD; the fourth byte of a 32-bit
        // entry is left out.
        table[index] = entryBytes == 2 ? FromWord(Word(entry), false) : RGBQUAD{entry[0], entry[1], entry[2], 0};
    }
    return FilterSuccess;
}

// The file must stand just behind the header. Either way through leaves it at the pixel data.
VRSImageFilterError ReadMapAndId(const TgaHeader& header, VRSFilterFile& file, KTGlobalBlock& picture) {
    if (!file.Skip(header.idLength))
        return FilterBadFile;
    if (header.Kind() == Mapped)
        return ReadColourMap(header, file, TableOf(picture));
    return file.Skip(header.MapBytes()) ? FilterSuccess : FilterBadFile;
}

// The pixels of the file one by one, raw or from run-length packets that
// run on across rows.
class PixelSource {
public:
    PixelSource(VRSFilterFile& file, const Layout& layout)
        : file(file), bytes(size_t(layout.pixelBytes)), runLength(layout.runLength) {}

    // Gives the next pixel in file order, or false once the data run out. A raw packet's pixels
    // are read one at a time, while a run's pixel was read by StartPacket and is copied from
    // value.
    bool Next(uint8_t* pixel) {
        if (!runLength)
            return file.Read(pixel, bytes);
        // left outlives the call and the row, which is how a packet carries on into the next row.
        if (left == 0 && !StartPacket())
            return false;
        --left;
        if (!run)
            return file.Read(pixel, bytes);
        std::memcpy(pixel, value, bytes);
        return true;
    }

private:
    bool StartPacket() {
        uint8_t header = 0;
        if (!file.Byte(header))
            return false;
        // The low seven bits hold the count less one, so a packet has 1 to 128 pixels: 0x83 is a
        // run of 4, and 0x03 is 4 pixels stored singly.
        left = (header & ~RunPacket) + 1;
        run = (header & RunPacket) != 0;
        return !run || file.Read(value, bytes);
    }

    VRSFilterFile& file;
    size_t bytes;
    bool runLength;
    int32_t left = 0;
    bool run = false;
    uint8_t value[4] = {};
};

void PutPixel(const Layout& layout, const uint8_t* pixel, int32_t x, uint8_t* row, uint8_t* alphaRow) {
    if (layout.depth == 8) {
        // The byte is a table index, be it into the file's map or the grey ramp.
        row[x] = pixel[0];
        return;
    }
    uint8_t* out = row + 3 * x;
    if (layout.pixelBytes == 2) {
        const RGBQUAD colour = FromWord(Word(pixel), true);
        out[0] = colour.rgbBlue;
        out[1] = colour.rgbGreen;
        out[2] = colour.rgbRed;
        return;
    }
    // Targa keeps blue, green, red in the DIB's order, so three bytes go over unchanged. alphaRow
    // is null unless the mask is wanted, which LayOut grants to 32-bit pixels only; pixel[3] is
    // therefore a byte of this pixel.
    std::memcpy(out, pixel, 3);
    if (alphaRow)
        alphaRow[x] = pixel[3];
}

// The alpha block is allocated only when the layout asks for it.
struct Pictures {
    KTGlobalBlock picture;
    KTGlobalBlock alpha;
};

uint8_t* RowOf(KTGlobalBlock& dib, int32_t depth, int32_t stride, int32_t index) {
    const size_t prefix = sizeof(BITMAPINFOHEADER) + (depth == 8 ? TableSize * sizeof(RGBQUAD) : 0);
    // Multiplied as size_t, because the largest picture's last row starts at about 32766 * 98304,
    // beyond a signed 32-bit value.
    return dib.Data() + prefix + size_t(index) * size_t(stride);
}

// Rows in the file's order; rows the data do not reach stay 0, and a packet
// running past the last row is dropped.
VRSImageFilterError ReadRows(VRSImageFilterContext& context, VRSFilterFile& file, const Layout& layout,
                             Pictures& pictures) {
    PixelSource source(file, layout);
    uint8_t pixel[4] = {};
    for (int32_t r = 0; r < layout.height; ++r) {
        if (FilterReportProgress(context, int32_t((int64_t(r) + 1) * 100 / layout.height)))
            return FilterCancelled;
        // Targa rows normally run from the bottom up like the DIB's and keep their index. A
        // top-down file is turned over: row 0 of 10 goes to 9.
        const int32_t index = layout.topDown ? layout.height - 1 - r : r;
        uint8_t* row = RowOf(pictures.picture, layout.depth, layout.stride, index);
        uint8_t* alphaRow = layout.alpha ? RowOf(pictures.alpha, 8, layout.alphaStride, index) : nullptr;
        for (int32_t x = 0; x < layout.width; ++x) {
            // Data that end early still count as success and keep the pixels placed so far, unlike
            // a short header or map, which gives FilterBadFile.
            if (!source.Next(pixel))
                return FilterSuccess;
            PutPixel(layout, pixel, x, row, alphaRow);
        }
    }
    return FilterSuccess;
}

VRSImageFilterError ReadPicture(VRSImageFilterContext& context, VRSFilterFile& file, const TgaHeader& header,
                                Pictures& pictures) {
    Layout layout = {};
    VRSImageFilterError status = LayOut(header, context.maskWanted != 0, layout);
    if (status != FilterSuccess)
        return status;
    // Can turn negative when the header claims a longer id and map than the file holds;
    // FillableRows then answers 0.
    const int64_t remaining = file.Remaining() - header.idLength - header.MapBytes();
    status = AllocateDib(layout, layout.depth, layout.stride, remaining, pictures.picture);
    if (status == FilterSuccess && layout.alpha)
        status = AllocateDib(layout, 8, layout.alphaStride, remaining, pictures.alpha);
    // Each step runs only if the ones before it succeeded, and the first failure is the status
    // returned.
    if (status == FilterSuccess)
        status = ReadMapAndId(header, file, pictures.picture);
    if (status == FilterSuccess)
        status = ReadRows(context, file, layout, pictures);
    return status;
}

VRSImageFilterError Store(VRSImageFilterContext& context, Pictures& pictures) {
    // Release ends the blocks' ownership, so from here a failed store has to free them by hand,
    // the alpha handle possibly being null.
    HGLOBAL picture = pictures.picture.Release();
    HGLOBAL alpha = pictures.alpha.Release();
    VRSImageFilterError status = FilterStoreDib(&context, picture, alpha);
    if (status != FilterSuccess) {
        for (HGLOBAL block : {picture, alpha}) {
            if (block)
                GlobalFree(block);
        }
    }
    return status;
}

} // namespace

VRSImageFilterError ReadTgaFile(VRSImageFilterContext* context) {
    VRSImageFilterError status = FilterStartRead(context);
    if (status != FilterSuccess)
        return status;
    VRSFilterFile file(ReadBufferSize);
    if (!file.Open(context->path))
        return FilterCannotOpen;
    uint8_t bytes[HeaderSize];
    if (!file.Read(bytes, sizeof(bytes)))
        return FilterBadFile;
    const TgaHeader header = ParseHeader(bytes);
    Inform(context->information, header);
    context->information.fileSize = FilterSaturated(file.Size());
    // Without loading, nothing behind the header is read and LayOut's checks do not run.
    if (!context->load)
        return FilterReportDone(*context);
    Pictures pictures;
    status = ReadPicture(*context, file, header, pictures);
    if (status == FilterSuccess)
        status = Store(*context, pictures);
    return status == FilterSuccess ? FilterReportDone(*context) : status;
}

VRSImageFilterError ImportTgaImage(KTImageImporter::Progress progress, int32_t user, const char* path, HGLOBAL* dib,
                                   HGLOBAL* mask) {
    if (!dib || !mask)
        return FilterBadArgument;
    // Starts zeroed. Its picture and mask are copied out whatever the status, so a failed read
    // overwrites the caller's handles too; only the argument check above leaves them alone.
    VRSImageFilterEntry first = {};
    int16_t transparentIndex = -1;
    VRSImageFilterError status = RunImageFilter(ReadTgaFile, progress, user, path, first, transparentIndex);
    *dib = first.picture;
    *mask = first.mask;
    return status;
}
