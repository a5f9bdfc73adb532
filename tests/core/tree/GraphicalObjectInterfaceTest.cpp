#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/publication/VRSPageInstance.h"
#include "core/tree/VRSContainerCursor.h"
#include "core/tree/VRSGraphicalObjectInterface.h"
#include "core/tree/VRSObjectFlags.h"
#include "tests/support/TestGraphicalObject.h"

namespace {

using Log = std::vector<std::string>;

// A page {A {A1, A2}, B}: the objects in drawing order.
struct Tree {
    Tree() {
        a = TestGraphicalObject::Add(page, "A", {0, 0, 10, 10}, log);
        a1 = TestGraphicalObject::Add(*a, "A1", {0, 0, 5, 5}, log);
        a2 = TestGraphicalObject::Add(*a, "A2", {5, 5, 10, 10}, log);
        b = TestGraphicalObject::Add(page, "B", {0, 0, 20, 20}, log);
    }

    Log log;
    VRSPageInstance page{nullptr};
    TestGraphicalObject* a;
    TestGraphicalObject* a1;
    TestGraphicalObject* a2;
    TestGraphicalObject* b;
};

// Flags go through the whole tree, a parent before its children. Each object
// rebuilds its own children's surfaces, so that pass reaches the direct
// children only and rebuilds no surface twice.
TEST(GraphicalObjectPasses, EachPassReachesEveryObjectOnceInDrawingOrder) {
    const struct {
        void (*pass)(VRSRecursiveObjectContainer&);
        Log log;
    } cases[] = {
        {VRSGraphicalObjectInterface::ComputeFlagsTree, {"A flags", "A1 flags", "A2 flags", "B flags"}},
        {VRSGraphicalObjectInterface::RebuildChildSurfaces, {"A surfaces", "A1 surfaces", "A2 surfaces", "B surfaces"}},
    };
    for (const auto& c : cases) {
        Tree tree;
        c.pass(tree.page);
        EXPECT_EQ(tree.log, c.log);
    }
}

TEST(GraphicalObjectPasses, EachObjectStartsFromTheResetWord) {
    Tree tree;
    tree.a1->flags = 0xFFFF;
    tree.a1->ownFlags = VRSObjectFlags::DropShadow;
    VRSGraphicalObjectInterface::ComputeFlagsTree(tree.page);
    EXPECT_EQ(tree.a1->flags, VRSObjectFlags::Reset | VRSObjectFlags::DropShadow);
    EXPECT_EQ(tree.b->flags, VRSObjectFlags::Reset);
}

// The parent is computed before the child adds to it, so the addition stays.
TEST(GraphicalObjectPasses, WhatAChildSetsOnItsParentIsKept) {
    Tree tree;
    tree.a2->parentFlags = VRSObjectFlags::TranslucentChild | VRSObjectFlags::NotOpaque;
    VRSGraphicalObjectInterface::ComputeFlagsTree(tree.page);
    EXPECT_EQ(tree.a->flags, VRSObjectFlags::Reset | VRSObjectFlags::TranslucentChild | VRSObjectFlags::NotOpaque);
}

TEST(GraphicalObjectPasses, OneMovingChildMarksAllItsSiblingsAsMoving) {
    const struct {
        const char* moving;
        Log marked; // of A, A1, A2, B
    } cases[] = {
        {"A1", {"A1", "A2"}},
        {"B", {"A", "B"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        Tree tree;
        TestGraphicalObject* objects[] = {tree.a, tree.a1, tree.a2, tree.b};
        for (TestGraphicalObject* object : objects)
            if (object->name == c.moving)
                object->ownFlags = VRSObjectFlags::HasEffect;
        VRSGraphicalObjectInterface::ComputeFlagsTree(tree.page);
        Log marked;
        for (TestGraphicalObject* object : objects)
            if (object->flags & VRSObjectFlags::Moves)
                marked.push_back(object->name);
        EXPECT_EQ(marked, c.marked) << "moving " << c.moving;
    }
}

TEST(GraphicalObjectPasses, NodesThatAreNoGraphicalObjectsArePassedOver) {
    Tree tree;
    tree.page.InsertBefore(new VRSRecursiveObjectContainer(), tree.b);
    VRSGraphicalObjectInterface::ComputeFlagsTree(tree.page);
    VRSGraphicalObjectInterface::RebuildChildSurfaces(tree.page);
    EXPECT_EQ(tree.log, (Log{"A flags", "A1 flags", "A2 flags", "B flags", "A surfaces", "A1 surfaces", "A2 surfaces",
                             "B surfaces"}));
}

// Positions count every child, as GetAt does. No cursor of the container is
// held while a child is visited, so a visit may open every walk it has.
TEST(GraphicalObjectWalk, VisitsTheGraphicalChildrenWithTheirPositions) {
    Tree tree;
    tree.page.InsertBefore(new VRSRecursiveObjectContainer(), tree.b);
    Log visited;
    std::vector<int32_t> positions;
    VRSGraphicalObjectInterface::ForEachGraphicalChild(
        tree.page, [&](VRSRecursiveObjectContainer& node, VRSGraphicalObjectInterface& object, int32_t position) {
            std::vector<std::unique_ptr<VRSContainerCursor>> walks;
            for (int walk = 0; walk < VRSRecursiveObjectContainer::MaxWalks; ++walk) {
                walks.push_back(std::make_unique<VRSContainerCursor>(&tree.page));
                EXPECT_TRUE(walks.back()->Begin()) << "walk " << walk;
            }
            EXPECT_EQ(&object, VRSGraphicalObjectInterface::Of(&node));
            visited.push_back(static_cast<TestGraphicalObject&>(node).name);
            positions.push_back(position);
        });
    EXPECT_EQ(visited, (Log{"A", "B"}));
    EXPECT_EQ(positions, (std::vector<int32_t>{0, 2}));
}

} // namespace
