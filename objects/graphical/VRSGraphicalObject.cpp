/*
 * Keeps a graphical object's flags, rect, image and surfaces, and paints it from them.
 * ComputeFlags turns the record into flags, and CreateSurfaces reads these to choose between a
 * bitmap of the object's own and drawing straight into its parent's surface; Paint then follows
 * that choice. Flags have to be computed before surfaces are built, and a parent's surfaces before
 * its children's. The rect is the object itself, while drawnBounds adds the shadow and is what
 * gets invalidated.
 */
#include "objects/graphical/VRSGraphicalObject.h"

#include "core/publication/VRSPageInstance.h"
#include "core/tree/VRSObjectFlags.h"
#include "graphics/VRSClipScope.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSGfxImage.h"
#include "graphics/VRSImageFactory.h"
#include "objects/graphical/VRSBitmapGraphicalObjectSurface.h"
#include "objects/graphical/VRSDragDropController.h"
#include "objects/resources/VRSExternalResourceObject.h"
#include "presentation/effects/VRSFX.h"
#include "presentation/views/VRSView.h"
#include "presentation/views/VRSViewBuffer.h"
#include "vrsfile/VRSResourceBlocks.h"

namespace {

using namespace VRSObjectFlags;

bool IsMetafileKind(int32_t kind) {
    return kind == VRSResourceBlocks::WindowsMetafile || kind == VRSResourceBlocks::EnhancedMetafile ||
           kind == VRSResourceBlocks::CdrDrawing;
}

// Where the rect lies on the surface: less the surface's origin.
VRSRect OnSurface(const VRSRect& rect, const VRSDrawingSurface& surface) {
    // With a left edge of 120 and a surface origin of 100, the rect lies at 20 on the surface.
    const POINT origin = surface.GetOrigin();
    VRSRect moved = rect;
    moved.SubtractPoint(origin.x, origin.y);
    return moved;
}

} // namespace

// The surface that content is drawn on. The outer one is not offered here, because it takes its
// picture from own.
VRSDrawingSurface* VRSGraphicalObject::SurfaceSet::Current() const {
    if (own)
        return own.get();
    return parent;
}

void VRSGraphicalObject::SurfaceSet::Clear() {
    // The inner bitmap goes first, since it was created with the outer one as its parent.
    own.reset();
    outer.reset();
    parent = nullptr;
}

VRSGraphicalObject::VRSGraphicalObject(VRSClassCode classCode, int32_t instance)
    : VRSObject(classCode, instance), flags(Reset) {}

// Takes over the place and the guides but no surfaces, image or computed flags; the copy needs
// ComputeFlags and surfaces of its own before it can be painted properly.
VRSGraphicalObject::VRSGraphicalObject(const VRSGraphicalObject& other)
    : VRSObject(other), VRSGraphicalObjectInterface(), flags(Reset), rect(other.rect), guides(other.guides) {}

VRSGraphicalObject::~VRSGraphicalObject() = default;

// An all-zero code stands for "no object" in the record's image and animation fields.
bool VRSGraphicalObject::IsZero(const VRSObjectCode& code) {
    return code == VRSObjectCode(0, 0, 0);
}

const VRSGraphicalObject::VRSGraphicalObjectProperties& VRSGraphicalObject::Record() const {
    // Reading the record changes nothing; the object base only offers it
    // through a non-const call.
    return *const_cast<VRSGraphicalObject*>(this)->GetProperties();
}

VRSGraphicalObject* VRSGraphicalObject::GraphicalParent() const {
    return dynamic_cast<VRSGraphicalObject*>(GetParent());
}

VRSView* VRSGraphicalObject::GetRunningView() const {
    return dynamic_cast<VRSView*>(GetView());
}

bool VRSGraphicalObject::IsInteractive() const {
    return GetView() && GetView()->IsInteractive();
}

// Page start

