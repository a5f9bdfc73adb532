#pragma once
#include <cstdint>

#include <windows.h>

#include "imagefilters/VRSImageFilterError.h"
#include "vrsfile/KTImageImporter.h"

// Puts a filter's entry function behind the image loader's importer
// interface. The Targa entry also hands out a mask and the PNG entry a
// second picture; the loader takes only the picture, so the adapter frees
// those when present.
class VRSImageFilterImporter : public KTImageImporter {
public:
    using Entry = VRSImageFilterError (*)(Progress progress, int32_t user, const char* path, HGLOBAL* dib);
    using MaskEntry = VRSImageFilterError (*)(Progress progress, int32_t user, const char* path, HGLOBAL* dib,
                                              HGLOBAL* mask);
    using PngEntry = VRSImageFilterError (*)(Progress progress, int32_t user, const char* path, HGLOBAL* dib,
                                             HGLOBAL* second, int16_t* transparentIndex);

    explicit VRSImageFilterImporter(Entry entry) : entry(entry) {}
    explicit VRSImageFilterImporter(MaskEntry entry) : maskEntry(entry) {}
    explicit VRSImageFilterImporter(PngEntry entry) : pngEntry(entry) {}

    uint16_t Import(Progress progress, int32_t user, const char* path, HGLOBAL& dib) override;

private:
    // One of them is set.
    Entry entry = nullptr;
    MaskEntry maskEntry = nullptr;
    PngEntry pngEntry = nullptr;
};
