#pragma once
#include <cstdint>
#include <memory>

#include "graphics/VRSDIBImage.h"
#include "graphics/VRSImageSequenceReader.h"

// The first frame of an image sequence stored in the publication, shown as a
// still picture; the sequence reader holds the frame and, with transparency,
// its mask while the image is locked.
class VRSInternalImage : public VRSDIBImage {
public:
    // The reader reads through the graphics host's resource manager, with
    // the key the parameters give; without a manager every lock fails.
    VRSInternalImage(uint32_t resource, const VRSImageParameters& parameters);
    ~VRSInternalImage() override;

    const VRSDib* GetDib() override;
    const VRSDib* GetMask() override;

private:
    // Reads the whole sequence's header and decodes frame 0; when either
    // fails the reader's data is freed.
    bool Load() override;
    // Frees the reader's data.
    void Release() override;

    std::unique_ptr<VRSImageSequenceReader> reader;
};
