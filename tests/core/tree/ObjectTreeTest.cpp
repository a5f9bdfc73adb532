#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/tree/VRSClassRegistry.h"
#include "core/tree/VRSContainerCursor.h"
#include "core/tree/VRSRecursiveObjectContainer.h"
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"
#include "vrsfile/VRSFileObject.h"

namespace {

int liveNodes = 0;
VRSClassRegistry* nodeRegistry = nullptr;

// A tree node of class {1,2} named by its instance. Stored form: value (i32,
// required), valid (u8, missing: 1), fatal (u8, missing: 0; non-zero raises a
// fatal error), then its own children.
class Node : public VRSFileObject, public VRSRecursiveObjectContainer {
public:
    explicit Node(int32_t instance) : Node(MakeClassCode(1, 2), instance) {}
    Node(VRSClassCode classCode, int32_t instance) : VRSFileObject(classCode, instance) { ++liveNodes; }
    ~Node() override {
        while (VRSRecursiveObjectContainer* child = GetAt(0)) {
            Remove(child, false);
            delete child;
        }
        --liveNodes;
    }

    void Read(VRSCompiledFile& file) override {
        VRSFolderScope scope(file);
        scope.Open(GetCode(), VRSObjectKeyLength, false, true);
        ReadField(file, value);
        ReadOptionalField(file, valid, true);
        bool fatal = false;
        ReadOptionalField(file, fatal, false);
        if (fatal)
            throw VRSFileCorruptFileException();
        skippedBelow = ReadChildren(file, *nodeRegistry);
    }
    bool Validate() override { return valid; }

    Node* Add(int32_t instance) {
        Node* child = new Node(instance);
        InsertAfter(child, nullptr);
        return child;
    }

    int32_t value = 0;
    bool valid = true;
    int32_t skippedBelow = 0;
};

// A file object of the tree's stored kind that is no tree node.
class Leaf : public VRSFileObject {
public:
    Leaf(VRSClassCode classCode, int32_t instance) : VRSFileObject(classCode, instance) { ++liveNodes; }
    ~Leaf() override { --liveNodes; }
};

int32_t InstanceOf(VRSRecursiveObjectContainer* node) {
    return dynamic_cast<Node*>(node)->GetCode().instance;
}

std::vector<int32_t> Instances(const std::vector<VRSRecursiveObjectContainer*>& nodes) {
    std::vector<int32_t> instances;
    for (VRSRecursiveObjectContainer* node : nodes)
        instances.push_back(InstanceOf(node));
    return instances;
}

std::vector<int32_t> WalkForward(VRSRecursiveObjectContainer& root, bool recursive) {
    VRSContainerCursor walk(&root);
    walk.Begin();
    std::vector<VRSRecursiveObjectContainer*> seen;
    for (VRSRecursiveObjectContainer* node = walk.First(recursive); node; node = walk.Next(recursive))
        seen.push_back(node);
    return Instances(seen);
}

std::vector<int32_t> WalkBackward(VRSRecursiveObjectContainer& root, bool recursive) {
    VRSContainerCursor walk(&root);
    walk.Begin();
    std::vector<VRSRecursiveObjectContainer*> seen;
    for (VRSRecursiveObjectContainer* node = walk.Last(recursive); node; node = walk.Prev(recursive))
        seen.push_back(node);
    return Instances(seen);
}

std::vector<int32_t> Children(Node& node) {
    std::vector<int32_t> instances;
    for (int32_t i = 0; VRSRecursiveObjectContainer* child = node.GetAt(i); ++i)
        instances.push_back(InstanceOf(child));
    return instances;
}

// Root 0 with children 1 (children 11 (child 111), 12), 2 and 3 (child 31).
class WalkTest : public testing::Test {
protected:
    void SetUp() override {
        Node* one = root.Add(1);
        one->Add(11)->Add(111);
        one->Add(12);
        root.Add(2);
        root.Add(3)->Add(31);
    }

