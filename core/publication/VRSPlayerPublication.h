#pragma once
#include <cstdint>
#include <vector>

#include "core/publication/VRSPublication.h"
#include "foundation/KTAutoPtr.h"

// The publication the class registry makes for the root class code {0,1}. It
// reads the whole tree but the page objects: its colour depth and palette,
// the requests for the outside libraries, its record, then the chapters with
// their pages' records.
class VRSPlayerPublication : public VRSPublication {
public:
    static constexpr int32_t DefaultColourDepth = 24;

    VRSPlayerPublication(VRSClassCode classCode, int32_t instance);
    ~VRSPlayerPublication() override;

    void Read(VRSCompiledFile& file) override;

    VRSPublicationProperties* GetProperties() override { return &properties; }
    int32_t GetColourDepth() override { return colourDepth; }
    VRSPalette* GetPalette() override { return palette.Get(); }

    // The search library's dictionary as stored (empty: none), handed over
    // once to the application, which owns it from then on.
    std::vector<uint8_t> TakeSearchDictionary() { return std::move(searchDictionary); }
    // The publication needs the outside control-hosting library.
    bool NeedsControlLibrary() const { return needsControlLibrary; }

private:
    void ReadPalette(VRSCompiledFile& file);
    void ReadSearchDictionary(VRSCompiledFile& file);
    void ReadControlLibraryRequest(VRSCompiledFile& file);

    VRSPublicationProperties properties;
    int32_t colourDepth = DefaultColourDepth;
    KTAutoPtr<VRSPalette> palette;
    std::vector<uint8_t> searchDictionary;
    bool needsControlLibrary = false;
};
