// objects/graphical/: The graphical base that every visible page object shares: its record, drawing, showing and
// hiding, dragging, and the off-screen surfaces its flags ask for. Start with VRSGraphicalObject, then
// VRSGraphicalObject.Showing.cpp.

#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <windows.h>

#include "core/publication/VRSFXParams.h"
#include "core/tree/VRSGraphicalObjectInterface.h"
#include "core/tree/VRSObject.h"
#include "graphics/VRSImageParameters.h"

class VRSAnimationController;
class VRSBitmapGraphicalObjectSurface;
class VRSBitmapObjectSurface;
class VRSDragDropController;
class VRSDrawingSurface;
class VRSFX;
class VRSGfxImage;
class VRSResourceObject;
class VRSRunView;
class VRSView;

// The base of every visible page object. It lies in a rect of the page,
// computes its drawing flags (VRSObjectFlags) each time its page is shown,
// and draws either straight into the surface of its parent or through
// off-screen surfaces of its own, which it copies into the parent with its
// drop shadow and its translucency. It shows the picture of the resource
// child that its record names, made at the first drawing and kept while
// an interactive view shows it. Its children are drawn first to last, so
// the last one is in front.
class VRSGraphicalObject : public VRSObject, public VRSGraphicalObjectInterface {
public:
    // The head of the record of every visible object; the kinds append
    // fields of their own.
    class VRSGraphicalObjectProperties : public VRSObjectObjectProperties {
    public:
        static constexpr uint16_t Opaque = 256;
        // Design coordinates and shadow offsets are held within
        // -CoordinateLimit .. CoordinateLimit as the record is read: far
        // beyond any page, and small enough that a sum of up to 127 of them
        // (a rect grown by a shadow, an offset rect, the layout's distances
        // added down the tree) cannot leave 32 bits.
        static constexpr int32_t CoordinateLimit = 1 << 24;

        VRSGraphicalObjectProperties();
        ~VRSGraphicalObjectProperties() override;

        // Fields that the record lacks at its end take their missing-field
        // defaults; a record that ends inside a required field, or holds a
        // negative list count, raises VRSFileIncompleteReadException.
        void Read(VRSCompiledFile& file) override;
        void CopyFrom(const VRSObjectProperties& other) override;

        uint8_t textPartSwitch = 0;
        VRSFXParams showTransition;
        VRSFXParams hideTransition;
        VRSRect designRect{0, 0, -1, -1};
        // 1: stretches with the container; vertically 2: follows the content.
        int32_t horizontalMode = 1;
        int32_t verticalMode = 1;
        // 0 to 256; 256 is opaque.
        uint16_t opacity = Opaque;
        std::array<uint32_t, 2> surfaceValues{0, 0};
        uint8_t surfaceSwitch = 0;
        VRSObjectCode showAnimation{0, 0, 0};
        VRSObjectCode hideAnimation{0, 0, 0};
        VRSObjectCode pageShownAnimation{0, 0, 0};
        bool visibleAtStart = true;
        int32_t autoShowDelay = -1;
        int32_t shadowX = 0;
        int32_t shadowY = 0;
        COLORREF shadowColour = 0;
        // 0 to 256; 256 is solid.
        uint16_t shadowOpacity = Opaque;
        bool draggable = false;
        uint16_t returnTime = 1000;
        bool acceptsDrops = false;
        VRSObjectCode imageCode{0, 0, 0};
        // Empty: no list, which lets every object through.
        std::vector<VRSObjectCode> acceptedObjects;
        std::vector<VRSObjectCode> allowedTargets;
        VRSImageParameters imageParameters;
        int32_t autoHideDelay = -1;
        bool blockingTransitions = true;

    private:
        void ReadAppearance(VRSCompiledFile& file);
        void ReadDragAndDrop(VRSCompiledFile& file);
    };

