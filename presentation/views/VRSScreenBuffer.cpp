#include "presentation/views/VRSScreenBuffer.h"

#include <utility>

#include "core/publication/VRSPageInstance.h"
#include "core/tree/VRSGraphicalObjectInterface.h"
#include "graphics/VRSDrawContext.h"
#include "presentation/effects/VRSFX.h"
#include "presentation/views/VRSView.h"

namespace {

void FillWhite(VRSDrawContext& canvas, const VRSRect& rect) {
    canvas.SetPenRGB(255, 255, 255);
    canvas.SetBrushRGB(255, 255, 255);
    canvas.Rectangle(rect);
}

} // namespace

VRSScreenBuffer::VRSScreenBuffer(VRSView& owner, const VRSRect& pageRect, bool forceDIB)
    : VRSBitmapObjectSurface(pageRect, false, forceDIB, &owner, &owner), owner(owner) {}

VRSScreenBuffer::~VRSScreenBuffer() { fx.reset(); }

bool VRSScreenBuffer::IsFXDone() { return !fx || fx->IsDone(); }

void VRSScreenBuffer::SetFX(std::unique_ptr<VRSFX> effect) { fx = std::move(effect); }

void VRSScreenBuffer::DeleteFinishedFX() {
    if (fx && fx->IsDone())
        fx.reset();
}

void VRSScreenBuffer::Flush() {
    DeleteFinishedFX();
    VRSBitmapObjectSurface::Flush();
}

// A running transition draws into the view's own canvas, which lies on the
// same window device context as the canvas given.
void VRSScreenBuffer::PresentRect(VRSDrawContext& canvas, const VRSRect& rect) {
    DeleteFinishedFX();
    if (fx)
        fx->Draw(rect, rect);
    else
        BlitTo(rect, rect, nullptr, &canvas);
}

void VRSScreenBuffer::BlitTo(const VRSRect& source, const VRSRect& destination, VRSDrawContext* extraMask,
                             VRSDrawContext* target) {
    VRSBitmapObjectSurface::Flush();
    if (!target)
        target = owner.GetCanvas();
    if (!target)
        return;
    GetCanvas()->CopyTo(*target, extraMask, source, destination);
    ReleaseCanvas();
}

void VRSScreenBuffer::RedrawRect(const VRSRect& rect) {
    VRSPageInstance* instance = owner.GetPageInstance();
    if (!instance)
        return;
    // Not the page colour behind the objects: that belongs to the margins
    // around the page.
    VRSGraphicalObjectInterface::PaintChildren(*instance, rect, *GetCanvas(), FillWhite);
}
