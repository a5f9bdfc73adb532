#include "core/tree/VRSRecursiveObjectContainer.h"

#include "core/tree/VRSKeyedChildReader.h"
#include "foundation/KTListCursor.h"

VRSRecursiveObjectContainer::VRSRecursiveObjectContainer() = default;

VRSRecursiveObjectContainer::~VRSRecursiveObjectContainer() = default;

VRSRecursiveObjectContainer* VRSRecursiveObjectContainer::First(int cursor, bool recursive) {
    if (!IsWalkIndex(cursor))
        return nullptr;
    CloseSubWalk(cursor);
    VRSRecursiveObjectContainer* child = nullptr;
    if (!children.First(child, cursor))
        return nullptr;
    if (recursive)
        EnterChild(cursor, child);
    walkState[cursor] = Walking;
    return child;
}

VRSRecursiveObjectContainer* VRSRecursiveObjectContainer::Next(int cursor, bool recursive) {
    if (!IsWalkIndex(cursor))
        return nullptr;
    VRSRecursiveObjectContainer* child = nullptr;
    bool reached;
    if (walkState[cursor] != NotBegun) {
        walkState[cursor] = Walking;
        if (recursive && subContainer[cursor]) {
            if (VRSRecursiveObjectContainer* inside = subContainer[cursor]->Next(subCursor[cursor], true))
                return inside;
        }
        reached = children.Next(child, cursor);
    } else {
        reached = children.First(child, cursor);
    }
    if (!reached) {
        walkState[cursor] = Ended;
        return nullptr;
    }
    walkState[cursor] = Walking;
    // A step over the direct children also leaves the subtree it was in, so
    // a later recursive step cannot resume inside a sibling left behind.
    if (recursive)
        EnterChild(cursor, child);
    else
        CloseSubWalk(cursor);
    return child;
}

VRSRecursiveObjectContainer* VRSRecursiveObjectContainer::Last(int cursor, bool recursive) {
    if (!IsWalkIndex(cursor))
        return nullptr;
    VRSRecursiveObjectContainer* child = nullptr;
    if (!children.Last(child, cursor)) {
        walkState[cursor] = NotBegun;
        return nullptr;
    }
    walkState[cursor] = Walking;
    if (!recursive) {
        CloseSubWalk(cursor);
        return child;
    }
    return EnterChildFromEnd(cursor, child);
}

VRSRecursiveObjectContainer* VRSRecursiveObjectContainer::Prev(int cursor, bool recursive) {
    if (!IsWalkIndex(cursor))
        return nullptr;
    walkState[cursor] = Walking;
    VRSRecursiveObjectContainer* sub = subContainer[cursor];
    // A subtree walk that has not run out backwards yet goes on; one that has
    // gives the child itself, which comes before its subtree in pre-order.
    if (recursive && sub && sub->walkState[subCursor[cursor]] != NotBegun) {
        if (VRSRecursiveObjectContainer* inside = sub->Prev(subCursor[cursor], true))
            return inside;
        return sub;
    }
    VRSRecursiveObjectContainer* child = nullptr;
    if (!children.Prev(child, cursor)) {
        walkState[cursor] = NotBegun;
        return nullptr;
    }
    if (!recursive) {
        CloseSubWalk(cursor);
        return child;
    }
    return EnterChildFromEnd(cursor, child);
}

void VRSRecursiveObjectContainer::InsertBefore(VRSRecursiveObjectContainer* child,
                                               VRSRecursiveObjectContainer* reference) {
    children.InsertBefore(child, reference ? &reference : nullptr);
    child->parent = this;
}

void VRSRecursiveObjectContainer::InsertAfter(VRSRecursiveObjectContainer* child,
                                              VRSRecursiveObjectContainer* reference) {
    children.InsertAfter(child, reference ? &reference : nullptr);
    child->parent = this;
}

bool VRSRecursiveObjectContainer::Remove(VRSRecursiveObjectContainer* child, bool recursive) {
    if (Unlink(child))
        return true;
    if (!recursive)
        return false;
    for (int32_t i = 0; VRSRecursiveObjectContainer* each = GetAt(i); ++i) {
        if (each->Remove(child, true)) {
            child->parent = nullptr;
            return true;
        }
    }
    return false;
}

