#pragma once
#include "core/layout/VRSGraphicalObjectContainerManager.h"
#include "core/tree/VRSRecursiveObjectContainer.h"

// A container whose children a layout of its own keeps in place (a page, a
// frame): each child is attached to the layout as it is inserted and
// detached as it is removed.
template <class Base> class VRSLaidOutContainer : public Base {
public:
    using Base::Base;

    void InsertBefore(VRSRecursiveObjectContainer* child, VRSRecursiveObjectContainer* reference) override {
        Base::InsertBefore(child, reference);
        ChildLayout().AttachChild(child, true);
    }
    void InsertAfter(VRSRecursiveObjectContainer* child, VRSRecursiveObjectContainer* reference) override {
        Base::InsertAfter(child, reference);
        ChildLayout().AttachChild(child, true);
    }
    // Detaches only a direct child: a grandchild belongs to another layout.
    bool Remove(VRSRecursiveObjectContainer* child, bool recursive) override {
        const bool direct = this->IndexOf(child) != -1;
        if (!Base::Remove(child, recursive))
            return false;
        if (direct)
            ChildLayout().DetachChild(child);
        return true;
    }

protected:
    virtual VRSGraphicalObjectContainerManager& ChildLayout() = 0;
};