    Node& At(std::initializer_list<int32_t> path) {
        VRSRecursiveObjectContainer* node = &root;
        for (int32_t index : path)
            node = node->GetAt(index);
        return *dynamic_cast<Node*>(node);
    }

    Node root{0};
};

using Ids = std::vector<int32_t>;

} // namespace

TEST_F(WalkTest, RecursiveWalksArePreOrderAndItsExactReverse) {
    EXPECT_EQ(WalkForward(root, true), (Ids{1, 11, 111, 12, 2, 3, 31}));
    EXPECT_EQ(WalkBackward(root, true), (Ids{31, 3, 2, 12, 111, 11, 1}));
    EXPECT_EQ(WalkForward(root, false), (Ids{1, 2, 3}));
    EXPECT_EQ(WalkBackward(root, false), (Ids{3, 2, 1}));
    EXPECT_EQ(WalkForward(At({0}), true), (Ids{11, 111, 12}));
}

TEST_F(WalkTest, NextOpensAWalkAsFirstDoesAndStaysAtTheEnd) {
    VRSContainerCursor walk(&root);
    ASSERT_TRUE(walk.Begin());
    std::vector<VRSRecursiveObjectContainer*> seen;
    while (VRSRecursiveObjectContainer* node = walk.Next(true))
        seen.push_back(node);
    EXPECT_EQ(Instances(seen), (Ids{1, 11, 111, 12, 2, 3, 31}));
    EXPECT_EQ(walk.Next(true), nullptr);
    EXPECT_EQ(walk.Next(false), nullptr);
}

TEST_F(WalkTest, NodeWithoutChildrenYieldsNothing) {
    Node& leaf = At({1});
    VRSContainerCursor walk(&leaf);
    ASSERT_TRUE(walk.Begin());
    EXPECT_EQ(walk.First(true), nullptr);
    EXPECT_EQ(walk.Next(true), nullptr);
    EXPECT_EQ(walk.Last(true), nullptr);
    EXPECT_EQ(walk.Prev(true), nullptr);
}

TEST_F(WalkTest, TurningBackInsideASubtreeRetracesIt) {
    VRSContainerCursor walk(&root);
    walk.Begin();
    walk.First(true);                         // 1
    walk.Next(true);                          // 11
    EXPECT_EQ(InstanceOf(walk.Next(true)), 111);
    EXPECT_EQ(InstanceOf(walk.Next(true)), 12);
    EXPECT_EQ(InstanceOf(walk.Prev(true)), 111);
    EXPECT_EQ(InstanceOf(walk.Prev(true)), 11);
    EXPECT_EQ(InstanceOf(walk.Prev(true)), 1);
    EXPECT_EQ(walk.Prev(true), nullptr);
    EXPECT_EQ(InstanceOf(walk.Next(true)), 1);
}

TEST_F(WalkTest, StepOverChildrenLeavesTheSubtreeItWasIn) {
    VRSContainerCursor walk(&root);
    walk.Begin();
    EXPECT_EQ(InstanceOf(walk.First(true)), 1);
    EXPECT_EQ(InstanceOf(walk.Next(false)), 2);
    EXPECT_EQ(InstanceOf(walk.Next(true)), 3);
    EXPECT_EQ(InstanceOf(walk.Next(true)), 31);
}

TEST_F(WalkTest, FiveInterleavedWalksEachSeeTheWholeTree) {
    std::vector<std::unique_ptr<VRSContainerCursor>> walks;
    std::vector<std::vector<VRSRecursiveObjectContainer*>> seen(VRSRecursiveObjectContainer::MaxWalks);
    for (int i = 0; i < VRSRecursiveObjectContainer::MaxWalks; ++i) {
        walks.push_back(std::make_unique<VRSContainerCursor>(&root));
        ASSERT_TRUE(walks.back()->Begin());
        EXPECT_EQ(walks.back()->GetIndex(), i);
    }
    // Walk k starts k steps late, so every walk stands somewhere else.
    for (int step = 0; step < 12; ++step) {
        for (int k = 0; k < VRSRecursiveObjectContainer::MaxWalks; ++k) {
            if (step < k)
                continue;
            if (VRSRecursiveObjectContainer* node = walks[k]->Next(true))
                seen[k].push_back(node);
        }
    }
    for (const auto& nodes : seen)
        EXPECT_EQ(Instances(nodes), (Ids{1, 11, 111, 12, 2, 3, 31}));
}

