#include "imagefilters/VRSPngChunks.h"

#include <algorithm>
#include <cstring>

#include "imagefilters/VRSFilterMemory.h"
#include "imagefilters/VRSPngRows.h"
#include "imagefilters/VRSPngState.h"
#include "vrsfile/KTFile.h"

namespace {

constexpr uint32_t HeaderLength = 13;
constexpr uint32_t LargestSide = 32768;
constexpr uint32_t MostPaletteBytes = 768;
constexpr uint32_t SkipPiece = 1024;
// The most bytes DEFLATE makes of one input byte: a match of 258 bytes
// coded in two bits.
constexpr int64_t MostInflatedPerByte = 1032;
// A DIB row takes at most this many times the bytes of its row in the
// image data (a picture one pixel wide, widened to 4 bytes).
constexpr int64_t MostDibPerRowByte = 4;

constexpr uint32_t GreyType = 0, RgbType = 2, PaletteType = 3, GreyAlphaType = 4, RgbaType = 6;

bool ValidHeader(const VRSPngState& state, uint8_t compression, uint8_t filter) {
    const uint32_t depth = state.depth, type = state.colourType;
    if (state.width < 1 || state.width > LargestSide || state.height < 1 || state.height > LargestSide)
        return false;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)
        return false;
    if (type != GreyType && type != RgbType && type != PaletteType && type != GreyAlphaType && type != RgbaType)
        return false;
    if ((type == PaletteType && depth == 16) || ((type == RgbType || type >= GreyAlphaType) && depth < 8))
        return false;
    return state.interlace <= 1 && compression == 0 && filter == 0;
}

uint32_t SamplesPerPixel(uint32_t type) {
    switch (type) {
    case RgbType:
        return 3;
    case GreyAlphaType:
        return 2;
    case RgbaType:
        return 4;
    default:
        return 1;
    }
}

// The DIB's depth: 24 bits for colour, 8 for 16-bit samples, 4 for 2-bit
// ones (a half byte each), else the samples' own.
uint32_t DibDepth(uint32_t type, uint32_t depth) {
    if (type == RgbType || type == RgbaType)
        return 24;
    if (depth == 16)
        return 8;
    return depth == 2 ? 4 : depth;
}

uint32_t Stride(uint32_t width, uint32_t depth) { return uint32_t((uint64_t(width) * depth + 31) / 32 * 4); }

// The most bytes the rest of the file could inflate to.
int64_t Inflatable(KTFile& file, const VRSPngState& state) {
    return std::max<int64_t>(0, state.fileSize - file.Tell()) * MostInflatedPerByte;
}

// A zero-filled DIB of the width and height at that depth, with a colour
// table of 2^depth entries up to 8 bits, locked; where its rows begin.
VRSImageFilterError MakeDib(const VRSPngState& state, uint32_t depth, int64_t inflatable, HGLOBAL& block,
                            uint8_t*& rows) {
    const uint32_t colours = depth <= 8 ? 1u << depth : 0;
    const int64_t headerAndTable = sizeof(BITMAPINFOHEADER) + int64_t(colours) * sizeof(RGBQUAD);
    const uint32_t stride = Stride(state.width, depth);
    const int64_t size = headerAndTable + int64_t(state.height) * stride;
    if (const VRSImageFilterError status = VRSFilterMemory::Allocate(
            size, headerAndTable + inflatable * MostDibPerRowByte, FilterBadFile, block))
        return status;
    auto* const data = static_cast<uint8_t*>(GlobalLock(block));
    if (!data)
        return FilterNoMemory;
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = int32_t(state.width);
    header.biHeight = int32_t(state.height);
    header.biPlanes = 1;
    header.biBitCount = uint16_t(depth);
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(int64_t(state.height) * stride);
    header.biClrUsed = header.biClrImportant = colours;
    std::memcpy(data, &header, sizeof header);
    rows = data + headerAndTable;
    return FilterSuccess;
}

// The table of a grey picture: as many greys as the samples' depth has
// values (two-bit samples in a 4-bit DIB take the first four entries).
void WriteGreyTable(uint8_t* table, uint32_t sampleDepth) {
    const uint32_t levels = 1u << std::min<uint32_t>(sampleDepth, 8);
    auto* const entries = reinterpret_cast<RGBQUAD*>(table);
    for (uint32_t i = 0; i < levels; ++i) {
        const uint8_t grey = uint8_t(i * 255 / (levels - 1));
        entries[i] = {grey, grey, grey, 0};
    }
}

RGBQUAD* ColourTable(const VRSPngState& state) {
    return reinterpret_cast<RGBQUAD*>(state.pictureRows - state.dibColours * sizeof(RGBQUAD));
}

// The stream's pieces and the three row buffers in one block; a row wider
// than the rest of the file could fill marks the file as damaged.
VRSImageFilterError MakeBuffers(VRSPngState& state, int64_t inflatable) {
    const uint32_t rowBuffer = state.bytesPerRow + VRSPngState::RowLead + 1;
    const int64_t size = 2 * int64_t(VRSPngState::BufferSize) + 3 * int64_t(rowBuffer);
    const int64_t fillable = 2 * int64_t(VRSPngState::BufferSize) + 3 * (inflatable + VRSPngState::RowLead + 1);
    HGLOBAL block = nullptr;
    if (const VRSImageFilterError status = VRSFilterMemory::Allocate(size, fillable, FilterBadFile, block))
        return status;
    if (!state.buffers.Adopt(block))
        return FilterNoMemory;
    state.input = state.buffers.Data();
    state.output = state.input + VRSPngState::BufferSize;
    state.raw = state.output + VRSPngState::BufferSize;
    state.reconstructed = state.raw + rowBuffer;
    state.prior = state.reconstructed + rowBuffer;
    if (!StartInflater(state.inflater))
        return FilterNoMemory;
    state.inflating = true;
    return FilterSuccess;
}

