#include "imagefilters/VRSPcxReader.h"

#include <algorithm>
#include <cstring>

#include "imagefilters/VRSFilterMemory.h"
#include "imagefilters/VRSImageFilterCall.h"
#include "imagefilters/VRSImageFilterList.h"
#include "vrsfile/KTPackedDib.h"

namespace {

constexpr size_t ReadBufferSize = 10240;
constexpr size_t HeaderSize = 128;
constexpr uint8_t Manufacturer = 10;
constexpr uint8_t RunLengthCoded = 1;
constexpr int32_t LargestSide = 32767;
constexpr size_t TrailingPaletteSize = 768;
// A run byte repeats its value (the byte less RunCode) times.
constexpr uint8_t RunCode = 192;
constexpr int64_t LongestRun = 255 - RunCode;

// The colours of version 3 files, which carry no palette of their own.
constexpr RGBQUAD BuiltInPalette[16] = {
    {0, 0, 0, 0},       {0, 0, 191, 0},   {0, 191, 0, 0},   {0, 191, 191, 0},
    {191, 0, 0, 0},     {191, 0, 191, 0}, {191, 191, 0, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
};

struct PcxHeader {
    uint8_t manufacturer;
    uint8_t version;
    uint8_t encoding;
    uint8_t bits;
    int32_t width;  // xmax - xmin + 1, 0 or less when xmax lies below xmin
    int32_t height; // likewise
    const uint8_t* palette; // 16 red, green, blue triples
    uint8_t planes;
    uint16_t bytesPerLine;
};

// How the decoded lines become DIB rows.
struct Layout {
    int32_t width;
    int32_t height;
    int32_t bits;
    int32_t planes;
    int32_t bytesPerLine;
    int32_t lineBytes; // all planes of a line
    int32_t depth;     // the DIB's
    int32_t stride;
    int32_t colours; // of the DIB's table
};

uint16_t Word(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }

PcxHeader ParseHeader(const uint8_t* bytes) {
    PcxHeader header = {};
    header.manufacturer = bytes[0];
    header.version = bytes[1];
    header.encoding = bytes[2];
    header.bits = bytes[3];
    header.width = int32_t(Word(bytes + 8)) - Word(bytes + 4) + 1;
    header.height = int32_t(Word(bytes + 10)) - Word(bytes + 6) + 1;
    header.palette = bytes + 16;
    header.planes = bytes[65];
    header.bytesPerLine = Word(bytes + 66);
    return header;
}

void Describe(const PcxHeader& header, VRSPcxPicture& picture) {
    const int32_t bits = header.bits * header.planes;
    picture.version = header.version;
    picture.encoding = header.encoding;
    picture.width = header.width;
    picture.height = header.height;
    picture.bits = header.bits;
    picture.planes = header.planes;
    picture.colours = FilterColourCount(bits);
    picture.imageBytes = FilterSaturated(int64_t(header.height) * KTPackedDib::Stride(header.width, bits));
}

// The DIB depth of a plane layout; 0 for one the reader does not read. Two
// bits of one plane are widened to four; 1-bit planes are gathered into
// pixels of 4 bits (up to four planes) or 8.
int32_t DibDepth(int32_t bits, int32_t planes) {
    if (planes == 1 && (bits == 1 || bits == 4 || bits == 8))
        return bits;
    if (planes == 1 && bits == 2)
        return 4;
    if (bits == 1 && planes >= 2 && planes <= 8)
        return planes <= 4 ? 4 : 8;
    if (bits == 8 && planes == 3)
        return 24;
    return 0;
}

VRSImageFilterError LayOut(const PcxHeader& header, Layout& layout) {
    layout.depth = DibDepth(header.bits, header.planes);
    if (layout.depth == 0)
        return FilterBadPcx;
    if (header.width < 1 || header.width > LargestSide || header.height < 1 || header.height > LargestSide)
        return FilterTooLarge;
    // A plane line too short for the width would leave the rows' planes
    // overlapping one another.
    if (int64_t(header.bytesPerLine) * 8 < int64_t(header.width) * header.bits)
        return FilterBadPcx;
    layout.width = header.width;
    layout.height = header.height;
    layout.bits = header.bits;
    layout.planes = header.planes;
    layout.bytesPerLine = header.bytesPerLine;
    layout.lineBytes = header.bytesPerLine * header.planes;
    layout.stride = int32_t(KTPackedDib::Stride(layout.width, layout.depth));
    layout.colours = layout.depth <= 8 ? 1 << layout.depth : 0;
    return FilterSuccess;
}

// The most rows the rest of the file could fill: a line of n bytes takes at
// least 2n / 63 bytes of data, all of it runs of the longest kind.
int64_t FillableRows(const Layout& layout, int64_t remaining) {
    const int64_t leastPerRow = std::max<int64_t>(1, (2 * layout.lineBytes + LongestRun - 1) / LongestRun);
    return (remaining + leastPerRow - 1) / leastPerRow;
}

// Red, green, blue triples into a colour table.
void TakeTriples(const uint8_t* triples, int32_t count, RGBQUAD* table) {
    for (int32_t i = 0; i < count; ++i)
        table[i] = {triples[3 * i + 2], triples[3 * i + 1], triples[3 * i], 0};
}

// The 8-bit palette: the last 768 bytes of the file, whatever precedes
// them; the file is left where it was.
bool ReadTrailingPalette(VRSFilterFile& file, RGBQUAD* table) {
    uint8_t triples[TrailingPaletteSize];
    const int64_t position = file.Position();
    bool read = file.Seek(file.Size() - int64_t(TrailingPaletteSize)) && file.Read(triples, sizeof(triples));
    if (!file.Seek(position) || !read)
        return false;
    TakeTriples(triples, 256, table);
    return true;
}

VRSImageFilterError WriteColourTable(const PcxHeader& header, const Layout& layout, VRSFilterFile& file,
                                     RGBQUAD* table) {
    switch (layout.depth) {
    case 1:
        table[1] = {255, 255, 255, 0};
        return FilterSuccess;
    case 4:
        if (header.version == 3)
            std::copy(std::begin(BuiltInPalette), std::end(BuiltInPalette), table);
        else
            TakeTriples(header.palette, 16, table);
        return FilterSuccess;
    case 8:
        return ReadTrailingPalette(file, table) ? FilterSuccess : FilterBadFile;
    default:
        return FilterSuccess;
    }
}

// One line of run-length data; a run is cut at the line's end. False when
// the data end first.
bool DecodeLine(VRSFilterFile& file, uint8_t* line, int32_t length) {
    int32_t filled = 0;
    while (filled < length) {
        uint8_t code = 0;
        if (!file.Byte(code))
            return false;
        uint8_t value = code;
        int32_t count = 1;
        if (code >= RunCode) {
            count = code - RunCode;
            if (!file.Byte(value))
                return false;
        }
        count = std::min(count, length - filled);
        std::memset(line + filled, value, size_t(count));
        filled += count;
    }
    return true;
}

// Pixel x of 1-bit plane j.
uint8_t PlaneBit(const Layout& layout, const uint8_t* line, int32_t j, int32_t x) {
    return (line[j * layout.bytesPerLine + (x >> 3)] >> (7 - (x & 7))) & 1;
}

// Sets pixel x of a 4-bit row; the row is zero before.
void PutNibble(uint8_t* row, int32_t x, uint8_t value) { row[x >> 1] |= uint8_t(value << ((x & 1) ? 0 : 4)); }

void AssembleRow(const Layout& layout, const uint8_t* line, uint8_t* row) {
    if (layout.depth == 24) {
        for (int32_t x = 0; x < layout.width; ++x) {
            row[3 * x] = line[2 * layout.bytesPerLine + x];
            row[3 * x + 1] = line[layout.bytesPerLine + x];
            row[3 * x + 2] = line[x];
        }
    } else if (layout.planes == 1 && layout.bits == 2) {
        for (int32_t x = 0; x < layout.width; ++x)
            PutNibble(row, x, (line[x >> 2] >> (6 - 2 * (x & 3))) & 3);
    } else if (layout.planes == 1) {
        std::memcpy(row, line, size_t(layout.stride));
    } else {
        for (int32_t x = 0; x < layout.width; ++x) {
            uint8_t pixel = 0;
            for (int32_t j = 0; j < layout.planes; ++j)
                pixel |= uint8_t(PlaneBit(layout, line, j, x) << j);
            if (layout.depth == 4)
                PutNibble(row, x, pixel);
            else
                row[x] = pixel;
        }
    }
}

// The rows from the top, into the DIB's rows from the last; rows that the
// data do not reach stay 0.
VRSImageFilterError DecodeRows(VRSPcxReaderState& state, const Layout& layout, uint8_t* rows) {
    KTGlobalBlock line;
    VRSImageFilterError status = VRSFilterMemory::Allocate(std::max(layout.lineBytes, layout.stride),
                                                           VRSFilterMemory::Unbounded, FilterBadFile, line);
    if (status != FilterSuccess)
        return status;
    for (int32_t y = 0; y < layout.height; ++y) {
        if (FilterReportProgress(state.context, int32_t((int64_t(y) + 1) * 100 / layout.height)))
            return FilterCancelled;
        std::memset(line.Data(), 0, line.Size());
        const bool whole = DecodeLine(state.file, line.Data(), layout.lineBytes);
        AssembleRow(layout, line.Data(), rows + int64_t(layout.height - 1 - y) * layout.stride);
        if (!whole)
            break;
    }
    return FilterSuccess;
}

VRSImageFilterError DecodePicture(VRSPcxReaderState& state, const PcxHeader& header, KTGlobalBlock& dib) {
    if (header.encoding != RunLengthCoded)
        return FilterBadPcx;
    Layout layout = {};
    VRSImageFilterError status = LayOut(header, layout);
    if (status != FilterSuccess)
        return status;
    const int64_t prefix = int64_t(sizeof(BITMAPINFOHEADER)) + int64_t(layout.colours) * sizeof(RGBQUAD);
    const int64_t fillable = prefix + FillableRows(layout, state.file.Remaining()) * layout.stride;
    status = VRSFilterMemory::Allocate(prefix + int64_t(layout.height) * layout.stride, fillable, FilterBadFile, dib);
    if (status != FilterSuccess)
        return status;
    const BITMAPINFOHEADER dibHeader = FilterDibHeader(layout.width, layout.height, layout.depth, layout.colours);
    std::memcpy(dib.Data(), &dibHeader, sizeof(dibHeader));
    auto* table = reinterpret_cast<RGBQUAD*>(dib.Data() + sizeof(BITMAPINFOHEADER));
    status = WriteColourTable(header, layout, state.file, table);
    if (status != FilterSuccess)
        return status;
    return DecodeRows(state, layout, dib.Data() + prefix);
}

void Inform(VRSImageFilterInformation& information, const VRSPcxPicture& picture) {
    information.kind = picture.version;
    information.variant = picture.encoding;
    information.width = picture.width;
    information.height = picture.height;
    information.bits[0] = information.bits[1] = picture.bits;
    information.planes[0] = information.planes[1] = picture.planes;
    information.colours = picture.colours;
    information.imageBytes = picture.imageBytes;
}

} // namespace

VRSImageFilterError DecodePcx(VRSPcxReaderState& state, VRSPcxPicture& picture) {
    picture = {};
    uint8_t bytes[HeaderSize];
    if (!state.file.Read(bytes, sizeof(bytes)))
        return FilterBadFile;
    const PcxHeader header = ParseHeader(bytes);
    if (header.manufacturer != Manufacturer)
        return FilterBadPcx;
    Describe(header, picture);
    if (!state.load)
        return FilterSuccess;
    KTGlobalBlock dib;
    VRSImageFilterError status = DecodePicture(state, header, dib);
    if (status == FilterSuccess)
        picture.dib = dib.Release();
    return status;
}

VRSImageFilterError ReadPcxFile(VRSImageFilterContext* context) {
    VRSImageFilterError status = FilterStartRead(context);
    if (status != FilterSuccess)
        return status;
    VRSFilterFile file(ReadBufferSize);
    if (!file.Open(context->path))
        return FilterCannotOpen;
    context->information.fileSize = FilterSaturated(file.Size());
    VRSPcxReaderState state{*context, file, context->load != 0};
    VRSPcxPicture picture = {};
    status = DecodePcx(state, picture);
    if (status != FilterSuccess)
        return status;
    Inform(context->information, picture);
    if (state.load) {
        status = FilterStoreDib(context, picture.dib, nullptr);
        if (status != FilterSuccess) {
            GlobalFree(picture.dib);
            return status;
        }
        context->severalPictures = 0;
    }
    return FilterReportDone(*context);
}

VRSImageFilterError ImportPcxImage(KTImageImporter::Progress progress, int32_t user, const char* path, HGLOBAL* dib) {
    return ImportPictureWith(ReadPcxFile, progress, user, path, dib);
}
