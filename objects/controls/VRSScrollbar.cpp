/*
 * Runs a vertical scroll bar made of child objects: two buttons, a track and a thumb, found by the
 * codes in its record. The record's position and page ratios are the shared state. Reports from
 * the target are stored there and place the thumb, while dragging the thumb works the ratio out
 * from its place and sends it to the target. Clicks beside the thumb post page steps, repeated
 * through the hot spot's auto-repeat. Apart from a press on the thumb, mouse input also goes on to
 * the hot spot, which keeps the pointer state that the repeat depends on.
 */
#include "objects/controls/VRSScrollbar.h"

#include <algorithm>
#include <memory>

#include "core/app/VRSApp.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSGraphicalObjectAction.h"
#include "core/behaviour/VRSScrollbarObjectAction.h"
#include "graphics/VRSClipScope.h"
#include "graphics/VRSDrawContext.h"
#include "objects/controls/VRSButton.h"
#include "objects/pictures/VRSImage.h"
#include "presentation/views/VRSRunView.h"

namespace {

// A reported ratio held to [0, 1]; one that is not a number becomes 0.
double LimitRatio(double ratio) {
    // Written as a negation because any comparison with a NaN is false; ratio <= 0.0 would let it
    // through, and std::min would hand it on to the conversions to int32_t.
    if (!(ratio > 0.0))
        return 0.0;
    return std::min(ratio, 1.0);
}

bool NamesNothing(const VRSObjectCode& code) { return code == VRSObjectCode(0, 0, 0); }

} // namespace

VRSScrollbar::VRSScrollbar(const VRSScrollbar& other) : VRSHotSpot(other) {}

VRSScrollbar::~VRSScrollbar() = default;

uint32_t VRSScrollbar::KeyboardRepeatDelay() {
    DWORD speed = 0;
    if (!SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0))
        return DefaultRepeatDelay;
    return speed;
}

bool VRSScrollbar::IsEmpty(bool withChildren) {
    // The bar draws the frame itself, so a framed bar shows something even without children.
    return !GetScrollbarProperties().frame && VRSHotSpot::IsEmpty(withChildren);
}

// Parts

VRSGraphicalObject* VRSScrollbar::FindPart(const VRSObjectCode& code) {
    if (NamesNothing(code))
        return nullptr;
    VRSGraphicalObject* found = nullptr;
    ForEachGraphicalChild(*this, [&](VRSGraphicalObject& child) {
        // The first child with the code wins; later ones with the same code are ignored.
        if (!found && child.GetCode() == code)
            found = &child;
    });
    return found;
}

VRSGraphicalObject* VRSScrollbar::CountingButton(const VRSObjectCode& code) {
    VRSGraphicalObject* part = FindPart(code);
    // The cast of a null part gives null too, so a missing part, one that is no button and one
    // hidden at the start are all refused here. LayoutChildren then reserves no room for them and
    // the track reaches into their place.
    if (!dynamic_cast<VRSButton*>(part) || !part->GetProperties()->visibleAtStart)
        return nullptr;
    return part;
}

int32_t VRSScrollbar::AspectLength(VRSGraphicalObject& part, int32_t width) {
    const VRSImageParameters& parameters = part.GetProperties()->imageParameters;
    // 0 tells the caller that the picture sets no length and that it must use its own.
    if (parameters.layout != VRSLayoutStretch || !parameters.keepAspect)
        return 0;
    int32_t imageWidth = 0, imageHeight = 0;
    // A picture of no height (one that did not load) has no aspect.
    if (!part.GetImageSize(imageWidth, imageHeight) || imageHeight <= 0)
        return 0;
    return int32_t(int64_t(width) * imageWidth / imageHeight);
}

int32_t VRSScrollbar::ThumbImageLength(VRSGraphicalObject& thumb, int32_t width) {
    VRSImage* image = nullptr;
    ForEachGraphicalChild(thumb, [&image](VRSGraphicalObject& child) {
        if (!image)
            image = dynamic_cast<VRSImage*>(&child);
    });
    // Without an image child the answer is 0, and PlaceThumb falls back on the page ratio or the
    // bar's width.
    return image ? AspectLength(*image, width) : 0;
}

// Layout