void VRSGraphicalObject::BeginPageInstance(VRSPageInstance& instance, bool parentVisible) {
    // Page instances start from a clean state: a raised order, effect or half-finished show from
    // the last one must not carry over.
    currentSet = 0;
    savedIndex = -1;
    effect.reset();
    animation = nullptr;
    // A new page instance starts every drag over; a drop on the last one
    // no longer holds the object.
    dragController.reset();
    hidePending = showRunning = activationPosted = activated = false;
    // Remembers that the parent is visible even if the object itself starts hidden; PageShown uses
    // it to decide whether to bring the object in.
    active = parentVisible;
    const bool interactive = instance.GetView() && instance.GetView()->IsInteractive();
    // In an interactive view an object marked visible at start but with a show effect begins
    // hidden. In any other view it simply follows its parent, as no effect would ever bring it in.
    visible = interactive ? parentVisible && Record().visibleAtStart && !StartsHidden() : parentVisible;
    VRSObject::BeginPageInstance(instance, visible);
    UpdateSurfaceRect();
}

// A show effect or a show animation of its own brings the object in later.
bool VRSGraphicalObject::StartsHidden() {
    const VRSGraphicalObjectProperties& record = Record();
    if (!record.showTransition.IsNone())
        return true;
    const VRSObjectCode& animation = record.showAnimation;
    // An animation code whose child cannot be found does not hold the object back.
    return !IsZero(animation) && FindChild(animation.GetClassCode(), animation.instance, true);
}

void VRSGraphicalObject::EndPageInstance(bool parentActive) {
    LetGoOfInput();
    ReleaseSurfaces();
    VRSObject::EndPageInstance(parentActive);
}

// Flags

void VRSGraphicalObject::ResetFlags() {
    flags = Reset;
    transparency = 0;
}

// Only adds flags, so ResetFlags has to run first. Children must be computed before their parent:
// they add flags to it, which it then passes further up, and a parent reset after them would lose
// these.
void VRSGraphicalObject::ComputeFlags() {
    const VRSGraphicalObjectProperties& record = Record();
    // Without an image the object covers nothing itself. If its children have content it needs a
    // mask, and if they have none either it is also marked NothingToDraw, which spares it surfaces
    // and painting.
    if (IsEmpty(false))
        flags |= AreChildrenEmpty() ? NothingToDraw | NeedsMask | NotOpaque : NeedsMask | NotOpaque;
    ComputeImageFlags();
    transparency = VRSGraphicalObjectProperties::Opaque - record.opacity;
    if (transparency != 0)
        flags |= Translucent;
    if (record.surfaceValues[0] != 0 || record.surfaceValues[1] != 0)
        flags |= SurfaceValues;
    if (record.surfaceSwitch & 1)
        flags |= SurfaceSwitch;
    if (!record.showTransition.IsNone() || !record.hideTransition.IsNone())
        flags |= HasEffect;
    // A draggable object counts as moving even without an animation.
    if (!IsZero(record.showAnimation) || !IsZero(record.hideAnimation) || !IsZero(record.pageShownAnimation) ||
        record.draggable)
        flags |= Moves;
    if (record.shadowX != 0 || record.shadowY != 0)
        flags |= DropShadow;
    VRSGraphicalObject* parent = GraphicalParent();
    // TranslucentChild in the test carries the mark up through several levels, so each ancestor
    // knows that something inside it lets the background through.
    if (parent && (flags & (SurfaceSwitch | Translucent | TranslucentChild)))
        parent->AddFlags(TranslucentChild | NotOpaque);
}

// Layouts that leave parts of the rect uncovered, keyed pictures, and
// metafiles, which draw only what they hold, need a mask.
void VRSGraphicalObject::ComputeImageFlags() {
    const VRSGraphicalObjectProperties& record = Record();
    if (IsZero(record.imageCode))
        return;
    if (!ImageCoversRect(record.imageParameters))
        flags |= NeedsMask | NotOpaque;
    const VRSResourceObject* resource = FindImageResource();
    if (resource && IsMetafileKind(resource->GetIdentifierKind()))
        flags |= NeedsMask | NotOpaque;
}

