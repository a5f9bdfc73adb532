#pragma once
#include <cstdint>

#include "graphics/VRSDIBImage.h"

class VRSResourceBlocks;

// A picture held by the resource manager as a packed DIB (a picture file's
// decoded picture, or a stored one), viewed in place while locked. A key
// that the picture file carries overrides the parameters' transparency; with
// transparency a mask is built from the key at the first lock.
class VRSDIBResourceImage : public VRSDIBImage {
public:
    // Nothing is loaded until the first lock.
    VRSDIBResourceImage(uint32_t resource, const VRSImageParameters& parameters);
    ~VRSDIBResourceImage() override;

    // The key the picture file carried at the last first lock; -1 for none.
    int32_t GetTransparentKey() override { return key; }
    const VRSDib* GetDib() override;
    const VRSDib* GetMask() override;

private:
    // Opens the resource in the graphics host's resource manager and takes
    // its picture. It fails, leaving the resource closed, when the resource
    // is not a picture file or its data is not a whole uncompressed packed
    // DIB of a 40-byte header, its colour table and its rows.
    bool Load() override;
    // Drops the picture and closes the resource.
    void Release() override;
    bool TakePicture(VRSResourceBlocks& blocks);
    void TakeKey(int32_t pictureKey);
    void BuildMask();

    uint32_t resource;
    int32_t key = -1;
    VRSDib dib;
    VRSDib mask;
    // The manager the resource is open in while locked.
    VRSResourceBlocks* openIn = nullptr;
};
