#include "objects/controls/VRSButton.h"

#include <algorithm>

#include "core/behaviour/VRSKeyboardTrigger.h"
#include "core/tree/VRSObjectFlags.h"
#include "core/tree/VRSResourceObject.h"
#include "graphics/VRSClipScope.h"
#include "graphics/VRSDrawContext.h"

namespace {

constexpr COLORREF OutlineColour = RGB(0, 0, 0);

} // namespace

VRSButton::VRSButton(const VRSButton& other) : VRSHotSpot(other) {}

VRSButton::~VRSButton() = default;

bool VRSButton::ReceiveAction(VRSObjectAction& action, VRSActionContext& context) {
    if (!IsEnabled() || action.GetReceiverCode() != GetCode())
        return false;
    return VRSHotSpot::ReceiveAction(action, context);
}

// The resource children register their resources as they are attached,
// so the pictures are made after them.
void VRSButton::BeginPageInstance(VRSPageInstance& instance, bool active) {
    look = Up;
    VRSHotSpot::BeginPageInstance(instance, active);
    if (active)
        LoadImages();
}

// The pictures let go of their resources before the resource children do.
void VRSButton::EndPageInstance(bool active) {
    FreeImages();
    VRSHotSpot::EndPageInstance(active);
}

// The pictures come first, so that the surfaces the show makes know their
// depth; those made at the page start, while the button was hidden, serve.
void VRSButton::Show(int32_t depth) {
    if (!HasPictures())
        LoadImages();
    VRSHotSpot::Show(depth);
    SetLook(Up);
}

void VRSButton::Hide(int32_t depth) {
    VRSHotSpot::Hide(depth);
    FreeImages();
}

bool VRSButton::HitTest(int32_t x, int32_t y) {
    if (!VRSHotSpot::HitTest(x, y))
        return false;
    const uint16_t flags = GetButtonProperties().buttonFlags;
    const uint16_t byPicture = VRSButtonProperties::Pictures | VRSButtonProperties::HitTestUpPicture;
    if ((flags & byPicture) != byPicture || !pictures[UpPicture])
        return true;
    return pictures[UpPicture]->HitTest(x, y, GetRect());
}

void VRSButton::SetLook(Look newLook) {
    if (newLook == look)
        return;
    look = newLook;
    Invalidate();
}

// Look changes

void VRSButton::FireLeftDown(uint16_t modifiers) {
    SetLook(Pressed);
    VRSHotSpot::FireLeftDown(modifiers);
}

void VRSButton::FireRightDown(uint16_t modifiers) {
    SetLook(Pressed);
    VRSHotSpot::FireRightDown(modifiers);
}

void VRSButton::FireLeftUp(uint16_t modifiers) {
    SetLook(Hover);
    VRSHotSpot::FireLeftUp(modifiers);
}

void VRSButton::FireRightUp(uint16_t modifiers) {
    SetLook(Hover);
    VRSHotSpot::FireRightUp(modifiers);
}

void VRSButton::FireEnter(uint16_t modifiers) {
    SetLook(Hover);
    VRSHotSpot::FireEnter(modifiers);
}

void VRSButton::FireLeave(uint16_t modifiers) {
    SetLook(Up);
    VRSHotSpot::FireLeave(modifiers);
}

// A key looks pressed only on a button that answers it.
void VRSButton::FireKeyDown(uint16_t key) {
    if (HandlesKey(key))
        SetLook(Pressed);
    VRSHotSpot::FireKeyDown(key);
}

void VRSButton::FireKeyUp(uint16_t key) {
    if (look == Pressed && HandlesKey(key))
        SetLook(Up);
}

bool VRSButton::HandlesKey(uint16_t key) {
    return HandlesTrigger(VRSKeyboardTrigger(key));
}

// Drawing

bool VRSButton::IsEmpty(bool withChildren) {
    if (GetButtonProperties().buttonFlags & (VRSButtonProperties::Bevel | VRSButtonProperties::Pictures))
        return false;
    return VRSHotSpot::IsEmpty(withChildren);
}

void VRSButton::ComputeFlags() {
    const VRSButtonProperties& record = GetButtonProperties();
    if ((record.buttonFlags & VRSButtonProperties::Pictures) && !PicturesCoverRect(record.imageParameters))
        AddFlags(VRSObjectFlags::NotOpaque | VRSObjectFlags::NeedsMask);
    VRSHotSpot::ComputeFlags();
}

// Only tiling fills the rect to its edges, and only an unkeyed picture
// leaves nothing behind it showing.
bool VRSButton::PicturesCoverRect(const VRSImageParameters& parameters) {
    return parameters.transparency == VRSTransparencyNone && parameters.layout == VRSLayoutTile;
}

// Only a picture that is present counts; a button without pictures draws at
// any depth.
bool VRSButton::CanDrawAtDepth(int32_t bits) {
    if (bits != 8)
        return true;
    for (const std::unique_ptr<VRSGfxImage>& picture : pictures) {
        if (picture && !FitsEightBits(*picture))
            return false;
    }
    return true;
}