    // Rect (0, 0, -1, -1), flags VRSObjectFlags::Reset, not visible, no surfaces.
    VRSGraphicalObject(VRSClassCode classCode, int32_t instance);
    // The code, the rect and the guides; everything else as in a new object.
    VRSGraphicalObject(const VRSGraphicalObject& other);
    ~VRSGraphicalObject() override;

    // Every kind holds a record that starts with the graphical one.
    VRSGraphicalObjectProperties* GetProperties() override = 0;

    // On an interactive view the object starts visible when its parent is
    // and its record says so, unless a show effect or a show animation of
    // its own is to bring it in; on any other view (printing) whenever its
    // parent is. Its children take its visibility for their parent's.
    void BeginPageInstance(VRSPageInstance& instance, bool active) override;
    // Leaving the page, the object lets go of the mouse capture and the
    // keyboard focus it holds, and of its surfaces.
    void EndPageInstance(bool active) override;

    // Showing and hiding. An object is hidden, showing (a show effect or a
    // show animation runs), shown, or hiding (a hide effect or a hide
    // animation runs); an effect that ends is seen when the object is next
    // painted and no animation moves it, which posts the end of the step to
    // the object itself. The animations are direct children
    // (VRSAnimationController) that the record names by code; a code that
    // names none shows or hides at once. A show ends in Activate, once for
    // each showing: the automatic start fires, the children due to show are
    // shown or given their delays, the page-shown animation starts and the
    // object's own hide delay starts.
    //
    // The actions addressed to the object's own code: show (12) when
    // hidden, hide (13) when shown and not showing, hide now (18) when
    // visible, to front (19), restore order (20) and the end of a show (21)
    // while showing; others go to the object base.
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    // The page has started: an active object that is to show at start shows,
    // or is given its show delay; a shown one gets its hide delay and fires
    // its automatic start. Then the same for the children.
    void PageShown() override;
    // At depth 0, visible with new surfaces, and the children shown as
    // children; deeper, shown only when visible at start without a
    // transition of its own.
    void Show(int32_t depth) override;
    // The children first; then, when it was visible, the object lets go of
    // input, effect and surfaces.
    void Hide(int32_t depth) override;
    // Placed by its parent's layout and shown, with its show effect when it
    // has one; as a child only when it shows at start without one.
    void ShowWithTransition(bool asChild);
    // With a hide effect or a hide animation on an interactive view, hiding
    // until it ends; else hidden at once. The page-shown animation stops.
    void HideWithTransition();
    virtual void Activate();
    // The run view forgets the object as its capture object.
    virtual void ReleaseCapture();
    // Drawn last and hit first among its siblings until the order is
    // restored; the posting forms act at the next delivery of the queue.
    void BringToFront();
    void RestoreZOrder();
    void PostBringToFront();
    void PostRestoreZOrder();
    bool IsShowRunning() const { return showRunning; }
    bool IsHidePending() const { return hidePending; }

    // Told by the controller that starts moving the object.
    void SetAnimation(VRSAnimationController* controller) { animation = controller; }
    // Told by a controller that stopped; only the one that moves the object
    // counts. A pending hide without an effect then ends at once, and a show
    // without an effect at the next delivery of the queue.
    void AnimationEnded(VRSAnimationController* controller);
    // The controller that moves the object now; null when none does.
    VRSAnimationController* GetAnimation() const { return animation; }

    // Dragging with the left button. BeginDrag gives the object the view's
    // mouse capture and starts the drag from the page point, with the
    // controller made at the first drag; DragTo moves it or, released,
    // drops it or sends it back (see VRSDragDropController).
    virtual void BeginDrag(int32_t x, int32_t y);
    virtual void DragTo(int32_t x, int32_t y, bool moving);
    // Dragged or sliding back.
    bool IsDragging() const;
    // The record allows drags and the object has not been dropped on a
    // target on this page instance.
    bool IsDraggable() const;
    // Whether this object takes the dropped one: visible, the dropped rect
    // wholly inside its own, each object's code list admitting the other,
    // and its record accepting drops. Taking it fires the drop trigger.
    virtual bool AcceptsDrop(VRSGraphicalObject& dropped);
    // Fires the drop trigger for the dropped object on this one.
    virtual void Dropped(VRSGraphicalObject& dropped);
    // The drag's controller; null before the first drag of the page instance.
    const VRSDragDropController* GetDragController() const { return dragController.get(); }

