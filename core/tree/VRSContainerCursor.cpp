#include "core/tree/VRSContainerCursor.h"

#include "foundation/VRSException.h"

VRSContainerCursor::~VRSContainerCursor() {
    VRSRunSwallowing([this] { End(); });
}

bool VRSContainerCursor::Begin() {
    if (!begun && container)
        begun = container->OpenWalk(index);
    return begun;
}

void VRSContainerCursor::End() {
    if (!begun)
        return;
    begun = false;
    container->CloseWalk(index);
    index = -1;
}

VRSRecursiveObjectContainer* VRSContainerCursor::First(bool recursive) {
    return begun ? container->First(index, recursive) : nullptr;
}

VRSRecursiveObjectContainer* VRSContainerCursor::Next(bool recursive) {
    return begun ? container->Next(index, recursive) : nullptr;
}

VRSRecursiveObjectContainer* VRSContainerCursor::Last(bool recursive) {
    return begun ? container->Last(index, recursive) : nullptr;
}

VRSRecursiveObjectContainer* VRSContainerCursor::Prev(bool recursive) {
    return begun ? container->Prev(index, recursive) : nullptr;
}
