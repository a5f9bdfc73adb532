#pragma once
#include <cstdint>

#include <windows.h>

#include "imagefilters/VRSImageFilterContext.h"
#include "imagefilters/VRSInflater.h"
#include "vrsfile/KTGlobalBlock.h"

// The state of one PNG read: the request, the header's values and what
// follows from them, the passes of the picture, the row being gathered, and
// the picture and alpha DIBs with the buffers that fill them.
struct VRSPngState {
    static constexpr uint32_t BufferSize = 32767;
    // The zero bytes before each row in the row buffers: the left and
    // upper-left neighbours of a row's first pixel (at most eight bytes to
    // the left) read as 0.
    static constexpr uint32_t RowLead = 8;

    // One pass of Adam7 (or the one pass of a plain picture).
    struct Pass {
        uint32_t pixels = 0, bytesPerRow = 0, rows = 0;
        uint32_t column = 0, columnStep = 1, row = 0, rowStep = 1;
    };

    explicit VRSPngState(VRSImageFilterContext& context)
        : context(context), load(context.load != 0), maskWanted(load && context.maskWanted != 0) {}
    VRSPngState(const VRSPngState&) = delete;
    VRSPngState& operator=(const VRSPngState&) = delete;
    // Frees what the read made and did not hand out.
    ~VRSPngState();

    // Unlocks the picture and the alpha DIB for handing out.
    void UnlockPictures();
    void FreeAlpha();
    // The buffers and the inflater, once the rows are in.
    void FreeBuffers();
    // The context's information block from the header's values.
    void FillInformation() const;
    // The bytes of the picture's rows, which can pass 32 bits.
    int64_t ImageBytes() const { return int64_t(height) * dibStride; }

    VRSImageFilterContext& context;
    const bool load;
    const bool maskWanted;
    int32_t fileSize = 0;

    // The header.
    uint32_t width = 0, height = 0;
    uint8_t depth = 0, colourType = 0, interlace = 0;
    uint32_t bitsPerPixel = 0, bytesPerRow = 0;
    // The DIB the picture becomes.
    uint32_t dibDepth = 0, dibColours = 0, dibStride = 0;

    uint32_t paletteColours = 0;
    int16_t transparentIndex = -1;

    uint32_t passCount = 1;
    Pass passes[7];
    uint32_t pass = 0, rowIndex = 0;

    // The row being gathered.
    bool filterByteNext = true;
    uint8_t filterType = 0;
    uint32_t gathered = 0;

    // The picture and alpha DIBs (the latter for colour types 4 and 6),
    // held locked while the rows go in, and where their rows begin.
    HGLOBAL picture = nullptr;
    HGLOBAL alpha = nullptr;
    uint8_t* pictureRows = nullptr;
    uint8_t* alphaRows = nullptr;
    uint32_t alphaStride = 0;

    // The stream's input and output pieces and the three row buffers (raw,
    // reconstructed, prior), each RowLead zero bytes, the row and a spare.
    KTGlobalBlock buffers;
    uint8_t* input = nullptr;
    uint8_t* output = nullptr;
    uint8_t* raw = nullptr;
    uint8_t* reconstructed = nullptr;
    uint8_t* prior = nullptr;
    VRSInflater inflater;
    bool inflating = false;
};