    const VRSRect& GetRect() const override { return rect; }
    const VRSRect& GetDrawnBounds() const override { return drawnBounds; }
    bool IsVisible() const override { return visible; }
    bool IsTransparent() const override;
    void Paint(const VRSRect& area, VRSDrawContext& canvas) override;
    void ResetFlags() override;
    void ComputeFlags() override;
    void AddFlags(uint32_t added) override { flags |= added; }
    bool HasTransitionOrAnimation() const override;
    // Only for a visible object on a view: new surfaces for it and its
    // children, drawn at the next flush.
    void RebuildSurfaces() override;
    VRSRect GetDesignRect() const override { return Record().designRect; }
    bool IsContentSized() const override;
    int32_t GetContentHeight(int32_t width) override { return -1; }
    bool StretchesHorizontally() const override;
    bool StretchesVertically() const override;
    Guides& GetGuides() override { return guides; }
    // A move of an object with own surfaces moves their bitmaps; a resize,
    // or a move that changes where it lies on its surface, redraws.
    void SetRect(const VRSRect& newRect) override;

    // What the object draws of itself and its children inside the rect,
    // clipped to it: its image, then its children.
    virtual void DrawContent(const VRSRect& area, VRSDrawContext& canvas);
    // Whether it can draw on a surface of that many bits per pixel: only an
    // 8-bit surface refuses a deeper image, or an 8-bit one in other colours
    // than the player's palette.
    virtual bool CanDrawAtDepth(int32_t bits);
    // Whether it draws nothing of its own (with the children: nor do they):
    // no image resource child, or an outside one without a path.
    virtual bool IsEmpty(bool withChildren);
    virtual bool AreChildrenEmpty();
    // The drawn bounds from the rect and the shadow, and the surfaces' bounds.
    virtual void ComputeBounds();
    // No surface of its own, one, or one at the view's depth fed by a 24-bit
    // one, as its flags ask.
    virtual void CreateSurfaces(VRSView& view);
    virtual void LayoutChildren(const VRSRect& newRect);
    // The image drawn into the object's rect, within the area; made for the
    // drawing when there is none, and freed after it unless an interactive
    // view shows the object (the printer's view makes it at each drawing).
    virtual void DrawImage(const VRSRect& area, VRSDrawContext& canvas);

    // The image that shows the resource, by the resource's type, placed in
    // the rect by the parameters; null when the type shows no picture or
    // the picture cannot be locked.
    static std::unique_ptr<VRSGfxImage> CreateObjectImage(VRSResourceObject& resource,
                                                          const VRSImageParameters& parameters, const VRSRect& rect);
    // The image of the resource child the record names, in place of any
    // earlier one; none when there is no such child or no picture.
    void MakeImage();
    void FreeImage();
    // The picture's size, the image made for the question when there is
    // none (and freed after it as after a drawing); false without a picture.
    bool GetImageSize(int32_t& width, int32_t& height);

    // Copies a rect of one of the object's surfaces into the target: first
    // the shadow of its mask (none while an effect runs), then the object,
    // blended when it is translucent or the caller asks for a transparency
    // (0 to 255).
    void BlitSurface(const VRSRect& source, const VRSRect& destination, VRSBitmapObjectSurface& surface,
                     VRSDrawContext& target, VRSDrawContext* extraMask, int32_t transparency);
    // Grows the rect by the shadow offset on the side the shadow falls.
    void AddShadowMargin(VRSRect& bounds) const;
    // The drawn bounds invalidated on the current surface.
    void Invalidate();
    void ReleaseSurfaces();
    void SetSurfaceBounds();
    void UpdateSurfaceRect();
    // Surface set 0 or 1.
    void SetSurfaceIndex(int32_t set) { currentSet = set; }