// Tiling fills the rect, and so does stretching unless it keeps the
// proportions; an unkeyed image then leaves nothing behind it showing.
bool VRSGraphicalObject::ImageCoversRect(const VRSImageParameters& parameters) {
    // A picture stretched with its proportions kept may leave bars at the sides, so it does not
    // count as filling the rect.
    const bool fills = parameters.layout == VRSLayoutTile ||
                       (parameters.layout == VRSLayoutStretch && !parameters.keepAspect);
    return fills && parameters.transparency == VRSTransparencyNone;
}

bool VRSGraphicalObject::HasTransitionOrAnimation() const {
    return IsInteractive() && (flags & (Moves | HasEffect));
}

bool VRSGraphicalObject::IsTransparent() const {
    // A running effect may show the object only in part, so even an opaque object counts as
    // transparent meanwhile.
    return !visible || (flags & (NotOpaque | Translucent | DropShadow | NothingToDraw)) || effect;
}

// With children, the test goes down the whole subtree through AreChildrenEmpty; one image anywhere
// below is enough to make it false.
bool VRSGraphicalObject::IsEmpty(bool withChildren) {
    if (HasImageResource())
        return false;
    return withChildren ? AreChildrenEmpty() : true;
}

VRSResourceObject* VRSGraphicalObject::FindImageResource() {
    const VRSObjectCode& code = Record().imageCode;
    return IsZero(code) ? nullptr : FindResource(code.GetClassCode(), code.instance);
}

// A stored resource, or an outside one with a path.
bool VRSGraphicalObject::HasImageResource() {
    VRSResourceObject* resource = FindImageResource();
    if (!resource)
        return false;
    KTString path;
    // An outside resource without a path has nothing to load, so it counts as no image.
    return !dynamic_cast<VRSExternalResourceObject*>(resource) || (resource->GetFilePath(path) && !path.IsEmpty());
}

bool VRSGraphicalObject::AreChildrenEmpty() {
    bool empty = true;
    ForEachGraphicalChild(*this, [&empty](VRSGraphicalObject& child) { empty = empty && child.IsEmpty(true); });
    return empty;
}

// Only a depth of 8 bits can rule an image out. The image may have to be made just for this test;
// an object without one passes.
bool VRSGraphicalObject::CanDrawAtDepth(int32_t bits) {
    if (bits != 8)
        return true;
    const bool madeNow = !image;
    if (madeNow)
        MakeImage();
    if (!image)
        return true;
    const bool fits = FitsEightBits(*image);
    FreeImageUnlessShown(madeNow);
    return fits;
}

// On failure the width and height are left as the caller set them.
bool VRSGraphicalObject::GetImageSize(int32_t& width, int32_t& height) {
    const bool madeNow = !image;
    if (madeNow)
        MakeImage();
    if (!image)
        return false;
    int32_t bits = 0;
    image->GetSize(width, height, bits);
    FreeImageUnlessShown(madeNow);
    return true;
}

bool VRSGraphicalObject::FitsEightBits(VRSGfxImage& image) {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    image.GetSize(width, height, bits);
    // A 4-bit image fits, an 8-bit one only if it matches the palette, and a 24-bit one does not,
    // which leads CreateSurfaces to its pair of bitmaps.
    return bits < 8 || (bits == 8 && image.MatchesPalette());
}

// Layout

bool VRSGraphicalObject::IsContentSized() const {
    return Record().horizontalMode == 1 && Record().verticalMode == 2;
}

// With an image its layout decides and the record's mode is not looked at; the same holds for the
// vertical direction.
bool VRSGraphicalObject::StretchesHorizontally() const {
    if (IsZero(Record().imageCode))
        return Record().horizontalMode == 1;
    return Record().imageParameters.layout != VRSLayoutOrigin;
}

bool VRSGraphicalObject::StretchesVertically() const {
    if (IsZero(Record().imageCode))
        return Record().verticalMode == 1;
    return Record().imageParameters.layout != VRSLayoutOrigin;
}

