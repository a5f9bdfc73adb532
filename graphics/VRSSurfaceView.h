#pragma once
#include <cstdint>

// What a bitmap surface asks of the view it belongs to when it chooses the
// kind of its bitmaps. Views implement it.
class VRSSurfaceView {
public:
    // True when the view wants DIB sections, whose pixels can be reached.
    virtual bool ForceDIBSurfaces() const = 0;
    // The view's bits per pixel.
    virtual int32_t GetColorDepth() const = 0;

protected:
    virtual ~VRSSurfaceView() = default;
};
