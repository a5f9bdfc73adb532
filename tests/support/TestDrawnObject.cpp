#include "tests/support/TestDrawnObject.h"

#include <utility>

#include "core/tree/VRSObjectFlags.h"
#include "graphics/VRSDrawContext.h"

namespace {

int32_t made = 0;

} // namespace

TestDrawnObject::TestDrawnObject(std::string name, const VRSRect& rect, std::vector<std::string>& log)
    : VRSGraphicalObject(ClassCode, ++made), name(std::move(name)), log(log) {
    record.designRect = rect;
    SetRect(rect);
}

TestDrawnObject::TestDrawnObject(const TestDrawnObject& other)
    : VRSGraphicalObject(other), name(other.name), fill(other.fill), cheapToRedraw(other.cheapToRedraw),
      needsDeepColour(other.needsDeepColour), log(other.log) {
    record.CopyFrom(other.record);
}

TestDrawnObject* TestDrawnObject::Add(VRSRecursiveObjectContainer& parent, std::string name, const VRSRect& rect,
                                      std::vector<std::string>& log, std::optional<COLORREF> fill) {
    auto* object = new TestDrawnObject(std::move(name), rect, log);
    object->fill = fill;
    parent.InsertAfter(object, nullptr);
    return object;
}

void TestDrawnObject::ComputeFlags() {
    VRSGraphicalObject::ComputeFlags();
    if (cheapToRedraw)
        ClearFlags(VRSObjectFlags::KeepsSurface);
}

void TestDrawnObject::DrawContent(const VRSRect& area, VRSDrawContext& canvas) {
    log.push_back(name);
    if (fill) {
        canvas.SetBrush(*fill);
        canvas.SetPen(*fill);
        VRSRect inside;
        if (inside.Intersect(area, GetRect()))
            canvas.Rectangle(inside);
    }
    VRSGraphicalObject::DrawContent(area, canvas);
}

bool TestDrawnObject::IsEmpty(bool withChildren) {
    return !fill && VRSGraphicalObject::IsEmpty(withChildren);
}
