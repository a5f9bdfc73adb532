#pragma once
#include <cstdint>

#include <windows.h>

#include "graphics/VRSGfxImage.h"

class VRSResourceBlocks;

// An enhanced or Windows metafile held by the resource manager, played into
// the destination rect. It is made from the resource's bytes at once and
// kept until the image goes, so the image counts as locked once from the
// start. Layout, source rect and transparency are not used: transparency of
// metafiles comes from the drawing context's transparent colour.
class VRSMetaFileImage : public VRSGfxImage {
public:
    // Width and height start as the default rect's. An enhanced metafile
    // needs more than 100 bytes, a Windows one more than 40, and a Windows
    // one whose header claims more bytes than the data holds is refused;
    // a placeable header in front gives the size and is skipped.
    VRSMetaFileImage(uint32_t resource, const VRSImageParameters& parameters, bool enhanced,
                     const VRSRect& defaultRect);
    ~VRSMetaFileImage() override;

    // With keep aspect into the rect shrunk to the metafile's aspect ratio
    // and centred. False without a metafile.
    bool Draw(VRSDrawContext& context, const VRSRect& destination, const VRSRect& clip) override;
    // Bits per pixel -1.
    void GetSize(int32_t& width, int32_t& height, int32_t& bitsPerPixel) override;
    bool MatchesPalette() override { return true; }

    bool HasMetafile() const { return enhancedMetafile || windowsMetafile; }
    bool IsEnhanced() const { return enhanced; }

    // The key at the start of a placeable Windows metafile.
    static constexpr uint32_t PlaceableKey = 0x9AC6CDD7;

private:
    void Load(VRSResourceBlocks& blocks, uint32_t resource);
    void LoadEnhanced(const uint8_t* data, uint32_t size);
    void LoadWindows(const uint8_t* data, uint32_t size);

    bool enhanced;
    HENHMETAFILE enhancedMetafile = nullptr;
    HMETAFILE windowsMetafile = nullptr;
    int32_t width;
    int32_t height;
};
