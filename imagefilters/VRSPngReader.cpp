#include "imagefilters/VRSPngReader.h"

#include <cstring>

#include "imagefilters/VRSImageFilterCall.h"
#include "imagefilters/VRSImageFilterList.h"
#include "imagefilters/VRSPngChunks.h"
#include "imagefilters/VRSPngState.h"
#include "vrsfile/KTWin32File.h"

namespace {

constexpr uint8_t Signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// The order the chunks come in: the walk's state, and the state each known
// chunk needs and leads to.
enum ChunkState { NoHeader, Header, Palette, Transparency, ImageData };

bool IsType(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

VRSImageFilterError ReadSignature(KTFile& file) {
    uint8_t bytes[sizeof Signature];
    if (!ReadPngBytes(file, bytes, sizeof bytes))
        return FilterBadFile;
    return std::memcmp(bytes, Signature, sizeof bytes) ? FilterPngSignature : FilterSuccess;
}

// One chunk's data, by its type; a chunk out of order is refused. Sets done
// when the walk ends with it.
VRSImageFilterError ReadChunk(KTFile& file, VRSPngState& state, const uint8_t* type, uint32_t length,
                              ChunkState& order, bool& done) {
    if (IsType(type, "IHDR")) {
        if (order != NoHeader)
            return FilterPngChunkOrder;
        order = Header;
        done = !state.load;
        return ReadPngHeader(file, state, length);
    }
    if (IsType(type, "PLTE")) {
        if (order != Header)
            return FilterPngChunkOrder;
        order = Palette;
        return ReadPngPalette(file, state, length);
    }
    if (IsType(type, "tRNS")) {
        if (order != Header && order != Palette)
            return FilterPngChunkOrder;
        order = Transparency;
        return ReadPngTransparency(file, state, length);
    }
    if (IsType(type, "IDAT") || IsType(type, "IEND")) {
        if (order == NoHeader)
            return FilterPngNoHeader;
        if (IsType(type, "IEND")) {
            done = true;
            return FilterSuccess;
        }
        order = ImageData;
        const VRSImageFilterError status = ReadPngImageData(file, state, length);
        // Image data cut short or corrupt end the picture with the rows
        // they gave.
        if (status == FilterBadFile) {
            done = true;
            return FilterSuccess;
        }
        return status;
    }
    return SkipPngBytes(file, length);
}

// The chunks, each a big-endian length, a type, the data and a CRC. The file
// may end where a chunk or its CRC would begin: a picture with image data is
// whole then, one without is not.
VRSImageFilterError WalkChunks(KTFile& file, VRSPngState& state) {
    ChunkState order = NoHeader;
    for (bool done = false; !done;) {
        uint8_t header[8];
        if (!ReadPngBytes(file, header, sizeof header))
            return order == ImageData ? FilterSuccess : FilterBadFile;
        if (const VRSImageFilterError status = ReadChunk(file, state, header + 4, PngBigEndian32(header), order, done))
            return status;
        uint8_t crc[4];
        if (!done && !ReadPngBytes(file, crc, sizeof crc))
            return order == ImageData ? FilterSuccess : FilterBadFile;
    }
    return FilterSuccess;
}

// Hands the picture (and the alpha DIB, when wanted) to the context's list.
VRSImageFilterError StorePictures(VRSPngState& state) {
    state.UnlockPictures();
    const VRSImageFilterError status = FilterStoreDib(&state.context, state.picture, state.alpha);
    if (status == FilterSuccess)
        state.picture = state.alpha = nullptr;
    return status;
}

} // namespace

VRSImageFilterError DecodePng(KTFile& file, VRSPngState& state) {
    const VRSImageFilterError status = WalkChunks(file, state);
    state.FreeBuffers();
    if (!state.maskWanted)
        state.FreeAlpha();
    return status;
}

VRSImageFilterError ReadPngInfo(KTFile& file, VRSPngState& state) { return WalkChunks(file, state); }

VRSImageFilterError ReadPngFile(VRSImageFilterContext* context) {
    if (const VRSImageFilterError status = FilterCheckContext(context))
        return status;
    if (FilterReportProgress(*context, 0))
        return FilterCancelled;
    if (const VRSImageFilterError status = FilterCheckPath(*context))
        return status;
    context->pictureCount = 0;
    context->resultList = nullptr;
    context->transparentIndex = -1;
    KTWin32File file(context->path);
    if (!file.Open(KTFile::OpenRead))
        return FilterCannotOpen;
    VRSPngState state(*context);
    int32_t time = 0;
    file.GetSizeAndTime(state.fileSize, time);
    VRSImageFilterError status = ReadSignature(file);
    if (status == FilterSuccess)
        status = state.load ? DecodePng(file, state) : ReadPngInfo(file, state);
    file.Close();
    if (status != FilterSuccess)
        return status;
    state.FillInformation();
    context->transparentIndex = state.transparentIndex;
    if (!state.picture)
        return FilterSuccess;
    if (FilterReportProgress(*context, 100))
        return FilterCancelled;
    return StorePictures(state);
}

VRSImageFilterError ImportPngImage(KTImageImporter::Progress progress, int32_t user, const char* path, HGLOBAL* dib,
                                   HGLOBAL* second, int16_t* transparentIndex) {
    if (!dib || !second || !transparentIndex)
        return FilterBadArgument;
    *dib = *second = nullptr;
    VRSImageFilterEntry first;
    const VRSImageFilterError status = RunImageFilter(ReadPngFile, progress, user, path, first, *transparentIndex);
    if (status != FilterSuccess)
        return status;
    *dib = first.picture;
    *second = reinterpret_cast<HGLOBAL>(uintptr_t(first.secondPicture));
    return FilterSuccess;
}
