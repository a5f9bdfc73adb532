/*
 * Checks how resource objects tie a page's children to the resource manager: which resource a
 * child gets, who counts as its user, when its bytes can be read and what the end of a page
 * releases. The tests put objects on the fixture's pages, show a page in a view, and compare the
 * object's id, lock count and data with what the manager holds. Tests of keys, paths and searches
 * do without a shown page. The record tests need no player: they write a folder, open it again and
 * let a new object read itself.
 */
#include <memory>

#include "core/tree/VRSObject.h"
#include "foundation/KTAutoPtr.h"
#include "foundation/VRSFileException.h"
#include "tests/objects/resources/ResourceObjectTestBase.h"
#include "tests/support/TestPublication.h"

namespace {

class ResourceObjectTest : public ResourceObjectTestBase {};

// A page object that is no resource.
class PlainObject : public VRSObject {
public:
    PlainObject() : VRSObject(MakeClassCode(1, 40), 1) {}
    // A bare new object: neither the record nor the children are copied, which is enough while no
    // test here clones it.
    VRSObject* Clone() const override { return new PlainObject; }
    VRSObjectObjectProperties* GetProperties() override { return &record; }

private:
    VRSObjectObjectProperties record;
};

TEST_F(ResourceObjectTest, TwoObjectsNamingOneFileShareOneResourceWithBothPagesAsUsers) {
    TempFile file(std::vector<uint8_t>(30, 7));
    auto* first = Outside(file.Path(), VRSExternalResourceIdentifier::LocationAsIs, 1);
    auto* second = Outside(file.Path(), VRSExternalResourceIdentifier::LocationAsIs, 2);
    // Each page gets a view of its own, so both are held at the same time and the resource has two
    // users at once.
    Show(1, 1);
    Show(2, 2);
    // Checked first, because two objects that both failed to register would have the equal ids 0
    // and 0.
    ASSERT_NE(first->GetResourceId(), 0u);
    EXPECT_EQ(second->GetResourceId(), first->GetResourceId());
    EXPECT_EQ(resources->GetResource(first->GetResourceId())->GetUsers(),
              (std::vector<VRSObjectCode>{Page(1).GetCode(), Page(2).GetCode()}));
}

TEST_F(ResourceObjectTest, ParentsReadTheDataOnlyWhileLocked) {
    auto* picture = Stored(3, 1);
    Show(1);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // Showing the page has registered the resource, but that alone gives no access to the bytes.
    EXPECT_FALSE(picture->GetData(data, size));
    ASSERT_TRUE(picture->Lock());
    ASSERT_TRUE(picture->GetData(data, size));
    EXPECT_EQ(size, SlotSize);
    // Byte i of a slot is i, so a 5 at index 5 shows that the data begins at the slot's first
    // byte.
    EXPECT_EQ(data[5], 5);
    picture->Unlock();
    EXPECT_FALSE(picture->GetData(data, size));
}

TEST_F(ResourceObjectTest, EndingThePageInstanceReleasesEveryLockAndTheResource) {
    auto* picture = Stored(1, 1);
    Show(1);
    // Kept before the page is left, since the object's own id goes back to 0 while the manager
    // still knows the resource by this one.
    const uint32_t id = picture->GetResourceId();
    // Two locks and no unlock: the end of the page has to bring the count from 2 to 0, not just
    // take one off.
    ASSERT_TRUE(picture->Lock());
    ASSERT_TRUE(picture->Lock());
    Leave(1);
    EXPECT_EQ(picture->GetLockCount(), 0);
    EXPECT_EQ(picture->GetResourceId(), 0u);
    EXPECT_FALSE(resources->GetResource(id)->IsInUse());
    EXPECT_TRUE(resources->GetResource(id)->IsLoaded()) << "the manager keeps the bytes";
}

TEST_F(ResourceObjectTest, AFailedLockHoldsNothingAndAnUnlockAfterItChangesNothing) {
    // Both objects sit on one page, so a single showing tries both paths; only the one with text
    // in it reports a media error.
    auto* missing = Outside("Z:\\no\\such.wav", VRSExternalResourceIdentifier::LocationAsIs, 1);
    auto* empty = Outside("", VRSExternalResourceIdentifier::LocationAsIs, 1);
    Show(1);
    EXPECT_EQ(missing->GetResourceId(), 0u);
    EXPECT_EQ(empty->GetResourceId(), 0u);
    EXPECT_EQ(player.mediaErrors.size(), 1u) << "an empty path is not looked for";
    EXPECT_FALSE(missing->Lock());
    // The count has to stay at 0 here; an unlock that always subtracted would leave -1, and a
    // later lock would not be counted as the first.
    missing->Unlock();
    EXPECT_EQ(missing->GetLockCount(), 0);
    Leave(1);
}

// One row of the priority test: how the object comes about, and the first sort key its resource
// must then have. Flag 1 gives key 4 and flag 0 gives key 5, and a copy keeps the flag of its
// original.
struct FirstKeyCase {
    const char* name;
    uint16_t readFlag;
    bool cloned;
    int32_t firstKey;
};

TEST_F(ResourceObjectTest, RecordsReadFromThePublicationPreloadBeforeOnesMadeAtRunTime) {
    const FirstKeyCase cases[] = {
        {"read", 1, false, 4},
        {"made", 0, false, 5},
        {"copy of a read one", 1, true, 4},
        {"copy of a made one", 0, true, 5},
    };
    // Every case takes the next slot, so none meets a resource that an earlier case has already
    // registered with its own key.
    int32_t slot = 1;
    for (const FirstKeyCase& c : cases) {
        // Page 0 means no parent, so the pointer here is the object's owner.
        KTAutoPtr<VRSObject> original(Stored(slot++, 0, c.readFlag));
        // A copied original stays with its first owner and is deleted with it; otherwise Release
        // hands it over, so that two owners never delete one object.
        KTAutoPtr<VRSObject> object(c.cloned ? original->Clone() : original.Release());
        auto* resource = dynamic_cast<VRSResourceObject*>(object.Get());
        ASSERT_NE(resource, nullptr) << c.name;
        EXPECT_EQ(resource->GetResourceId(), 0u) << c.name;
        // Registers the resource for page 1 directly, without showing the page.
        resource->LoadFor(Page(1).GetCode());
        // The slot number has already moved on, hence the 1 taken off. A stored resource's id has
        // its slot in the upper 16 bits: slot 3 gives 3 << 16 = 196608.
        EXPECT_EQ(resources->GetResource(uint32_t(slot - 1) << 16)->GetPriority1(), c.firstKey) << c.name;
    }
}

TEST_F(ResourceObjectTest, AFilePathResolvesThroughTheFileManager) {
    player.fileManager.SetPublicationFolder(KTString("C:\\pub\\"));
    const auto outsideFile = [this] {
        return Outside("snd\\a.wav", VRSExternalResourceIdentifier::LocationPublicationFolder, 0);
    };
    KTString path;
    PlainObject storedFirst;
    // A null predecessor appends, so the stored child comes first and the outside file second.
    storedFirst.InsertAfter(Stored(1, 0), nullptr);
    storedFirst.InsertAfter(outsideFile(), nullptr);
    EXPECT_FALSE(storedFirst.GetResourceFilePath(path)) << "the first resource child is stored";
    PlainObject outsideFirst;
    outsideFirst.InsertAfter(outsideFile(), nullptr);
    ASSERT_TRUE(outsideFirst.GetResourceFilePath(path));
    EXPECT_STREQ(path.CStr(), "C:\\pub\\snd\\a.wav");
    // Location 7 is not one the file manager resolves, so the object has no path to give even
    // though its name is set.
    KTAutoPtr<VRSObject> unresolved(Outside("a.wav", 7, 0));
    EXPECT_FALSE(static_cast<VRSResourceObject*>(unresolved.Get())->GetFilePath(path));
}

TEST_F(ResourceObjectTest, ResourceChildrenAreFoundByPositionAndByCode) {
    KTAutoPtr<VRSObject> parent(Stored(1, 0));
    VRSObject* first = Stored(2, 0);
    VRSObject* second = Stored(3, 0);
    parent->InsertAfter(first, nullptr);
    parent->InsertAfter(new PlainObject, nullptr);
    parent->InsertAfter(second, nullptr);
    EXPECT_EQ(parent->GetResourceAt(0), first);
    EXPECT_EQ(parent->GetResourceAt(1), second) << "the child between is no resource";
    EXPECT_EQ(parent->GetResourceAt(2), nullptr);
    // Class and instance must both match: the stored class 4, 1 with instance 3 is found, while
    // the same instance under class 4, 0 is not.
    EXPECT_EQ(parent->FindResource(MakeClassCode(4, 1), 3), second);
    EXPECT_EQ(parent->FindResource(MakeClassCode(4, 0), 3), nullptr);
}

// Records as the publication stores them, inside the object's folder in slot 0.
class ResourceRecordTest : public ::testing::Test {
protected:
    // Writes the publication, opens slot 0 and lets a new object read its record. The class index
    // must be the one the folder was written with, and the instance is 1 on both sides. An
    // exception from Read passes through to the caller.
    template <class Object>
    std::unique_ptr<Object> ReadBack(PublicationWriter& pub, uint16_t classIndex) {
        TestPublication file(pub);
        file.Open(SlotKey(0));
        auto object = std::make_unique<Object>(MakeClassCode(4, classIndex), 1);
        object->Read(file.File());
        return object;
    }
};

TEST_F(ResourceRecordTest, AnOutsideRecordIsItsIdentifierEntryThenItsPriority) {
    for (bool withPriority : {true, false}) {
        PublicationWriter pub;
        FolderWriter& folder = pub.Slot(0).Object(4, 0, 1);
        // The identifier has a keyless entry of its own: path, 16-bit location, 8-bit kind. The
        // priority lies in the folder's own data, so it can be absent without shortening the
        // identifier.
        folder.Keyless().Data().String("a.avi").I16(1).U8(6);
        if (withPriority)
            folder.Data().I32(-3);
        auto object = ReadBack<VRSPlayerExternalResourceObject>(pub, 0);
        const auto& record = object->GetExternalResourceProperties();
        EXPECT_STREQ(record.identifier.path.CStr(), "a.avi");
        EXPECT_EQ(record.identifier.location, 1);
        EXPECT_EQ(object->GetIdentifierKind(), 6);
        EXPECT_EQ(record.preloadPriority, withPriority ? -3 : 0);
        // Nothing in the written record holds this flag; reading sets it, and it is what the
        // priority test passes by hand.
        EXPECT_EQ(record.readFlag, 1);
    }
}

TEST_F(ResourceRecordTest, AStoredRecordIsItsSlotAndTypeWithPriorityZero) {
    PublicationWriter pub;
    // Slot 7 and type 12, then a 99 where an outside record would have its priority. The 99 must
    // not be taken up: the priority stays 0.
    pub.Slot(0).Object(4, 1, 1).Data().I32(7).U8(12).I32(99);
    auto object = ReadBack<VRSPlayerInternalResourceObject>(pub, 1);
    const auto& record = object->GetInternalResourceProperties();
    EXPECT_EQ(record.identifier, (VRSInternalResourceIdentifier{7, 12}));
    EXPECT_EQ(record.preloadPriority, 0);
    EXPECT_EQ(record.readFlag, 1);
}

TEST_F(ResourceRecordTest, AStoredRecordCutShortRaises) {
    PublicationWriter pub;
    // The slot number is there but the type byte is not.
    pub.Slot(0).Object(4, 1, 1).Data().I32(7);
    EXPECT_THROW(ReadBack<VRSPlayerInternalResourceObject>(pub, 1), VRSFileNonFatalException);
}

} // namespace

namespace {

// An outside file beside the publication, named relative to its folder.
TEST_F(ResourceObjectTest, AFileBesideThePublicationIsReadThroughItsFolder) {
    // The process id keeps test runs going on at the same time from writing and deleting each
    // other's file.
    const std::string name = "beside-" + std::to_string(GetCurrentProcessId()) + ".txt";
    const std::string path = WriteBeside(slots.Path(), name, {'a', 'b', 'c'});
    // Deletes the file on every way out, including the early return of a failed ASSERT. It only
    // refers to the path, which is declared before it and so outlives it.
    struct Removed {
        const std::string& path;
        ~Removed() { DeleteFileA(path.c_str()); }
    } removed{path};
    auto* text = Outside(name, VRSExternalResourceIdentifier::LocationPublicationFolder, 1);
    Show(1);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(text->Lock());
    ASSERT_TRUE(text->GetData(data, size));
    // The string is built with the size, as the three bytes have no terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "abc");
    KTString resolved;
    ASSERT_TRUE(text->GetFilePath(resolved));
    EXPECT_EQ(std::string(resolved.CStr()), path);
    text->Unlock();
    Leave(1);
}

} // namespace