// Hands each child the full rect of this object.
void VRSGraphicalObject::LayoutChildren(const VRSRect& newRect) {
    ForEachGraphicalChild(*this, [&newRect](VRSGraphicalObject& child) { child.SetRect(newRect); });
}

void VRSGraphicalObject::SetRect(const VRSRect& newRect) {
    if (newRect == rect) {
        // The children are laid out even so, as their own rects may differ from the unchanged one.
        LayoutChildren(newRect);
        return;
    }
    bool redraw = true;
    if (newRect.GetWidth() == rect.GetWidth() && newRect.GetHeight() == rect.GetHeight()) {
        if (MoveSurfaces(newRect)) {
            // The bitmaps moved; the shadow lies outside them.
            redraw = flags & DropShadow;
        } else if (const VRSDrawingSurface* surface = GetSurface()) {
            // If the surface moved along with the object, nothing needs redrawing: 120 on an
            // origin of 100 gives 20, and after both move by 30, 150 on 130 still gives 20. This
            // relies on a parent moving its surfaces before it lays out its children.
            redraw = OnSurface(newRect, *surface) != surfaceRect;
        }
    }
    // The old area is marked here, before the bounds change, and the new one at the end; leaving
    // out either would keep stale pixels on the parent.
    if (redraw)
        InvalidateOnParentSide(drawnBounds);
    LayoutChildren(newRect);
    rect = newRect;
    ComputeBounds();
    UpdateSurfaceRect();
    if (redraw)
        InvalidateOnParentSide(drawnBounds);
}

bool VRSGraphicalObject::MoveSurfaces(const VRSRect& newRect) {
    if (!HasOwnSurface())
        return false;
    for (SurfaceSet& set : sets) {
        if (set.outer) {
            // Pending drawing is finished at the old position before the bitmap moves. Where there
            // are two bitmaps, the flag is true only for the outer one, which lies on the parent's
            // surface.
            set.outer->Flush();
            set.outer->MoveTo(newRect.left, newRect.top, true);
            if (set.own)
                set.own->MoveTo(newRect.left, newRect.top, false);
        } else if (set.own) {
            set.own->Flush();
            set.own->MoveTo(newRect.left, newRect.top, true);
        }
    }
    return true;
}

void VRSGraphicalObject::InvalidateOnParentSide(const VRSRect& bounds) {
    VRSDrawingSurface* target = GetSurface();
    // The object's own bitmap is still good after a move; what has to be redrawn is the surface it
    // is copied to.
    if (VRSBitmapGraphicalObjectSurface* shown = HasOwnSurface() ? ShownSurface() : nullptr)
        target = shown->GetParent();
    if (target)
        target->Invalidate(bounds);
}

// Bounds and surfaces

void VRSGraphicalObject::AddShadowMargin(VRSRect& bounds) const {
    const VRSGraphicalObjectProperties& record = Record();
    // Grows the bounds only on the side the shadow falls. A shadow of -4 across and 6 down moves
    // the left edge out by 4 and the bottom by 6.
    if (record.shadowX < 0)
        bounds.left += record.shadowX;
    else
        bounds.right += record.shadowX;
    if (record.shadowY < 0)
        bounds.top += record.shadowY;
    else
        bounds.bottom += record.shadowY;
}

void VRSGraphicalObject::ComputeBounds() {
    drawnBounds = rect;
    AddShadowMargin(drawnBounds);
    SetSurfaceBounds();
}

void VRSGraphicalObject::SetSurfaceBounds() {
    SurfaceSet& set = sets[currentSet];
    // The bitmaps cover the bare rect, without the shadow margin, so a shadow has to be drawn on
    // the parent's surface.
    if (set.outer)
        set.outer->SetBounds(rect);
    if (set.own)
        set.own->SetBounds(rect);
}

void VRSGraphicalObject::UpdateSurfaceRect() {
    if (const VRSDrawingSurface* surface = GetSurface())
        surfaceRect = OnSurface(rect, *surface);
}