TEST_F(WalkTest, SixthWalkYieldsNothingAndLeavesTheFiveAlone) {
    std::vector<std::unique_ptr<VRSContainerCursor>> walks;
    for (int i = 0; i < VRSRecursiveObjectContainer::MaxWalks; ++i) {
        walks.push_back(std::make_unique<VRSContainerCursor>(&root));
        walks.back()->Begin();
        walks.back()->First(true);
    }
    VRSContainerCursor sixth(&root);
    EXPECT_FALSE(sixth.Begin());
    EXPECT_EQ(sixth.GetIndex(), -1);
    EXPECT_EQ(sixth.First(true), nullptr);
    EXPECT_EQ(sixth.Next(true), nullptr);
    EXPECT_EQ(sixth.Last(false), nullptr);
    EXPECT_EQ(sixth.Prev(false), nullptr);
    for (auto& walk : walks)
        EXPECT_EQ(InstanceOf(walk->Next(true)), 11);

    walks.pop_back(); // its cursor is given back at scope end
    EXPECT_TRUE(sixth.Begin());
    EXPECT_EQ(InstanceOf(sixth.First(true)), 1);
    EXPECT_EQ(InstanceOf(sixth.Next(true)), 11);
}

TEST_F(WalkTest, RecursiveStepIntoAChildWithoutFreeCursorSkipsItsSubtree) {
    Node& one = At({0});
    std::vector<std::unique_ptr<VRSContainerCursor>> walksOfOne;
    for (int i = 0; i < VRSRecursiveObjectContainer::MaxWalks; ++i) {
        walksOfOne.push_back(std::make_unique<VRSContainerCursor>(&one));
        walksOfOne.back()->Begin();
        walksOfOne.back()->First(false);
    }
    EXPECT_EQ(WalkForward(root, true), (Ids{1, 2, 3, 31}));
    EXPECT_EQ(WalkBackward(root, true), (Ids{31, 3, 2, 1}));
    for (auto& walk : walksOfOne)
        EXPECT_EQ(InstanceOf(walk->Next(false)), 12);
}

TEST_F(WalkTest, RemovingTheChildAWalkStandsOnMovesTheWalkToItsNeighbour) {
    VRSContainerCursor forward(&root);
    forward.Begin();
    forward.First(false);
    EXPECT_EQ(InstanceOf(forward.Next(false)), 2);
    VRSContainerCursor backward(&root);
    backward.Begin();
    backward.Last(false);
    EXPECT_EQ(InstanceOf(backward.Prev(false)), 2);

    std::unique_ptr<Node> two(&At({1}));
    ASSERT_TRUE(root.Remove(two.get(), false));
    EXPECT_EQ(InstanceOf(forward.Next(false)), 3);
    EXPECT_EQ(InstanceOf(backward.Prev(false)), 1);
}

TEST_F(WalkTest, RemovingAndDeletingTheSubtreeAWalkIsInLetsTheWalkGoOn) {
    VRSContainerCursor walk(&root);
    walk.Begin();
    walk.First(true);
    walk.Next(true);
    EXPECT_EQ(InstanceOf(walk.Next(true)), 111);

    Node* one = &At({0});
    const int before = liveNodes;
    ASSERT_TRUE(root.Remove(one, false));
    delete one;
    EXPECT_EQ(liveNodes, before - 4);
    EXPECT_EQ(InstanceOf(walk.Next(true)), 2);
    EXPECT_EQ(InstanceOf(walk.Next(true)), 3);
    EXPECT_EQ(InstanceOf(walk.Next(true)), 31);
}