// The record's own image is not drawn: the button draws its looks instead.
void VRSButton::DrawContent(const VRSRect& area, VRSDrawContext& canvas) {
    const VRSClipScope scope(canvas);
    canvas.SetClipRect(area);
    const uint16_t flags = GetButtonProperties().buttonFlags;
    if (flags & VRSButtonProperties::Bevel)
        DrawBevel(canvas);
    if (flags & VRSButtonProperties::Pictures)
        DrawPicture(area, canvas);
    DrawChildren(area, canvas);
}

void VRSButton::DrawBevel(VRSDrawContext& canvas) {
    const VRSButtonProperties& record = GetButtonProperties();
    VRSRect outer = GetRect();
    if (record.buttonFlags & VRSButtonProperties::Outline) {
        canvas.SetPen(OutlineColour);
        canvas.SetNullBrush();
        canvas.Rectangle(outer);
        outer.Inflate(-1, -1);
    }
    const int32_t n = BevelWidthWithin(outer);
    const bool pressed = look == Pressed;
    DrawEdges(canvas, outer, n, pressed ? record.darkColour : record.lightColour,
              pressed ? record.lightColour : record.darkColour);
    VRSRect face = outer;
    face.Inflate(-n, -n);
    canvas.SetPen(record.faceColour);
    canvas.SetBrush(record.faceColour);
    canvas.Rectangle(face);
    if (pressed)
        ShiftContent(canvas, n);
}

// The stored width is the file's: edges wider than half the rect would
// cross, and a negative width would grow the face outward.
int32_t VRSButton::BevelWidthWithin(const VRSRect& rect) {
    const int32_t half = std::min(rect.GetWidth(), rect.GetHeight()) / 2;
    return std::max(0, std::min(int32_t{GetButtonProperties().bevelWidth}, half));
}

// Lines leave out their end points, so each edge ends where the next begins.
void VRSButton::DrawEdges(VRSDrawContext& canvas, const VRSRect& outer, int32_t n, COLORREF topLeft,
                          COLORREF bottomRight) {
    const int32_t l = outer.left, t = outer.top, r = outer.right, b = outer.bottom;
    canvas.SetPen(topLeft);
    for (int32_t i = 0; i < n; ++i) {
        canvas.Line(l + i, t + i, r - i - 1, t + i);
        canvas.Line(l + i, t + i + 1, l + i, b - i - 1);
    }
    canvas.SetPen(bottomRight);
    for (int32_t i = 0; i < n; ++i) {
        canvas.Line(l + i, b - i - 1, r - i, b - i - 1);
        canvas.Line(r - i - 1, t + i, r - i - 1, b - i - 1);
    }
}

// Without a bevel, an offset picture lies up and left of the rect until a
// press brings it, and the content, down and right into it.
void VRSButton::DrawPicture(const VRSRect& area, VRSDrawContext& canvas) {
    const VRSRect& rect = GetRect();
    VRSRect destination = rect;
    if (HasOffsetPicture()) {
        canvas.SetClipRect(rect);
        const int32_t n = BevelWidthWithin(rect);
        if (look == Pressed)
            ShiftContent(canvas, n);
        else
            destination = VRSRect(rect.left + 1 - n, rect.top - 1 - n, rect.right, rect.bottom);
    }
    if (VRSGfxImage* picture = ChosenPicture())
        picture->Draw(canvas, destination, area);
}

bool VRSButton::HasOffsetPicture() {
    const uint16_t flags = GetButtonProperties().buttonFlags;
    return (flags & VRSButtonProperties::OffsetPicture) && !(flags & VRSButtonProperties::Bevel);
}

// The origin moves up and left, so what follows lands down and right.
void VRSButton::ShiftContent(VRSDrawContext& canvas, int32_t n) {
    const POINT origin = canvas.GetOrigin();
    canvas.SetOrigin(origin.x - n, origin.y - n);
}

// Pictures

// Only a button that draws pictures holds them.
void VRSButton::LoadImages() {
    FreeImages();
    VRSButtonProperties& record = GetButtonProperties();
    if (!(record.buttonFlags & VRSButtonProperties::Pictures))
        return;
    const VRSObjectCode* codes[PictureCount] = {&record.upPicture, &record.pressedPicture, &record.hoverPicture};
    for (int32_t i = 0; i < PictureCount; ++i)
        if (VRSResourceObject* resource = FindLoadedResource(*codes[i]))
            pictures[i] = CreateObjectImage(*resource, record.imageParameters, GetRect());
}

VRSResourceObject* VRSButton::FindLoadedResource(const VRSObjectCode& code) {
    auto* resource = dynamic_cast<VRSResourceObject*>(FindChild(code.GetClassCode(), code.instance, true));
    return resource && resource->GetResourceId() ? resource : nullptr;
}

bool VRSButton::HasPictures() const {
    return std::any_of(pictures.begin(), pictures.end(), [](const auto& picture) { return picture != nullptr; });
}

void VRSButton::FreeImages() {
    for (std::unique_ptr<VRSGfxImage>& picture : pictures)
        picture.reset();
}

VRSGfxImage* VRSButton::ChosenPicture() const {
    const PictureIndex own = look == Pressed ? PressedPicture : look == Hover ? HoverPicture : UpPicture;
    return pictures[own] ? pictures[own].get() : pictures[UpPicture].get();
}