void VRSGraphicalObject::Invalidate() {
    if (VRSDrawingSurface* surface = GetSurface())
        surface->Invalidate(drawnBounds);
}

// Null when the parent has no surface yet, which is why parents have to build theirs first.
VRSDrawingSurface* VRSGraphicalObject::ParentSurface(VRSView& view) const {
    if (VRSGraphicalObject* parent = GraphicalParent())
        return parent->GetSurface();
    return dynamic_cast<VRSDrawingSurface*>(view.GetScreenBuffer());
}

void VRSGraphicalObject::CreateSurfaces(VRSView& view) {
    SurfaceSet& set = sets[currentSet];
    set.Clear();
    set.parent = ParentSurface(view);
    if (!set.parent || (flags & NothingToDraw))
        return;
    const int32_t depth = set.parent->GetColorDepth();
    const bool masked = flags & NeedsMask;
    if (!CanDrawAtDepth(depth)) {
        // Stays set until ResetFlags, so later calls see that the image did not suit the view.
        flags |= NotAtViewDepth;
        set.outer = std::make_unique<VRSBitmapGraphicalObjectSurface>(*this, masked, false, view, depth, true,
                                                                      set.parent);
        // Content is drawn in 24 bits on the inner bitmap, and the outer one brings it to the
        // view's depth. The outer one must exist first, because it is the inner one's parent.
        set.own = std::make_unique<VRSBitmapGraphicalObjectSurface>(*this, masked, true, view, 24, false,
                                                                    set.outer.get());
        set.outer->SetSourceSurface(set.own.get());
        return;
    }
    // Movement alone is not enough for a bitmap; KeepsSurface must be set too. A shadow needs one
    // only if the object is masked, since the shadow of a full rectangle can be drawn as two
    // strips.
    const bool wantsOwn = ((flags & Moves) && (flags & KeepsSurface)) ||
                          (flags & (HasEffect | SurfaceSwitch | Translucent | SurfaceValues | NotAtViewDepth)) ||
                          ((flags & DropShadow) && masked);
    if (wantsOwn)
        set.own = std::make_unique<VRSBitmapGraphicalObjectSurface>(*this, masked, flags & Translucent, view, depth,
                                                                    true, set.parent);
}

// The order matters: old surfaces go, bounds follow from the rect, new surfaces use those bounds,
// and only then can the children build on them.
void VRSGraphicalObject::RebuildSurfaces() {
    VRSView* view = GetRunningView();
    if (!visible || !view)
        return;
    DeleteSurfaces();
    ComputeBounds();
    CreateSurfaces(*view);
    UpdateSurfaceRect();
    RebuildChildSurfaces(*this);
    Invalidate();
}

// The children draw into this object's surfaces: they let theirs go first.
// An object that drew into its parent's surface forgets it too, so that it
// never keeps a surface its parent deletes. The image goes with them.
void VRSGraphicalObject::ReleaseSurfaces() {
    FreeImage();
    ForEachGraphicalChild(*this, [](VRSGraphicalObject& child) { child.ReleaseSurfaces(); });
    // The effect was created over the shown bitmap, so it has to go before that bitmap does.
    effect.reset();
    DeleteSurfaces();
}

void VRSGraphicalObject::DeleteSurfaces() {
    for (SurfaceSet& set : sets)
        set.Clear();
}

// The bitmap that is copied to the parent: the outer one if there are two. Null means that the
// object draws into its parent's surface.
VRSBitmapGraphicalObjectSurface* VRSGraphicalObject::ShownSurface(int32_t index) const {
    const SurfaceSet& set = sets[index];
    if (set.outer)
        return set.outer.get();
    return set.own.get();
}

// Drawing

void VRSGraphicalObject::Paint(const VRSRect& area, VRSDrawContext& canvas) {
    // An object may be touched by its shadow alone, so the first test uses drawnBounds and the
    // content is then clipped to the rect.
    VRSRect common;
    if (!visible || !GetSurface() || (flags & NothingToDraw) || !common.Intersect(area, drawnBounds))
        return;
    if (HasOwnSurface()) {
        PaintOwnSurface(area, canvas);
        return;
    }
    if (flags & DropShadow)
        DrawRectShadow(area, canvas);
    VRSRect inside;
    if (inside.Intersect(area, rect))
        DrawContent(inside, canvas);
}

