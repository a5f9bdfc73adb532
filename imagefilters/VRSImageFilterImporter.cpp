/*
 * Clears the caller's handle, then calls whichever of the three entry signatures was set and
 * passes its status through; a second handle is freed on failure as well.
 */
#include "imagefilters/VRSImageFilterImporter.h"

uint16_t VRSImageFilterImporter::Import(Progress progress, int32_t user, const char* path, HGLOBAL& dib) {
    dib = nullptr;
    if (entry)
        return entry(progress, user, path, &dib);
    HGLOBAL extra = nullptr;
    int16_t transparentIndex = -1;
    VRSImageFilterError status = maskEntry ? maskEntry(progress, user, path, &dib, &extra)
                                           : pngEntry(progress, user, path, &dib, &extra, &transparentIndex);
    if (extra)
        GlobalFree(extra);
    return status;
}