TEST_F(WalkTest, RemovingAGrandchildDuringARecursiveWalk) {
    VRSContainerCursor walk(&root);
    walk.Begin();
    walk.First(true);
    EXPECT_EQ(InstanceOf(walk.Next(true)), 11);

    std::unique_ptr<Node> eleven(&At({0, 0}));
    ASSERT_TRUE(root.Remove(eleven.get(), true));
    EXPECT_EQ(InstanceOf(walk.Next(true)), 12);
    EXPECT_EQ(InstanceOf(walk.Next(true)), 2);
}

TEST_F(WalkTest, EndedWalksGiveTheirCursorsBack) {
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<VRSContainerCursor>> walks;
        for (int i = 0; i < VRSRecursiveObjectContainer::MaxWalks; ++i) {
            walks.push_back(std::make_unique<VRSContainerCursor>(&root));
            ASSERT_TRUE(walks.back()->Begin());
            walks.back()->Last(true); // deep into the last subtree
        }
        walks.front()->End();
        EXPECT_FALSE(walks.front()->IsBegun());
        EXPECT_EQ(walks.front()->First(true), nullptr);
        EXPECT_TRUE(walks.front()->Begin());
    }
    EXPECT_EQ(WalkForward(At({2}), true), (Ids{31}));
    EXPECT_EQ(WalkForward(At({0}), true), (Ids{11, 111, 12}));
}

TEST(ContainerCursorTest, CursorOverNoNodeYieldsNothing) {
    VRSContainerCursor walk(nullptr);
    EXPECT_FALSE(walk.Begin());
    EXPECT_EQ(walk.First(true), nullptr);
    EXPECT_EQ(walk.Last(true), nullptr);
    walk.End();
}

TEST(ContainerCursorTest, StepsOnACursorIndexThatIsNoOpenWalkYieldNothing) {
    Node root(0);
    root.Add(1);
    for (int cursor : {-1, 0, 4, 5, 99}) {
        EXPECT_EQ(root.First(cursor, true), nullptr) << cursor;
        EXPECT_EQ(root.Next(cursor, true), nullptr) << cursor;
        EXPECT_EQ(root.Last(cursor, true), nullptr) << cursor;
        EXPECT_EQ(root.Prev(cursor, true), nullptr) << cursor;
    }
}

// Children 1, 2, 3 of root 0 and a stranger 9 in another node.
class ChildrenTest : public testing::Test {
protected:
    void SetUp() override {
        one = root.Add(1);
        two = root.Add(2);
        three = root.Add(3);
        stranger = other.Add(9);
    }

    Node root{0};
    Node other{8};
    Node* one = nullptr;
    Node* two = nullptr;
    Node* three = nullptr;
    Node* stranger = nullptr;
};