void VRSGraphicalObject::PaintOwnSurface(const VRSRect& area, VRSDrawContext& canvas) {
    // Comes first, because it may drop an effect that is done; this same paint then copies the
    // plain object.
    PostEndOfEffect();
    if (flags & TranslucentChild) {
        // Something inside lets the background through, so the bitmap takes fresh pixels from the
        // parent and is marked for redrawing on top of them. The qualified call runs the base
        // version directly, past any override.
        RefreshFromParent(area);
        GetSurface()->VRSDrawingSurface::Invalidate(area);
    }
    VRSBitmapGraphicalObjectSurface& shown = *ShownSurface();
    // Brings the bitmap up to date before it is copied or handed to the effect.
    shown.Flush();
    VRSDrawingSurface* parent = shown.GetParent();
    VRSRect clipped;
    if (!ClipToParent(area, parent, clipped))
        return;
    if (effect)
        effect->Draw(clipped, clipped);
    else
        BlitSurface(clipped, clipped, shown, canvas, nullptr, 0);
}

// Keeps the copy within both the drawn area and the parent's surface. False means nothing is left
// to draw or there is no parent.
bool VRSGraphicalObject::ClipToParent(const VRSRect& area, const VRSDrawingSurface* parent, VRSRect& clipped) const {
    VRSRect drawn;
    return parent && drawn.Intersect(area, drawnBounds) && clipped.Intersect(drawn, parent->GetBounds());
}

// An image that draws all of its rect, or a kind's own DrawImage, stays
// inside the area too.
void VRSGraphicalObject::DrawContent(const VRSRect& area, VRSDrawContext& canvas) {
    const VRSClipScope scope(canvas);
    canvas.SetClipRect(area);
    DrawImage(area, canvas);
    DrawChildren(area, canvas);
}

void VRSGraphicalObject::DrawImage(const VRSRect& area, VRSDrawContext& canvas) {
    const bool madeNow = !image;
    if (madeNow)
        MakeImage();
    if (image)
        image->Draw(canvas, rect, area);
    FreeImageUnlessShown(madeNow);
}

// Frees only an image the caller has just made. In an interactive view it is kept for the next
// paint, and an image that was there before stays in either case.
void VRSGraphicalObject::FreeImageUnlessShown(bool madeNow) {
    if (madeNow && !IsInteractive())
        FreeImage();
}

std::unique_ptr<VRSGfxImage> VRSGraphicalObject::CreateObjectImage(VRSResourceObject& resource,
                                                                   const VRSImageParameters& parameters,
                                                                   const VRSRect& rect) {
    return VRSImageFactory::CreateForResource(resource.GetResourceId(), parameters, rect);
}

// May leave no image, if the resource is missing or the factory gives none, so callers test for it
// afterwards.
void VRSGraphicalObject::MakeImage() {
    FreeImage();
    VRSResourceObject* resource = FindImageResource();
    if (!resource)
        return;
    resource->Load(0);
    image = CreateObjectImage(*resource, Record().imageParameters, rect);
}

void VRSGraphicalObject::FreeImage() {
    image.reset();
}

void VRSGraphicalObject::DrawChildren(const VRSRect& area, VRSDrawContext& canvas) {
    const VRSClipScope scope(canvas);
    canvas.SetClipRect(area);
    PaintChildren(*this, area, canvas);
}