void VRSScrollbar::LayoutChildren(const VRSRect& newRect) {
    // The order matters: each button cuts its height off r, the track gets what remains, and the
    // thumb is placed within that. Without a track the thumb isn't placed at all.
    const VRSScrollbarProperties& record = GetScrollbarProperties();
    VRSRect r = newRect;
    if (record.frame)
        r.Inflate(-1, -1);
    VRSGraphicalObject* up = CountingButton(record.upButton);
    VRSGraphicalObject* down = CountingButton(record.downButton);
    const int32_t counting = (up ? 1 : 0) + (down ? 1 : 0);
    if (!record.vertical)
        return;
    const int32_t width = r.GetWidth();
    int32_t length = width;
    // Buttons are square until together they would take more than half the bar. With a width of 20
    // and a height of 60, two buttons want 40 but may have 30, so each becomes 15 high; at a
    // height of 100 they keep 20.
    if (counting > 0 && r.GetHeight() / 2 < counting * width)
        length = (r.GetHeight() / 2) / counting;
    if (up) {
        const int32_t aspect = AspectLength(*up, width);
        const int32_t h = aspect > 0 ? aspect : length;
        up->SetRect(VRSRect(r.left, r.top, r.right, r.top + h));
        r.top += h;
    }
    if (down) {
        const int32_t aspect = AspectLength(*down, width);
        const int32_t h = aspect > 0 ? aspect : length;
        down->SetRect(VRSRect(r.left, r.bottom - h, r.right, r.bottom));
        r.bottom -= h;
    }
    if (VRSGraphicalObject* track = FindPart(record.track)) {
        track->SetRect(r);
        // The width handed on is that of the whole bar, frame included, as in the overload that
        // reads it from GetRect.
        PlaceThumb(r, newRect.GetWidth());
    }
}

void VRSScrollbar::PlaceThumb() {
    VRSGraphicalObject* track = FindPart(GetScrollbarProperties().track);
    if (track)
        PlaceThumb(track->GetRect(), GetRect().GetWidth());
}

// The ratios of a stored record are held to [0, 1] here as a report's are,
// so that no length or offset leaves the track's range; a thumb longer than
// the track (its minimum, its picture or its width on a short bar) is held
// to it, off the buttons.
void VRSScrollbar::PlaceThumb(const VRSRect& track, int32_t width) {
    const VRSScrollbarProperties& record = GetScrollbarProperties();
    VRSGraphicalObject* thumb = FindPart(record.thumb);
    if (!thumb || !record.vertical)
        return;
    const int32_t trackHeight = track.GetHeight();
    int32_t length = ThumbImageLength(*thumb, width);
    if (length == 0)
        length = record.proportionalThumb ? int32_t(trackHeight * LimitRatio(record.pageRatio)) : width;
    // The inner maximum turns a negative track height, left when the buttons outgrow a tiny bar,
    // into a length of 0.
    length = std::min(std::max(length, MinimumThumbLength), std::max(trackHeight, 0));
    // The ratio spreads over the room left beside the thumb, not over the whole track, so 1 puts
    // its bottom at the track's end. In a track 200 high a thumb of 50 at ratio 0.5 gets 150 * 0.5
    // + 0.5 = 75.5, cut to 75; the added half makes the cut round to the nearest pixel.
    const int32_t top = track.top + int32_t((trackHeight - length) * LimitRatio(record.positionRatio) + 0.5);
    thumb->SetRect(VRSRect(track.left, top, track.right, top + length));
}

// Drawing

void VRSScrollbar::DrawContent(const VRSRect& area, VRSDrawContext& canvas) {
    const VRSClipScope scope(canvas);
    canvas.SetClipRect(area);
    if (GetScrollbarProperties().frame) {
        canvas.SetPen(RGB(0, 0, 0));
        // With no brush the rectangle is just an outline, and what lies behind the bar stays
        // visible.
        canvas.SetNullBrush();
        canvas.Rectangle(GetRect());
    }
    DrawChildren(area, canvas);
}

// Actions