    uint32_t GetFlags() const { return flags; }
    // 256 minus the opacity; 0 is opaque.
    int32_t GetTransparency() const { return transparency; }
    // The surface the object draws into: its own, or its parent's.
    VRSDrawingSurface* GetSurface() const { return sets[currentSet].Current(); }
    bool HasOwnSurface() const { return sets[currentSet].own != nullptr; }
    // The surface at the view's depth that an inner 24-bit one feeds; null
    // when the object has none.
    VRSBitmapGraphicalObjectSurface* GetOuterSurface() const { return sets[currentSet].outer.get(); }

protected:
    // Calls visit(child) for every direct child of the node that is a
    // graphical object of this base, in child order (the interface's walk).
    template <class Visit>
    static void ForEachGraphicalChild(VRSRecursiveObjectContainer& node, Visit&& visit) {
        VRSGraphicalObjectInterface::ForEachGraphicalChild(
            node, [&visit](VRSRecursiveObjectContainer& child, VRSGraphicalObjectInterface&, int32_t) {
                if (auto* graphical = dynamic_cast<VRSGraphicalObject*>(&child))
                    visit(*graphical);
            });
    }
    // Whether the image draws on an 8-bit surface as it is: it has fewer
    // bits per pixel, or 8 in the player's palette.
    static bool FitsEightBits(VRSGfxImage& image);
    // The run view showing the object, or null (the printer's view and no view).
    VRSRunView* GetRunView() const;
    // A hidden or departed object lets go of the mouse capture and the
    // keyboard focus it holds.
    void LetGoOfInput();
    // What a kind knows better than the base: a solid fill is cheap to redraw.
    void ClearFlags(uint32_t cleared) { flags &= ~cleared; }
    // The rect taken as it is, for a kind that has laid out its children for
    // it: no bounds, surfaces or drawing follow.
    void StoreRect(const VRSRect& newRect) { rect = newRect; }
    // Paints the children over the rect, from the front-most one that covers
    // it opaquely on; those behind it would be hidden.
    void DrawChildren(const VRSRect& area, VRSDrawContext& canvas);
    // The shadow of the object's rect, as two strips, drawn within the rect.
    void DrawRectShadow(const VRSRect& area, VRSDrawContext& canvas);
    // Copies what the parent's surface shows over the rect into the own
    // surface, for children that blend over it.
    void RefreshFromParent(const VRSRect& area);
    // Posts the action to the receiver after the delay (in milliseconds),
    // carrying this object's view and page codes; dropped without an
    // application.
    void PostAction(std::unique_ptr<VRSObjectAction> action, const VRSObjectCode& receiver, uint32_t delay) const;
    bool IsInteractive() const;
    // The surface whose parent shows the object in the set: the outer one,
    // else the own one; null when the set has neither.
    VRSBitmapGraphicalObjectSurface* ShownSurface(int32_t set) const;
    VRSBitmapGraphicalObjectSurface* ShownSurface() const { return ShownSurface(currentSet); }
    int32_t GetSurfaceIndex() const { return currentSet; }
    // The transition run to its end in the view's own loop over the drawn
    // bounds, the object hidden first for a hide; false when it cannot
    // block, and then runs stepped. A running effect is deleted either way.
    bool RunBlockingEffect(const VRSFXParams& transition, bool hideFirst);
    // The show or hide effect over the shown surface, started; false when
    // none could be made. Without an old picture the effect starts from what
    // the view shows.
    bool StartEffect(const VRSFXParams& transition, bool reverse, VRSBitmapObjectSurface* oldImage = nullptr);
    // The effect that runs on the object; null when none does.
    const VRSFX* GetEffect() const { return effect.get(); }
    void DeleteEffect();

private:
    // One set of surfaces: the object's own (the inner one when there is an
    // outer one) or, when it has none, the parent's surface it draws into.
    struct SurfaceSet {
        std::unique_ptr<VRSBitmapGraphicalObjectSurface> outer;
        std::unique_ptr<VRSBitmapGraphicalObjectSurface> own; // destroyed before the outer it draws into
        VRSDrawingSurface* parent = nullptr;

