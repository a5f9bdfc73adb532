#pragma once
#include <cstdint>

#include "graphics/VRSImageSequenceReader.h"
#include "media/KTVideoStream.h"

class VRSResourceBlocks;

// An image sequence of the publication played as a video: a thin adapter
// over the sequence reader, which it owns.
class VRSInternalVideoStream : public KTVideoStream {
public:
    // The key is the transparency colour (an RGB colour, or a palette index
    // with the palette-index flag), -1 for none; with one the frames come
    // with a mask.
    VRSInternalVideoStream(VRSResourceBlocks& blocks, uint32_t resource, int32_t key);
    ~VRSInternalVideoStream() override = default;

    void Close() override;
    bool HasVideo() const override { return true; }
    bool HasAudio() const override { return false; }
    void GetTiming(int32_t& frameCount, int32_t& microsecondsPerFrame) const override;
    const BITMAPINFO* GetFormat() const override;
    // The frame's own time is its stored time in milliseconds, at least 1,
    // or NoFrameTime when it has none.
    bool GetFrame(int32_t index, int32_t& milliseconds) override;
    const VRSDib* GetDIB() const override { return &reader.GetFrameDib(); }
    const VRSDib* GetMask() const override;

    // Reads the sequence's header and decodes frame 0; false, with the
    // reader closed, when either fails.
    bool Open();

private:
    VRSImageSequenceReader reader;
};