int32_t VRSRecursiveObjectContainer::MoveTo(VRSRecursiveObjectContainer* child, int32_t index) {
    const int32_t old = IndexOf(child);
    if (old < 0)
        return GetChildCount();
    children.Remove(child);
    VRSRecursiveObjectContainer* before = index < 0 ? nullptr : GetAt(index);
    if (before)
        children.InsertBefore(child, &before);
    else
        children.Append(child);
    return old;
}

int32_t VRSRecursiveObjectContainer::IndexOf(VRSRecursiveObjectContainer* child) {
    KTListCursor<ChildList> walk(children);
    VRSRecursiveObjectContainer* each = nullptr;
    int32_t index = 0;
    for (bool more = walk.First(each); more; more = walk.Next(each), ++index) {
        if (each == child)
            return index;
    }
    return -1;
}

VRSRecursiveObjectContainer* VRSRecursiveObjectContainer::GetAt(int32_t index) {
    if (index < 0)
        return nullptr;
    // The first child needs no cursor, so destructors that take the children
    // off one by one work however many walks are open.
    if (index == 0) {
        VRSRecursiveObjectContainer** first = children.GetFirst();
        return first ? *first : nullptr;
    }
    KTListCursor<ChildList> walk(children);
    VRSRecursiveObjectContainer* each = nullptr;
    for (bool more = walk.First(each); more; more = walk.Next(each)) {
        if (index-- == 0)
            return each;
    }
    return nullptr;
}

bool VRSRecursiveObjectContainer::AcceptsChild(VRSClassCode) {
    return false;
}

bool VRSRecursiveObjectContainer::Lock() {
    ++lockCount;
    return true;
}

void VRSRecursiveObjectContainer::Unlock() {
    --lockCount;
}

VRSObjectProperties* VRSRecursiveObjectContainer::GetProperties() {
    return nullptr;
}

int32_t VRSRecursiveObjectContainer::ReadChildren(VRSCompiledFile& file, VRSClassRegistry& registry) {
    VRSKeyedChildReader reader(file, VRSKeyedChildReader::Kind::Objects, registry);
    return reader.ReadAll<VRSRecursiveObjectContainer>(
        [this](VRSRecursiveObjectContainer* child) { InsertAfter(child, nullptr); });
}

bool VRSRecursiveObjectContainer::OpenWalk(int& cursor) {
    cursor = -1;
    if (!children.AcquireCursor(cursor))
        return false;
    subContainer[cursor] = nullptr;
    subCursor[cursor] = -1;
    walkState[cursor] = NotBegun;
    return true;
}

void VRSRecursiveObjectContainer::CloseWalk(int cursor) {
    if (!IsWalkIndex(cursor))
        return;
    CloseSubWalk(cursor);
    children.ReleaseCursor(cursor);
}

void VRSRecursiveObjectContainer::CloseSubWalk(int cursor) {
    if (subContainer[cursor])
        subContainer[cursor]->CloseWalk(subCursor[cursor]);
    subContainer[cursor] = nullptr;
    subCursor[cursor] = -1;
}

void VRSRecursiveObjectContainer::EnterChild(int cursor, VRSRecursiveObjectContainer* child) {
    CloseSubWalk(cursor);
    int sub;
    if (child->OpenWalk(sub)) {
        subContainer[cursor] = child;
        subCursor[cursor] = sub;
    }
}

VRSRecursiveObjectContainer* VRSRecursiveObjectContainer::EnterChildFromEnd(int cursor,
                                                                            VRSRecursiveObjectContainer* child) {
    EnterChild(cursor, child);
    if (subContainer[cursor] == child) {
        if (VRSRecursiveObjectContainer* inside = child->Last(subCursor[cursor], true))
            return inside;
    }
    return child;
}

bool VRSRecursiveObjectContainer::Unlink(VRSRecursiveObjectContainer* child) {
    if (!children.Remove(child))
        return false;
    // A walk inside the child's subtree would otherwise outlive the link and
    // reach the child after its new owner has deleted it.
    for (int cursor = 0; cursor < MaxWalks; ++cursor) {
        if (subContainer[cursor] == child)
            CloseSubWalk(cursor);
    }
    child->parent = nullptr;
    return true;
}
