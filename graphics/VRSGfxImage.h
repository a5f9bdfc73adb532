#pragma once
#include <cstdint>

#include "foundation/VRSRect.h"
#include "graphics/VRSImageParameters.h"

class VRSDrawContext;

// A picture that page objects, buttons, borders and slideshows draw: locked
// before use (its data is then in memory, taken from the resource manager),
// drawn into a rect of a drawing context by its image parameters,
// hit-tested at a point, and unlocked again. Locks nest: only the first
// loads and only the last releases. Callers lock before drawing, measuring
// or hit-testing and unlock afterwards.
class VRSGfxImage {
public:
    explicit VRSGfxImage(const VRSImageParameters& parameters) : parameters(parameters) {}
    VRSGfxImage(const VRSGfxImage&) = delete;
    VRSGfxImage& operator=(const VRSGfxImage&) = delete;
    virtual ~VRSGfxImage() = default;

    // Draws into the destination rect, within the clip rect; true when drawn.
    virtual bool Draw(VRSDrawContext& context, const VRSRect& destination, const VRSRect& clip) = 0;
    // Bits per pixel -1: not a pixel picture.
    virtual void GetSize(int32_t& width, int32_t& height, int32_t& bitsPerPixel) = 0;
    virtual bool Lock();
    // The lock count left; an unlocked image stays unlocked.
    virtual int32_t Unlock();
    // Whether the point, drawn into the destination rect, lies on the picture.
    virtual bool HitTest(int32_t x, int32_t y, const VRSRect& destination);
    // The transparency key its picture file carries; -1 for none.
    virtual int32_t GetTransparentKey() { return -1; }
    // Whether an 8-bit picture can be blitted with the player palette as it is.
    virtual bool MatchesPalette() = 0;

    int32_t GetLockCount() const { return lockCount; }
    const VRSImageParameters& GetParameters() const { return parameters; }

protected:
    // For the destructors of the kinds: their own Unlock for every lock held.
    void UnlockAll();

    int32_t lockCount = 0;
    VRSImageParameters parameters;
};
