/*
 * Gives back the memory blocks and the inflater of a PNG read, unlocks its pictures for handing
 * out, and reports the header's values in the context's information block.
 */
#include "imagefilters/VRSPngState.h"

namespace {

// A rows pointer marks the block as still locked, so UnlockPictures clears it to prevent a second
// unlock here. Both are nulled, making a repeated call harmless.
void Free(HGLOBAL& block, uint8_t*& rows) {
    if (block && rows)
        GlobalUnlock(block);
    if (block)
        GlobalFree(block);
    block = nullptr;
    rows = nullptr;
}

} // namespace

VRSPngState::~VRSPngState() {
    Free(picture, pictureRows);
    FreeAlpha();
    FreeBuffers();
}

void VRSPngState::UnlockPictures() {
    if (picture && pictureRows)
        GlobalUnlock(picture);
    if (alpha && alphaRows)
        GlobalUnlock(alpha);
    pictureRows = alphaRows = nullptr;
}

void VRSPngState::FreeAlpha() { Free(alpha, alphaRows); }

void VRSPngState::FreeBuffers() {
    // The flag keeps the destructor from ending the inflater twice.
    if (inflating)
        EndInflater(inflater);
    inflating = false;
    buffers.Free();
    input = output = raw = reconstructed = prior = nullptr;
}

void VRSPngState::FillInformation() const {
    VRSImageFilterInformation& information = context.information;
    information.kind = interlace;
    information.variant = 1;
    information.width = int32_t(width);
    information.height = int32_t(height);
    information.bits[0] = information.bits[1] = uint16_t(dibDepth);
    information.planes[0] = information.planes[1] = 1;
    information.colours = FilterColourCount(int32_t(dibDepth));
    information.imageBytes = FilterSaturated(ImageBytes());
    information.fileSize = fileSize;
}
