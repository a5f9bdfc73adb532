#include "media/VRSInternalVideoStream.h"

#include <algorithm>

VRSInternalVideoStream::VRSInternalVideoStream(VRSResourceBlocks& blocks, uint32_t resource, int32_t key)
    : reader(blocks, resource, key) {}

bool VRSInternalVideoStream::Open() {
    if (reader.ReadHeader(false) && reader.SeekFrame(0))
        return true;
    reader.Free();
    return false;
}

void VRSInternalVideoStream::Close() { reader.Free(); }

void VRSInternalVideoStream::GetTiming(int32_t& frameCount, int32_t& microsecondsPerFrame) const {
    int32_t stored = 0;
    reader.GetInfo(frameCount, stored);
    microsecondsPerFrame = FrameDuration(stored);
}

const BITMAPINFO* VRSInternalVideoStream::GetFormat() const {
    return reinterpret_cast<const BITMAPINFO*>(reader.GetBitmapHeader());
}

bool VRSInternalVideoStream::GetFrame(int32_t index, int32_t& milliseconds) {
    milliseconds = NoFrameTime;
    if (!reader.SeekFrame(index))
        return false;
    // A stored time under a millisecond would read as a frame of no time at all.
    const int32_t micros = reader.GetFrameTime();
    if (micros >= 0)
        milliseconds = std::max(micros / 1000, 1);
    return true;
}

const VRSDib* VRSInternalVideoStream::GetMask() const {
    const VRSDib& mask = reader.GetMaskDib();
    return mask.GetHeader() ? &mask : nullptr;
}
