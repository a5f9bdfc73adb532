/*
 * Checks how VRSKeyedChildReader walks the children of the current folder, makes them through the
 * class registry, reads and validates them, and hands the fit ones to a callback. A test writes a
 * parent folder, opens it through OpenParent, then calls ReadAll with an Adopted collector, or
 * Next directly. The test classes count themselves in liveChildren, which shows whether a rejected
 * child was deleted. ReadAll returns how many children failed in reading or validation; those
 * skipped for their class are not in that number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/tree/VRSClassRegistry.h"
#include "core/tree/VRSKeyedChildReader.h"
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"
#include "vrsfile/VRSFileDataObject.h"
#include "vrsfile/VRSFileObject.h"

namespace {

// Raised by the constructors of the test children and lowered by their destructors. SetUp puts it
// back to 0, so a test can compare it with the number of children it still owns.
int liveChildren = 0;
VRSClassRegistry* testRegistry = nullptr; // the fixture's, for children that read children

// Stored form of every test child: value (i32, required), valid (u8,
// missing: 1), fault (u8, missing: 0; non-zero raises a fatal error). Tag
// makes classes of the same kind that are not each other.
template <class Base, int KeyLength, int Tag = 0>
class Child : public Base {
public:
    Child(VRSClassCode classCode, int32_t instance) : Base(classCode, instance) { ++liveChildren; }
    ~Child() override { --liveChildren; }

    void Read(VRSCompiledFile& file) override {
        VRSFolderScope scope(file);
        scope.Open(this->GetCode(), KeyLength, KeyLength == VRSObjectKeyLength, true);
        ReadField(file, value);
        ReadOptionalField(file, valid, true);
        bool fault = false;
        ReadOptionalField(file, fault, false);
        // By now value and valid are read, but the child has not been handed over, so freeing it
        // is still up to the reader.
        if (fault)
            throw VRSFileCorruptFileException();
    }
    // A stored 0 makes the reader drop a child that was read without error.
    bool Validate() override { return valid; }

    int32_t value = 0;
    bool valid = true;
};

using ChildObject = Child<VRSFileObject, VRSObjectKeyLength>;
using ChildRecord = Child<VRSFileDataObject, VRSRecordKeyLength>;

// Of the right kind but not of the class the parent expects.
using StrangerObject = Child<VRSFileObject, VRSObjectKeyLength, 1>;

// Neither an object nor a record.
class PlainCoded : public VRSCodedObject {
public:
    PlainCoded(VRSClassCode classCode, int32_t instance) : VRSCodedObject(classCode, instance) { ++liveChildren; }
    ~PlainCoded() override { --liveChildren; }
};

// An object whose folder holds objects of its own kind, read with a reader of
// its own.
class NestingObject : public VRSFileObject {
public:
    NestingObject(VRSClassCode classCode, int32_t instance) : VRSFileObject(classCode, instance) { ++liveChildren; }
    ~NestingObject() override { --liveChildren; }

    void Read(VRSCompiledFile& file) override;
    // Follows the first child at each level, which is enough for the chains built here: three
    // folders inside each other give 1 + 1 + 1 = 3.
    int Depth() const { return children.empty() ? 1 : 1 + children.front()->Depth(); }

    std::vector<std::unique_ptr<NestingObject>> children;
};

// Children handed over, in order, owned by the test.
template <class Expected>
struct Adopted {
    // Takes ownership of the raw pointer. The tests look at children after ReadAll returns, so the
    // reader has to call this object and not a copy of it.
    void operator()(Expected* child) { children.emplace_back(child); }
    std::vector<int32_t> Values() const {
        std::vector<int32_t> values;
        for (const auto& child : children)
            values.push_back(child->value);
        return values;
    }
    std::vector<std::unique_ptr<Expected>> children;
};

// Recursive by way of the reader: ReadAll calls Read on each nested object, which opens its own
// folder and starts another reader. The reader is declared after the scope, so it is destroyed
// before the scope ends. The registry comes from testRegistry because Read is given nothing but
// the file.
void NestingObject::Read(VRSCompiledFile& file) {
    VRSFolderScope scope(file);
    scope.Open(GetCode(), VRSObjectKeyLength, false, false);
    VRSKeyedChildReader reader(file, VRSKeyedChildReader::Kind::Objects, *testRegistry);
    reader.ReadAll<NestingObject>([this](NestingObject* child) { children.emplace_back(child); });
}

class KeyedChildReaderTest : public testing::Test {
protected:
    void SetUp() override {
        liveChildren = 0;
        testRegistry = &registry;
        registry.RegisterClassFactory(1, 2, CreateWithCode<ChildObject>);
        registry.RegisterClassFactory(1, 3, CreateWithCode<StrangerObject>);
        registry.RegisterClassFactory(1, 4, CreateWithCode<PlainCoded>);
        registry.RegisterClassFactory(3, 14, CreateWithCode<ChildRecord>);
        // Makes an object under a code that the record test stores with a record key, so the kind
        // of the child and the kind of its key disagree.
        registry.RegisterClassFactory(3, 15, CreateWithCode<ChildObject>);
        registry.RegisterClassFactory(1, 1, CreateWithCode<NestingObject>);
    }

    // The parent folder {0,4,1} in slot 0, opened as the current folder.
    FolderWriter& Parent() { return writer.Slot(0).Object(0, 4, 1); }
    // Call it once the folders are written, since the publication is built from writer here. The
    // fixture keeps the publication, because the reader goes on using its file after this returns.
    TestPublication& OpenParent() {
        publication = std::make_unique<TestPublication>(writer);
        publication->Open(SlotKey(0));
        publication->Open(ObjectKey(0, 4, 1), true, false);
        return *publication;
    }

    VRSClassRegistry registry;
    PublicationWriter writer;
    std::unique_ptr<TestPublication> publication;
};

} // namespace

TEST_F(KeyedChildReaderTest, ObjectsSkipWhatCannotBeMadeOrKeptAndReadTheRest) {
    FolderWriter& parent = Parent();
    parent.Object(1, 9, 1).Data().I32(1);                 // a class the registry does not know
    parent.Object(1, 2, 1).Data().I32(10);
    parent.Object(1, 4, 1).Data().I32(2);                 // made, but not a file object
    parent.Object(1, 2, 2).Data().I32(20).U8(0);          // fails to validate: counted
    parent.Object(1, 2, 3).Data().I32(30).DropLast(1);    // record cut short: counted
    parent.Object(1, 3, 1).Data().I32(31);                // valid, but not what the parent keeps
    parent.Object(1, 2, 4).Data().I32(40);
    parent.Object(1, 2, 4).Data().I32(41);                // the same code again: read from its own folder
    parent.Object(0xFFFF, 0xFFFF, -1).Data().I32(3);      // none
    parent.Object(1, 2, 5).Data().I32(50).U8(1);
    VRSKeyedChildReader reader(OpenParent().File(), VRSKeyedChildReader::Kind::Objects, registry);

    Adopted<ChildObject> adopted;
    // Of ten entries four are kept, and two are counted: {1,2,2}, which is invalid, and {1,2,3},
    // which is cut short. The unknown class, the plain coded object, the stranger and the empty
    // code are skipped without being counted.
    EXPECT_EQ(reader.ReadAll<ChildObject>(adopted), 2);
    EXPECT_EQ(adopted.Values(), (std::vector<int32_t>{10, 40, 41, 50}));
    EXPECT_EQ(adopted.children[1]->GetCode(), VRSObjectCode(1, 2, 4));
    EXPECT_EQ(adopted.children[2]->GetCode(), VRSObjectCode(1, 2, 4));
    EXPECT_EQ(liveChildren, 4); // everything dropped was deleted
}

TEST_F(KeyedChildReaderTest, RecordsAreKeyedByClassCodeAndMustBeDataObjects) {
    FolderWriter& parent = Parent();
    parent.Record(3, 14).Data().I32(1);
    parent.Record(3, 6).Data().I32(-1);  // unassigned code
    parent.Record(3, 15).Data().I32(-2); // made, but an object, not a record
    parent.Record(3, 14).Data().I32(2).U8(0);
    parent.Record(3, 14).Data().I32(3);
    VRSKeyedChildReader reader(OpenParent().File(), VRSKeyedChildReader::Kind::Records, registry);

    Adopted<ChildRecord> adopted;
    // The record with value 2 is the one counted, as its valid byte is 0. The unknown code and the
    // object are skipped uncounted.
    EXPECT_EQ(reader.ReadAll<ChildRecord>(adopted), 1);
    EXPECT_EQ(adopted.Values(), (std::vector<int32_t>{1, 3}));
    // A record key carries no instance, so the instance of the code is -1.
    EXPECT_EQ(adopted.children[0]->GetCode(), VRSObjectCode(3, 14, -1));
    EXPECT_EQ(liveChildren, 2);
}

TEST_F(KeyedChildReaderTest, FatalErrorEndsTheListingAndFreesTheChild) {
    FolderWriter& parent = Parent();
    parent.Object(1, 2, 1).Data().I32(10);
    // Value 20, valid 1, fault 1: Read throws after all fields are read.
    parent.Object(1, 2, 2).Data().I32(20).U8(1).U8(1);
    parent.Object(1, 2, 3).Data().I32(30);
    VRSKeyedChildReader reader(OpenParent().File(), VRSKeyedChildReader::Kind::Objects, registry);

    Adopted<ChildObject> adopted;
    EXPECT_THROW(reader.ReadAll<ChildObject>(adopted), VRSFileCorruptFileException);
    // The child handed over before the error stays with the collector, and the third is not read.
    // The one live child is therefore the first, and the one that threw is gone.
    EXPECT_EQ(adopted.Values(), std::vector<int32_t>{10});
    EXPECT_EQ(liveChildren, 1);
}

TEST_F(KeyedChildReaderTest, NestingBeyondTheLimitIsADamagedFile) {
    // The reader on the parent folder counts as a level too. MaxNesting - 1 folders make
    // MaxNesting readers at once, which is allowed; one folder more exceeds the limit.
    for (int depth : {VRSKeyedChildReader::MaxNesting - 1, VRSKeyedChildReader::MaxNesting}) {
        SCOPED_TRACE(depth);
        // Starts the second pass with an empty publication. The children of the first pass die
        // with adopted at the end of the loop body, so liveChildren is back at 0 for the check
        // below.
        writer = PublicationWriter();
        FolderWriter* folder = &Parent();
        for (int level = 0; level < depth; ++level)
            folder = &folder->Object(1, 1, level);
        VRSKeyedChildReader reader(OpenParent().File(), VRSKeyedChildReader::Kind::Objects, registry);
        Adopted<NestingObject> adopted;
        if (depth < VRSKeyedChildReader::MaxNesting) {
            EXPECT_EQ(reader.ReadAll<NestingObject>(adopted), 0);
            ASSERT_EQ(adopted.children.size(), 1u);
            EXPECT_EQ(adopted.children[0]->Depth(), depth);
        } else {
            // The error passes through all the levels above it, so not even the outermost object
            // is handed over.
            EXPECT_THROW(reader.ReadAll<NestingObject>(adopted), VRSFileCorruptFileException);
            EXPECT_TRUE(adopted.children.empty());
            EXPECT_EQ(liveChildren, 0);
        }
    }
}

TEST_F(KeyedChildReaderTest, EmptyFolderGivesNoChild) {
    Parent().Data().I32(0);
    VRSKeyedChildReader reader(OpenParent().File(), VRSKeyedChildReader::Kind::Objects, registry);
    KTAutoPtr<VRSCodedObject> child;
    // The parent's own data record is not a child. Calling Next again after the end is allowed and
    // still gives false.
    EXPECT_FALSE(reader.Next(child));
    EXPECT_FALSE(reader.Next(child));
    EXPECT_FALSE(child);
}
