#include "tests/support/TestGraphicalObject.h"

#include <gtest/gtest.h>

#include "core/behaviour/VRSGraphicalObjectAction.h"
#include "core/behaviour/VRSKeyboardObjectAction.h"
#include "core/tree/VRSObjectFlags.h"
#include "graphics/VRSDrawContext.h"

namespace {

int32_t madeObjects = 0;

} // namespace

TestGraphicalObject::TestGraphicalObject(std::string name, const VRSRect& rect, std::vector<std::string>& log)
    : VRSObject(ClassCode, ++madeObjects), name(std::move(name)), rect(rect), designRect(rect), log(log) {}

TestGraphicalObject::~TestGraphicalObject() = default;

TestGraphicalObject* TestGraphicalObject::Add(VRSRecursiveObjectContainer& parent, std::string name,
                                              const VRSRect& rect, std::vector<std::string>& log) {
    auto* object = new TestGraphicalObject(std::move(name), rect, log);
    parent.InsertAfter(object, nullptr);
    return object;
}

std::vector<TestGraphicalObject*> TestGraphicalObject::AddLayers(VRSRecursiveObjectContainer& page,
                                                                const std::vector<Layer>& layers,
                                                                std::vector<std::string>& log) {
    std::vector<TestGraphicalObject*> made;
    for (const Layer& layer : layers) {
        VRSRecursiveObjectContainer& parent = layer.insidePrevious && !made.empty() ? *made.back() : page;
        TestGraphicalObject* object = Add(parent, layer.name, layer.rect, log);
        object->visible = layer.visible;
        object->transparent = layer.transparent;
        object->consumes = layer.consumes;
        object->colour = layer.colour;
        made.push_back(object);
    }
    return made;
}

bool TestGraphicalObject::ReceiveAction(VRSObjectAction& action, VRSActionContext&) {
    log.push_back(name + " " + std::to_string(action.GetActionCode()));
    Received kept = {action.GetActionCode(), action.GetReceiverCode(), action.GetViewCode(), action.GetPageCode(),
                     {-1, -1}, {}, 0, 0, 0};
    if (const auto* mouse = dynamic_cast<const VRSGraphicalObjectAction*>(&action)) {
        kept.point = {mouse->GetX(), mouse->GetY()};
        kept.rect = mouse->GetRect();
        kept.modifiers = mouse->GetModifiers();
    }
    if (const auto* key = dynamic_cast<const VRSKeyboardObjectAction*>(&action)) {
        kept.key = key->GetKey();
        kept.keyData = key->GetKeyData();
    }
    received.push_back(kept);
    if (onReceive)
        onReceive(action);
    return consumes;
}

VRSObject* TestGraphicalObject::Clone() const {
    ADD_FAILURE() << "a test graphical object is not cloned";
    return nullptr;
}

void TestGraphicalObject::Paint(const VRSRect& area, VRSDrawContext& canvas) {
    log.push_back(name + " paint");
    VRSRect painted;
    if (!paintsColour || !painted.Intersect(area, rect))
        return;
    canvas.SetBrush(colour);
    canvas.PatBlt(painted.left, painted.top, painted.GetWidth(), painted.GetHeight(), PATCOPY);
}

void TestGraphicalObject::ResetFlags() { flags = VRSObjectFlags::Reset; }

void TestGraphicalObject::ComputeFlags() {
    log.push_back(name + " flags");
    flags |= ownFlags;
    if (VRSGraphicalObjectInterface* parent = Of(GetParent()))
        parent->AddFlags(parentFlags);
}

bool TestGraphicalObject::HasTransitionOrAnimation() const {
    return (flags & (VRSObjectFlags::Moves | VRSObjectFlags::HasEffect)) != 0;
}

void TestGraphicalObject::RebuildSurfaces() {
    log.push_back(name + " surfaces");
    RebuildChildSurfaces(*this);
}
