#include "objects/pictures/VRSPlayerFrame.h"

VRSPlayerFrame::VRSPlayerFrame(VRSClassCode classCode, int32_t instance)
    : VRSLaidOutContainer(classCode, instance), layout(*this) {
    layout.Init(record.designRect);
}

// The object copy inserted the clones before this frame's own insertion
// existed; Init takes them in and puts them on their design places, from the
// design's origin. They are laid out for the rect the copy took over, so that
// a layout that places the copy there again, a move by nothing, finds them
// within it.
VRSPlayerFrame::VRSPlayerFrame(const VRSPlayerFrame& other) : VRSLaidOutContainer(other), layout(*this) {
    record.CopyFrom(other.record);
    layout.Init(record.designRect);
    layout.SetRect(GetRect());
}

VRSPlayerFrame::~VRSPlayerFrame() = default;

void VRSPlayerFrame::Read(VRSCompiledFile& file) {
    VRSLaidOutContainer::Read(file);
    layout.Init(record.designRect);
}

bool VRSPlayerFrame::IsContentSized() const {
    return layout.HeightFollowsContent();
}

int32_t VRSPlayerFrame::GetContentHeight(int32_t width) {
    return layout.GetHeightForWidth(width);
}

bool VRSPlayerFrame::StretchesHorizontally() const {
    return record.horizontalMode != 0 && layout.CanStretchHorizontally();
}

bool VRSPlayerFrame::StretchesVertically() const {
    return record.verticalMode != 0 && layout.CanStretchVertically();
}

// Called before the new rect is stored: the frame's rect is still the old one.
void VRSPlayerFrame::LayoutChildren(const VRSRect& newRect) {
    const VRSRect& old = GetRect();
    if (newRect.GetWidth() != old.GetWidth() || newRect.GetHeight() != old.GetHeight()) {
        layout.SetRect(newRect);
        return;
    }
    const int32_t dx = newRect.left - old.left, dy = newRect.top - old.top;
    ForEachGraphicalChild(*this, [dx, dy](VRSGraphicalObject& child) {
        VRSRect moved;
        child.GetRect().Offset(moved, dx, dy);
        child.SetRect(moved);
    });
    // A child shown later is placed by the layout: from where the frame is now.
    layout.FollowMove(newRect);
}

void VRSPlayerFrame::SetLayoutRect(const VRSRect& rect) {
    layout.SetRect(rect);
    StoreRect(rect);
}
