#pragma once
#include <cstdint>

#include <windows.h>

#include "core/app/VRSPageView.h"
#include "graphics/VRSDrawingSurface.h"
#include "graphics/VRSSurfaceView.h"

class VRSViewBuffer;

// A view that shows one page instance at a time. The view is itself the
// drawing surface of its window: its dirty rects are the parts of the window
// to refresh. Views have codes {0,3,n} and enter the receiver table when made.
class VRSView : public VRSPageView, public VRSDrawingSurface, public VRSSurfaceView {
public:
    explicit VRSView(int32_t instance) : VRSPageView(instance) {}

    void InvalidateAll() override { VRSDrawingSurface::InvalidateAll(); }

    // Prepares the view after construction; false when it cannot work.
    virtual bool Initialize() = 0;

    bool IsInteractive() const override { return false; }
    // The window's device context while the view draws outside painting, else null.
    virtual HDC GetDC() const = 0;
    virtual VRSViewBuffer* GetScreenBuffer() = 0;

    // Bitmap surfaces of a view are DIB sections or carry masks only when
    // they ask for it themselves.
    bool ForceDIBSurfaces() const override { return false; }
    virtual bool ForceMaskSurfaces() const { return false; }

    // Conversions between page and client coordinates; a view that does not
    // move its page leaves them unchanged.
    virtual void RectPageToClient(VRSRect&) const {}
    virtual void PointPageToClient(POINT&) const {}
    virtual void RectClientToPage(VRSRect&) const {}
    virtual void PointClientToPage(POINT&) const {}

    void OnIdle() override {}
};