// Draws just the part of the shadow that sticks out, as two strips. A rect from (10,10) to
// (110,60) with a shadow of 5 and 5 gives a side strip (110,15)-(115,65) and a lower strip
// (15,60)-(110,65). They share no pixel, so a see-through shadow is not tinted twice at the
// corner.
void VRSGraphicalObject::DrawRectShadow(const VRSRect& area, VRSDrawContext& canvas) {
    const VRSGraphicalObjectProperties& record = Record();
    VRSRect shifted;
    rect.Offset(shifted, record.shadowX, record.shadowY);
    VRSRect side = shifted;
    VRSRect below = shifted;
    if (record.shadowX >= 1) {
        side.left = rect.right;
        // The lower strip stops at the rect's edge, which leaves the corner to the side strip.
        below.right = rect.right;
    } else {
        // Also taken for a shadow of 0 across, where the side strip shrinks to no width and draws
        // nothing.
        side.right = rect.left;
        below.left = rect.left;
    }
    if (record.shadowY >= 1)
        below.top = rect.bottom;
    else
        below.bottom = rect.top;
    const bool solid = record.shadowOpacity >= VRSGraphicalObjectProperties::Opaque;
    if (solid) {
        canvas.SetBrush(record.shadowColour);
        canvas.SetPen(record.shadowColour);
    }
    for (const VRSRect& strip : {side, below}) {
        VRSRect visibleStrip;
        if (!visibleStrip.Intersect(strip, area))
            continue;
        if (solid)
            canvas.Rectangle(visibleStrip);
        else
            canvas.Tint(visibleStrip, record.shadowColour, int16_t(record.shadowOpacity));
    }
}

void VRSGraphicalObject::RefreshFromParent(const VRSRect& area) {
    auto* surface = dynamic_cast<VRSObjectSurface*>(GetSurface());
    VRSDrawingSurface* parent = surface ? surface->GetParent() : nullptr;
    VRSRect clipped;
    if (!ClipToParent(area, parent, clipped))
        return;
    // Both canvases use the same coordinates, so one rect serves as source and destination.
    VRSDrawContext* from = parent->GetCanvas();
    VRSDrawContext* to = surface->GetCanvas();
    if (from && to)
        from->CopyTo(*to, nullptr, clipped, clipped);
}

void VRSGraphicalObject::BlitSurface(const VRSRect& source, const VRSRect& destination,
                                     VRSBitmapObjectSurface& surface, VRSDrawContext& target,
                                     VRSDrawContext* extraMask, int32_t callerTransparency) {
    // Lines the extra mask up with the object's top left corner.
    if (extraMask)
        extraMask->SetOrigin(rect.left, rect.top);
    VRSDrawContext& canvas = *surface.GetCanvas();
    {
        // The inner block ends this scope before the canvas is released below, so the clip is
        // restored while the canvas is still held.
        const VRSClipScope scope(canvas);
        const VRSGraphicalObjectProperties& record = Record();
        // A running effect draws the object alone; the shadow follows once it is done.
        const bool effectRuns = effect && !effect->IsDone();
        if ((flags & DropShadow) && !effectRuns) {
            const auto weight = int16_t(record.shadowOpacity);
            // Equal sizes need no scaling, so the plain shadow call does.
            if (source.GetWidth() == destination.GetWidth() && source.GetHeight() == destination.GetHeight())
                canvas.PaintThroughMask(target, extraMask, destination, rect, record.shadowX, record.shadowY,
                                        record.shadowColour, weight);
            else
                canvas.PaintThroughMaskScaled(target, extraMask, destination, rect, source, record.shadowX,
                                              record.shadowY, record.shadowColour, weight);
        }
        VRSRect from;
        VRSRect to;
        // The bitmap holds only the rect, so the copy leaves out the shadow margin that source and
        // destination may include.
        if (from.Intersect(source, rect) && to.Intersect(destination, rect)) {
            // The object's and the caller's transparency are multiplied into one weight. With 55
            // and 0 that is 200 * 255 / 256, or 199; with 0 and 127 it is 255 * 128 / 256, or 127.
            if ((flags & Translucent) || callerTransparency != 0)
                canvas.BlendMasked(target, extraMask, from, to,
                                   (255 - transparency) * (255 - callerTransparency) / 256);
            else
                canvas.CopyTo(target, extraMask, from, to);
        }
    }
    surface.ReleaseCanvas();
}