VRSImageFilterError MakePictures(KTFile& file, VRSPngState& state) {
    const int64_t inflatable = Inflatable(file, state);
    if (const VRSImageFilterError status =
            MakeDib(state, state.dibDepth, inflatable, state.picture, state.pictureRows))
        return status;
    if (state.colourType == GreyType || state.colourType == GreyAlphaType)
        WriteGreyTable(reinterpret_cast<uint8_t*>(ColourTable(state)), state.depth);
    if (state.colourType == GreyAlphaType || state.colourType == RgbaType) {
        if (const VRSImageFilterError status = MakeDib(state, 8, inflatable, state.alpha, state.alphaRows))
            return status;
        WriteGreyTable(state.alphaRows - 256 * sizeof(RGBQUAD), 8);
        state.alphaStride = Stride(state.width, 8);
    }
    return MakeBuffers(state, inflatable);
}

} // namespace

VRSImageFilterError ReadPngHeader(KTFile& file, VRSPngState& state, uint32_t length) {
    if (length != HeaderLength)
        return FilterPngHeaderSize;
    uint8_t bytes[HeaderLength];
    if (!ReadPngBytes(file, bytes, HeaderLength))
        return FilterBadFile;
    state.width = PngBigEndian32(bytes);
    state.height = PngBigEndian32(bytes + 4);
    state.depth = bytes[8];
    state.colourType = bytes[9];
    state.interlace = bytes[12];
    if (!ValidHeader(state, bytes[10], bytes[11]))
        return FilterPngSignature;
    state.bitsPerPixel = state.depth * SamplesPerPixel(state.colourType);
    state.bytesPerRow = uint32_t((uint64_t(state.width) * state.bitsPerPixel + 7) / 8);
    state.dibDepth = DibDepth(state.colourType, state.depth);
    state.dibColours = state.dibDepth <= 8 ? 1u << state.dibDepth : 0;
    state.dibStride = Stride(state.width, state.dibDepth);
    if (state.colourType != PaletteType)
        state.paletteColours = 1u << std::min<uint32_t>(state.depth, 8);
    SetUpPngPasses(state);
    state.FillInformation();
    // A description says what a load would: a picture past the limit is
    // one that memory cannot hold.
    if (!state.load)
        return state.ImageBytes() > VRSFilterMemory::Limit ? FilterNoMemory : FilterSuccess;
    return MakePictures(file, state);
}

VRSImageFilterError ReadPngPalette(KTFile& file, VRSPngState& state, uint32_t length) {
    if (length % 3 || length > MostPaletteBytes)
        return FilterPngPalette;
    uint8_t bytes[MostPaletteBytes];
    if (!ReadPngBytes(file, bytes, length))
        return FilterBadFile;
    state.paletteColours = length / 3;
    // Only palette pictures have a table to take the colours: a grey one
    // keeps its greys, and colour ones have none.
    if (state.colourType != PaletteType || !state.pictureRows)
        return FilterSuccess;
    RGBQUAD* const table = ColourTable(state);
    for (uint32_t i = 0; i < std::min(state.paletteColours, state.dibColours); ++i)
        table[i] = {bytes[3 * i + 2], bytes[3 * i + 1], bytes[3 * i], 0};
    return FilterSuccess;
}

VRSImageFilterError ReadPngTransparency(KTFile& file, VRSPngState& state, uint32_t length) {
    if (state.colourType == GreyAlphaType || state.colourType == RgbaType)
        return FilterPngSignature;
    // A grey or RGB picture's transparent colour is of no use here.
    if (state.colourType != PaletteType)
        return SkipPngBytes(file, length);
    // One alpha per palette colour at most, checked before anything is read.
    if (length > state.paletteColours)
        return FilterPngPalette;
    uint8_t alphas[MostPaletteBytes / 3];
    if (!ReadPngBytes(file, alphas, length))
        return FilterBadFile;
    const uint8_t* const clear = std::find(alphas, alphas + length, 0);
    if (clear != alphas + length)
        state.transparentIndex = int16_t(clear - alphas);
    return FilterSuccess;
}

VRSImageFilterError ReadPngImageData(KTFile& file, VRSPngState& state, uint32_t length) {
    VRSInflater& inflater = state.inflater;
    uint32_t left = length;
    while (left || inflater.inputAvailable) {
        if (!inflater.inputAvailable) {
            const uint32_t piece = std::min(left, VRSPngState::BufferSize);
            if (!ReadPngBytes(file, state.input, piece))
                return FilterBadFile;
            left -= piece;
            inflater.input = state.input;
            inflater.inputAvailable = piece;
        }
        inflater.output = state.output;
        inflater.outputRoom = VRSPngState::BufferSize;
        const VRSInflateResult result = InflateData(inflater);
        // What came out before the data ended or broke still makes rows.
        if (const VRSImageFilterError status =
                AssemblePngRows(state, state.output, VRSPngState::BufferSize - inflater.outputRoom))
            return status;
        if (result == InflateNoMemory)
            return FilterNoMemory;
        if (result != InflateProgress && result != InflateEnd)
            return FilterBadFile;
    }
    return FilterSuccess;
}

VRSImageFilterError SkipPngBytes(KTFile& file, uint32_t count) {
    uint8_t piece[SkipPiece];
    while (count) {
        const uint32_t size = std::min(count, SkipPiece);
        if (!ReadPngBytes(file, piece, size))
            return FilterBadFile;
        count -= size;
    }
    return FilterSuccess;
}

bool ReadPngBytes(KTFile& file, void* buffer, uint32_t count) {
    uint32_t got = 0;
    return file.Read(buffer, count, got) && got == count;
}

uint32_t PngBigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}