void VRSScrollbar::BeginPageInstance(VRSPageInstance& instance, bool active) {
    // A drag left over from an earlier instance must not go on into this one.
    dragging = false;
    VRSHotSpot::BeginPageInstance(instance, active);
    VRSApp* app = VRSGetApp();
    const VRSObjectCode& target = GetScrollbarProperties().target;
    if (!app || NamesNothing(target))
        return;
    // Sends the target to its top when the page instance begins. The action names the bar's own
    // view and page along with the target's code.
    VRSObjectAction toTop;
    toTop.SetActionCode(VRSActionCode::ScrollToTop);
    toTop.SetReceiverCode(target);
    toTop.SetViewCode(GetViewCode());
    toTop.SetPageCode(GetPageCode());
    app->SendAction(toTop);
}

bool VRSScrollbar::ReceiveAction(VRSObjectAction& action, VRSActionContext& context) {
    if (action.GetReceiverCode() == GetCode()) {
        if (const auto* report = dynamic_cast<const VRSScrollbarObjectAction*>(&action)) {
            TakeReport(*report);
            return true;
        }
        if (action.GetActionCode() == VRSActionCode::AutoRepeat) {
            const auto* step = dynamic_cast<const VRSHotspotAutoRepeatObjectAction*>(&action);
            // When no page step is due, for instance because the thumb has reached the pointer,
            // the step falls through to the hot spot's Repeat, which fires the down trigger and
            // posts the next step.
            if (step && RepeatPageClick(*step))
                return true;
        } else if (const auto* mouse = dynamic_cast<const VRSGraphicalObjectAction*>(&action)) {
            // Mouse answers false only when a press took hold of the thumb. The hot spot then
            // never sees that press, so it starts neither a hold nor a repeat while the thumb is
            // dragged.
            if (IsVisible() && !Mouse(*mouse))
                return true;
        }
    }
    return VRSHotSpot::ReceiveAction(action, context);
}

void VRSScrollbar::TakeReport(const VRSScrollbarObjectAction& report) {
    // A report without flags is taken to carry no news, and the ratios stay.
    if (report.GetScrollFlags() == 0)
        return;
    VRSScrollbarProperties& record = GetScrollbarProperties();
    record.positionRatio = LimitRatio(report.GetPosition());
    record.pageRatio = LimitRatio(report.GetPage());
    // Reads the ratios back from the record, so they must be stored first.
    PlaceThumb();
    Invalidate();
}

// The repeat follows the system's keyboard speed, but lands at least a grid
// step ahead: a repeat due within the drain that posts it would step page
// after page at once.
bool VRSScrollbar::RepeatPageClick(const VRSHotspotAutoRepeatObjectAction& step) {
    // The same test as in the hot spot's Repeat, but for the left button alone; steps of a held
    // right button are left to the base.
    if (step.repeatId != GetRepeatId() || GetRepeatId() == -1 || GetPointerState() != LeftHeld || !IsVisible())
        return false;
    if (!PageClick(step.point))
        return false;
    // The copy keeps the repeat id, so the chain ends as soon as the press does.
    PostAction(std::make_unique<VRSHotspotAutoRepeatObjectAction>(step), GetCode(),
               std::max(KeyboardRepeatDelay(), TimerGrid));
    return true;
}

bool VRSScrollbar::Mouse(const VRSGraphicalObjectAction& action) {
    const int32_t code = action.GetActionCode();
    switch (code) {
    case VRSActionCode::LeftButtonDown:
    case VRSActionCode::RightButtonDown:
        return MouseDown(action, code == VRSActionCode::RightButtonDown);
    case VRSActionCode::LeftButtonUp:
    case VRSActionCode::RightButtonUp:
    case VRSActionCode::MouseMoved:
        // Moves the thumb before the drag is ended below, so the release point itself still
        // counts.
        if (dragging && GetScrollbarProperties().vertical)
            DragThumb(action.GetY());
        // Only the release of the button that began the drag ends it.
        if (dragging && code == (dragWithRight ? VRSActionCode::RightButtonUp : VRSActionCode::LeftButtonUp))
            EndDrag();
        return true;
    case VRSActionCode::CaptureLost:
        // The capture is already gone, so there is nothing to release as EndDrag would.
        dragging = false;
        return true;
    default:
        return true;
    }
}