        VRSDrawingSurface* Current() const;
        void Clear();
    };

    // Whether a code field of the record names no object.
    static bool IsZero(const VRSObjectCode& code);
    // Whether a code list of the record lets the code through: an empty
    // list lets every code through, else it must hold the code before its
    // first zero entry.
    static bool ListAdmits(const std::vector<VRSObjectCode>& list, const VRSObjectCode& code);
    // The record as the const questions read it.
    const VRSGraphicalObjectProperties& Record() const;
    VRSGraphicalObject* GraphicalParent() const;
    VRSView* GetRunningView() const;
    // Where the object's own surfaces are drawn: the parent object's current
    // surface, else the view's screen buffer.
    VRSDrawingSurface* ParentSurface(VRSView& view) const;
    // The part of the area that the object shows on the parent surface;
    // false when none.
    bool ClipToParent(const VRSRect& area, const VRSDrawingSurface* parent, VRSRect& clipped) const;
    void PaintOwnSurface(const VRSRect& area, VRSDrawContext& canvas);
    void ComputeImageFlags();
    // Whether the image, placed by the parameters, covers the whole rect.
    static bool ImageCoversRect(const VRSImageParameters& parameters);
    // The resource child that the record's image code names; null for none.
    VRSResourceObject* FindImageResource();
    bool HasImageResource();
    // After a drawing or a question that made the image for itself.
    void FreeImageUnlessShown(bool madeNow);
    bool StartsHidden();
    // Moves the bitmaps of both sets with the object; false when the object
    // has no surfaces of its own.
    bool MoveSurfaces(const VRSRect& newRect);
    void InvalidateOnParentSide(const VRSRect& bounds);
    void DeleteSurfaces();

    // Showing and hiding.
    // Posts the action code to the receiver, carrying this object's view and page codes.
    void Post(const VRSObjectCode& receiver, int32_t actionCode, uint32_t delay) const;
    // The object (this one or a child) shown when it is visible at start,
    // else its auto-show delay posted, when it has one.
    void ShowOrPostAutoShow(VRSGraphicalObject& object);
    // The object's own auto-hide delay posted, when it has one.
    void PostAutoHide() const;
    // With blocking transitions, the effect of the transition that the view
    // can run modally for an object; none otherwise.
    std::unique_ptr<VRSFX> BlockingEffect(const VRSFXParams& transition);
    // In Paint: the end of a hide or show effect is posted to the object,
    // once no animation moves it.
    void PostEndOfEffect();
    // The end of a show posted once for the showing.
    void PostActivation();
    // The direct child controller the code names; null when there is none.
    VRSAnimationController* FindAnimation(const VRSObjectCode& code);
    // Starts that controller, when there is one.
    void StartAnimation(const VRSObjectCode& code);
    void PlaceInParent();

    uint32_t flags;
    int32_t transparency = 0;
    VRSRect rect{0, 0, -1, -1};
    // The rect less the current surface's origin.
    VRSRect surfaceRect{0, 0, -1, -1};
    VRSRect drawnBounds{0, 0, -1, -1};
    bool visible = false;
    Guides guides;
    std::array<SurfaceSet, 2> sets;
    int32_t currentSet = 0;
    std::unique_ptr<VRSFX> effect;
    VRSAnimationController* animation = nullptr;
    // The parent's visibility at page start.
    bool active = false;
    bool hidePending = false;
    bool showRunning = false;
    // The end of the show is posted and not yet delivered.
    bool activationPosted = false;
    // Activate ran for the current showing.
    bool activated = false;
    // Where BringToFront took the object from; -1 when it did not.
    int32_t savedIndex = -1;
    std::unique_ptr<VRSGfxImage> image;
    std::unique_ptr<VRSDragDropController> dragController;
};