TEST_F(ChildrenTest, InsertPutsTheChildBesideItsReferenceOrAtAnEnd) {
    struct Case {
        bool before;
        int reference; // 0 none, 2 child 2, 9 a node that is not a child
        Ids expected;
    };
    const Case cases[] = {
        {true, 0, {4, 1, 2, 3}},  {true, 2, {1, 4, 2, 3}},  {true, 9, {1, 2, 3, 4}},
        {false, 0, {1, 2, 3, 4}}, {false, 2, {1, 2, 4, 3}}, {false, 9, {4, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Node* reference = c.reference == 0 ? nullptr : (c.reference == 2 ? two : stranger);
        Node* child = new Node(4);
        if (c.before)
            root.InsertBefore(child, reference);
        else
            root.InsertAfter(child, reference);
        EXPECT_EQ(Children(root), c.expected) << c.before << " " << c.reference;
        EXPECT_EQ(child->GetParent(), &root);
        root.Remove(child, false);
        delete child;
    }
}

TEST_F(ChildrenTest, PositionsCountFromZeroOverTheDirectChildren) {
    EXPECT_EQ(root.IndexOf(one), 0);
    EXPECT_EQ(root.IndexOf(three), 2);
    EXPECT_EQ(root.IndexOf(stranger), -1);
    EXPECT_EQ(root.GetAt(1), two);
    EXPECT_EQ(root.GetAt(3), nullptr);
    EXPECT_EQ(root.GetAt(-1), nullptr);
    EXPECT_EQ(root.GetChildCount(), 3);
    EXPECT_EQ(two->GetParent(), &root);
    EXPECT_EQ(root.GetParent(), nullptr);
}

TEST_F(ChildrenTest, MoveToReturnsTheOldPositionAndKeepsTheParent) {
    struct Case {
        int child;
        int32_t index;
        int32_t result;
        Ids expected;
    };
    const Case cases[] = {
        {1, -1, 0, {2, 3, 1}}, {1, 2, 0, {2, 3, 1}}, {1, 7, 0, {2, 3, 1}}, {3, 0, 2, {3, 1, 2}},
        {2, 1, 1, {1, 2, 3}},  {1, 1, 0, {2, 1, 3}}, {9, 0, 3, {1, 2, 3}}, {3, -4, 2, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Node* child = c.child == 1 ? one : (c.child == 2 ? two : (c.child == 3 ? three : stranger));
        EXPECT_EQ(root.MoveTo(child, c.index), c.result) << c.child << " to " << c.index;
        EXPECT_EQ(Children(root), c.expected) << c.child << " to " << c.index;
        EXPECT_EQ(child->GetParent(), c.child == 9 ? &other : &root);
        root.MoveTo(one, 0);
        root.MoveTo(two, 1);
    }
}

TEST_F(ChildrenTest, RemoveTakesOutOnlyWhatIsThere) {
    Node* grandchild = two->Add(21);

    EXPECT_FALSE(root.Remove(stranger, false));
    EXPECT_EQ(stranger->GetParent(), &other);
    EXPECT_FALSE(root.Remove(stranger, true));
    EXPECT_EQ(stranger->GetParent(), &other);
    EXPECT_FALSE(root.Remove(grandchild, false));
    EXPECT_EQ(grandchild->GetParent(), two);

    ASSERT_TRUE(root.Remove(grandchild, true));
    EXPECT_EQ(grandchild->GetParent(), nullptr);
    EXPECT_EQ(two->GetChildCount(), 0);
    delete grandchild;

    ASSERT_TRUE(root.Remove(two, false));
    EXPECT_EQ(two->GetParent(), nullptr);
    EXPECT_EQ(Children(root), (Ids{1, 3}));
    EXPECT_FALSE(root.Remove(two, false));
    delete two;
}

TEST_F(ChildrenTest, LockCountsUpAndDown) {
    EXPECT_TRUE(root.Lock());
    EXPECT_TRUE(root.Lock());
    root.Unlock();
    EXPECT_EQ(root.GetLockCount(), 1);
    EXPECT_FALSE(root.AcceptsChild(MakeClassCode(1, 2)));
    EXPECT_EQ(root.GetProperties(), nullptr);
}

namespace {

class ReadChildrenTest : public testing::Test {
protected:
    void SetUp() override {
        liveNodes = 0;
        nodeRegistry = &registry;
        registry.RegisterClassFactory(1, 2, CreateWithCode<Node>);
        registry.RegisterClassFactory(1, 3, CreateWithCode<Leaf>);
    }
    void TearDown() override { nodeRegistry = nullptr; }

    // The parent folder {0,4,1} in slot 0.
    FolderWriter& Parent() { return writer.Slot(0).Object(0, 4, 1); }

    // Reads the parent's children into `parent` as its reader would.
    int32_t ReadInto(Node& parent) {
        publication = std::make_unique<TestPublication>(writer);
        publication->Open(SlotKey(0));
        publication->Open(ObjectKey(0, 4, 1));
        return parent.ReadChildren(publication->File(), registry);
    }

    std::vector<int32_t> Values(Node& node) {
        std::vector<int32_t> values;
        for (int32_t i = 0; VRSRecursiveObjectContainer* child = node.GetAt(i); ++i)
            values.push_back(dynamic_cast<Node*>(child)->value);
        return values;
    }

    VRSClassRegistry registry;
    PublicationWriter writer;
    std::unique_ptr<TestPublication> publication;
};

} // namespace

TEST_F(ReadChildrenTest, NestedTreeIsReadInFileOrderPassingOverWhatCannotBeKept) {
    FolderWriter& parent = Parent();
    parent.Data().I32(0);
    parent.Object(1, 9, 1).Data().I32(-1);              // a class the registry does not know
    FolderWriter& first = parent.Object(1, 2, 1);
    first.Data().I32(10);
    first.Object(1, 2, 11).Data().I32(110);
    first.Object(1, 7, 1).Data().I32(-1);               // unknown, one level down
    first.Object(1, 2, 12).Data().I32(120).U8(0);       // fails to validate, one level down
    first.Object(1, 2, 13).Data().I32(130);
    parent.Object(1, 2, 2).Data().I32(20).U8(0);        // fails to validate: counted
    parent.Object(1, 3, 1).Data().I32(-1);              // a file object that is no tree node
    parent.Object(1, 2, 3).Data().I32(30).DropLast(1);  // record cut short: counted
    parent.Object(0xFFFF, 0xFFFF, -1).Data().I32(-1);   // none
    parent.Object(1, 2, 4).Data().I32(40).U8(1);
    parent.Object(1, 2, 4).Data().I32(41);              // the same code again, from its own folder

    Node root(0);
    EXPECT_EQ(ReadInto(root), 2);
    EXPECT_EQ(Values(root), (Ids{10, 40, 41}));
    Node& first_read = *dynamic_cast<Node*>(root.GetAt(0));
    EXPECT_EQ(Values(first_read), (Ids{110, 130}));
    EXPECT_EQ(first_read.skippedBelow, 1);
    EXPECT_EQ(first_read.GetParent(), &root);
    EXPECT_EQ(WalkForward(root, true), (Ids{1, 11, 13, 4, 4}));
    EXPECT_EQ(liveNodes, 6); // root and the five kept: everything dropped was deleted
}

TEST_F(ReadChildrenTest, ChildCutShortDeepInsideKeepsWhatWasReadBeforeIt) {
    FolderWriter& parent = Parent();
    FolderWriter& first = parent.Object(1, 2, 1);
    first.Data().I32(10);
    first.Object(1, 2, 11).Data().I16(7);               // its required value cut short
    first.Object(1, 2, 12).Data();                      // an empty record
    first.Object(1, 2, 13).Data().I32(130);
    parent.Object(1, 2, 2).Data().I32(20);

    Node root(0);
    EXPECT_EQ(ReadInto(root), 0);
    EXPECT_EQ(WalkForward(root, true), (Ids{1, 13, 2}));
    EXPECT_EQ(dynamic_cast<Node*>(root.GetAt(0))->skippedBelow, 2);
}

TEST_F(ReadChildrenTest, FatalErrorEndsTheReadAndFreesTheChild) {
    FolderWriter& parent = Parent();
    parent.Object(1, 2, 1).Data().I32(10);
    FolderWriter& second = parent.Object(1, 2, 2);
    second.Data().I32(20);
    second.Object(1, 2, 21).Data().I32(210).U8(1).U8(1); // fatal, one level down
    parent.Object(1, 2, 3).Data().I32(30);

    Node root(0);
    EXPECT_THROW(ReadInto(root), VRSFileCorruptFileException);
    EXPECT_EQ(Values(root), (Ids{10}));
    EXPECT_EQ(liveNodes, 2);
}

TEST_F(ReadChildrenTest, FolderWithoutChildrenAddsNone) {
    Parent().Data().I32(0);
    Node root(0);
    EXPECT_EQ(ReadInto(root), 0);
    EXPECT_EQ(root.GetChildCount(), 0);
}