bool VRSScrollbar::MouseDown(const VRSGraphicalObjectAction& action, bool rightButton) {
    const int32_t x = action.GetX(), y = action.GetY();
    VRSGraphicalObject* thumb = FindPart(GetScrollbarProperties().thumb);
    if (thumb && thumb->GetRect().Contains(x, y)) {
        dragging = true;
        dragWithRight = rightButton;
        dragStartX = x;
        dragStartY = y;
        thumbStartX = thumb->GetRect().left;
        thumbStartY = thumb->GetRect().top;
        // With the capture the bar keeps getting moves and the release when the pointer slips off
        // it.
        if (VRSRunView* view = GetRunView())
            view->SetCaptureObject(this);
        return false;
    }
    // Another button pressed beside the thumb during a drag must not page the target.
    if (!dragging)
        PageClick({x, y});
    return true;
}

// The thumb's top follows the pointer within the track; the target is told
// the position that top stands for, in the range PlaceThumb places it over.
void VRSScrollbar::DragThumb(int32_t y) {
    VRSScrollbarProperties& record = GetScrollbarProperties();
    VRSGraphicalObject* thumb = FindPart(record.thumb);
    if (!thumb)
        return;
    const VRSGraphicalObject* track = FindPart(record.track);
    const VRSRect range = track ? track->GetRect() : VRSRect(0, 0, -1, -1);
    const VRSRect& placed = thumb->GetRect();
    const int32_t thumbHeight = placed.GetHeight();
    // Measured from the start of the drag and not from the last move, so clamping at an end loses
    // nothing when the pointer comes back. Held at top 30 with the pointer at 40, a thumb goes to
    // 75 when the pointer is at 85; in a track from 0 to 200 a thumb of 50 then has 150 to travel,
    // and the position is 75 / 150 = 0.5.
    const int32_t top = std::max(std::min(thumbStartY + (y - dragStartY), range.bottom - thumbHeight), range.top);
    thumb->SetRect(VRSRect(placed.left, top, placed.right, top + thumbHeight));
    Invalidate();
    const int32_t travel = range.GetHeight() - thumbHeight;
    // A thumb that fills the track has nowhere to go; it stands for position 0 and avoids a
    // division by zero.
    const double position = travel == 0 ? 0.0 : double(top - range.top) / double(travel);
    SendToTarget(VRSActionCode::TargetScrollTo, VRSScrollbarObjectAction::ThumbPosition, position);
    // Stored after the send, so the dragged position stands even if a report answered during the
    // send has changed the ratio.
    record.positionRatio = position;
}

void VRSScrollbar::EndDrag() {
    dragging = false;
    if (VRSRunView* view = GetRunView())
        view->ReleaseCaptureObject(this);
}

bool VRSScrollbar::PageClick(POINT point) {
    VRSGraphicalObject* thumb = FindPart(GetScrollbarProperties().thumb);
    const VRSRect t = thumb ? thumb->GetRect() : VRSRect(0, 0, -1, -1);
    if (point.x < t.left || point.x >= t.right)
        return false;
    // In a bar from 0 to 300 with its thumb at 100 to 150, a click at 50 pages up, one at 200
    // pages down, and one at 120 is on the thumb and does neither.
    if (GetRect().top <= point.y && point.y < t.top) {
        PostToTarget(VRSActionCode::TargetPageUp, VRSScrollbarObjectAction::PageUp);
        return true;
    }
    if (t.bottom <= point.y && point.y < GetRect().bottom) {
        PostToTarget(VRSActionCode::TargetPageDown, VRSScrollbarObjectAction::PageDown);
        return true;
    }
    return false;
}

void VRSScrollbar::SendToTarget(int32_t code, uint16_t flags, double position) {
    VRSApp* app = VRSGetApp();
    if (!app)
        return;
    VRSScrollbarObjectAction action;
    action.SetActionCode(code);
    action.SetReceiverCode(GetScrollbarProperties().target);
    action.SetViewCode(GetViewCode());
    action.SetPageCode(GetPageCode());
    action.SetScrollFlags(flags, 0);
    action.SetRatios(position, 0.0);
    app->SendAction(action);
}

// Page steps go through PostAction with no delay, while SendToTarget hands the drag position to
// the application directly. The ratios are 0 because a page step is told by its code and flag
// alone.
void VRSScrollbar::PostToTarget(int32_t code, uint16_t flags) {
    auto action = std::make_unique<VRSScrollbarObjectAction>();
    action->SetActionCode(code);
    action->SetScrollFlags(flags, 0);
    action->SetRatios(0.0, 0.0);
    PostAction(std::move(action), GetScrollbarProperties().target, 0);
}
