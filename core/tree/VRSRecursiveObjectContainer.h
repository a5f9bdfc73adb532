#pragma once
#include <cstdint>

#include "core/tree/VRSClassRegistry.h"
#include "foundation/KTDoubleList.h"
#include "foundation/VRSObjectCode.h"

class VRSCompiledFile;
class VRSObjectProperties;

// A node of the object tree (publication, chapter, page, page instance, page
// object). It keeps its children in file order and walks them, or the whole
// subtree below them in pre-order, through up to five independent walks; the
// walks are opened and closed by VRSContainerCursor. Each walk is one cursor
// of the child list plus, for a recursive walk, the nested walk it opened on
// the child whose subtree it is in.
//
// A walk that cannot get a cursor yields nothing: a sixth walk begun on a
// node returns null from every step, and a recursive step into a child whose
// cursors are all taken returns the child but not its subtree. The five walks
// already open are never disturbed.
//
// The base never deletes children: every concrete class that has children
// removes and deletes them in its destructor, first child first.
class VRSRecursiveObjectContainer {
public:
    static constexpr int MaxWalks = 5;
    using ChildList = KTDoubleList<VRSRecursiveObjectContainer*, MaxWalks>;

    VRSRecursiveObjectContainer();
    virtual ~VRSRecursiveObjectContainer();
    VRSRecursiveObjectContainer(const VRSRecursiveObjectContainer&) = delete;
    VRSRecursiveObjectContainer& operator=(const VRSRecursiveObjectContainer&) = delete;

    // Steps of the walk on `cursor`: First/Next forward in pre-order (a node,
    // its subtree, its next sibling), Last/Prev in exactly the reverse order.
    // Without `recursive` a step moves over the direct children only. Null
    // when the walk has no further element or `cursor` is no open walk.
    virtual VRSRecursiveObjectContainer* First(int cursor, bool recursive);
    virtual VRSRecursiveObjectContainer* Next(int cursor, bool recursive);
    virtual VRSRecursiveObjectContainer* Last(int cursor, bool recursive);
    virtual VRSRecursiveObjectContainer* Prev(int cursor, bool recursive);

    // Before `reference`; first without one; last when `reference` is not a child.
    virtual void InsertBefore(VRSRecursiveObjectContainer* child, VRSRecursiveObjectContainer* reference);
    // After `reference`; last without one (how readers append); first when
    // `reference` is not a child.
    virtual void InsertAfter(VRSRecursiveObjectContainer* child, VRSRecursiveObjectContainer* reference);
    // Unlinks the child (from anywhere in the subtree with `recursive`) and
    // clears its parent; never deletes it. False, and nothing changed, when
    // it is not there.
    virtual bool Remove(VRSRecursiveObjectContainer* child, bool recursive);
    // Moves a direct child to `index` (-1 or past the end: last) and returns
    // its old position; a stranger changes nothing and gives the child count.
    virtual int32_t MoveTo(VRSRecursiveObjectContainer* child, int32_t index);
    // Zero-based position among the direct children, -1 when absent.
    virtual int32_t IndexOf(VRSRecursiveObjectContainer* child);
    // The direct child at a zero-based position, null outside the children.
    virtual VRSRecursiveObjectContainer* GetAt(int32_t index);
    // Whether a child of that class belongs under this node. Default false.
    virtual bool AcceptsChild(VRSClassCode classCode);
    virtual bool Lock();
    virtual void Unlock();
    // The node's property record, or null.
    virtual VRSObjectProperties* GetProperties();

    // Creates the children from the keys of the node's open folder, in file
    // order, through the class registry, and appends every one that reads and
    // validates. A key the registry does not know, or that makes no tree
    // node, is passed over; a child that fails to validate or whose record is
    // cut short is dropped and counted. Other errors end the read and reach
    // the caller. Returns the number of children dropped (skipped records).
    int32_t ReadChildren(VRSCompiledFile& file, VRSClassRegistry& registry = VRSClassRegistry::Instance());

    VRSRecursiveObjectContainer* GetParent() const { return parent; }
    int32_t GetChildCount() const { return children.GetCount(); }
    int32_t GetLockCount() const { return lockCount; }

private:
    friend class VRSContainerCursor;

    enum WalkState : int32_t { NotBegun = 0, Walking = 1, Ended = 2 };

    // Opens a walk: claims the lowest free cursor. False when all are taken.
    bool OpenWalk(int& cursor);
    // Closes a walk and every walk it opened in the subtrees below.
    void CloseWalk(int cursor);
    static bool IsWalkIndex(int cursor) { return cursor >= 0 && cursor < MaxWalks; }
    // Closes the nested walk that walk `cursor` holds in a child's subtree.
    void CloseSubWalk(int cursor);
    // Makes `child` the subtree walk `cursor` is in, closing the old one.
    void EnterChild(int cursor, VRSRecursiveObjectContainer* child);
    // The recursive answer for a child reached backwards: the last element
    // of its subtree, or the child itself.
    VRSRecursiveObjectContainer* EnterChildFromEnd(int cursor, VRSRecursiveObjectContainer* child);
    // Takes a direct child out of the list and out of every walk's subtree.
    bool Unlink(VRSRecursiveObjectContainer* child);

    ChildList children;
    VRSRecursiveObjectContainer* subContainer[MaxWalks] = {};
    int32_t subCursor[MaxWalks] = {-1, -1, -1, -1, -1};
    int32_t walkState[MaxWalks] = {};
    int32_t lockCount = 0;
    VRSRecursiveObjectContainer* parent = nullptr;
};
