#include "core/resources/VRSInternalResourceFile.h"
#include "foundation/VRSFileException.h"
#include "tests/core/resources/ResourceTestBase.h"
#include "tests/support/ByteEdits.h"

namespace {

class ResourceBlockTest : public ResourceTestBase {
protected:
    // The block's bytes after a lock; empty when it failed.
    std::vector<uint8_t> Locked(uint32_t block) {
        const uint8_t* data = nullptr;
        uint32_t size = 0, offset = 0;
        if (!resources->LockBlock(block) || !resources->GetBlockData(block, data, size, offset))
            return {};
        return std::vector<uint8_t>(data, data + size);
    }
    static std::vector<uint8_t> Bytes(uint8_t first, size_t count) {
        std::vector<uint8_t> bytes(count);
        for (size_t i = 0; i < count; ++i)
            bytes[i] = uint8_t(first + i);
        return bytes;
    }
};

struct RangeCase {
    const char* name;
    uint32_t offset;
    uint32_t size;
    std::vector<uint8_t> expected; // empty: the lock fails
};

// The slot holds 40 bytes.
TEST_F(ResourceBlockTest, ARangeGivesWhatTheResourceHoldsOfIt) {
    const RangeCase cases[] = {
        {"whole", 0, 40, CountingBytes(40)},
        {"longer than the resource", 0, 100, CountingBytes(40)},
        {"oversized", 0, 0x7FFFFFFF, CountingBytes(40)},
        {"to the end from 10", 10, VRSResourceBlock::ToEnd, Bytes(10, 30)},
        {"runs past the end", 30, 20, Bytes(30, 10)},
        {"beyond the end", 50, 10, {}},
        {"to the end from the end", 40, VRSResourceBlock::ToEnd, {}},
    };
    for (const RangeCase& c : cases) {
        const uint32_t id = Stored(1);
        const uint32_t block = resources->AddBlock(id, 0, 0, c.offset, c.size, true, false);
        EXPECT_EQ(Locked(block), c.expected) << c.name;
        if (c.expected.empty()) {
            EXPECT_EQ(resources->GetAllocationCount(), 0) << c.name << ": nothing allocated";
        }
        resources->RemoveResource(id);
        EXPECT_EQ(resources->GetBytesInUse(), 0u) << c.name;
    }
}

TEST_F(ResourceBlockTest, ASlotThatCannotBeReadFailsTheLockAndIsReported) {
    const uint32_t id = Stored(1);
    player.UsePublication("Z:\\no\\such.vrs");
    EXPECT_FALSE(resources->OpenResource(id));
    EXPECT_EQ(resources->GetResource(id)->GetOpenCount(), 0);
    EXPECT_EQ(player.resourceErrors, std::vector<int32_t>{1});
}

TEST_F(ResourceBlockTest, AnUnlockWithoutALockLeavesTheCountAtZero) {
    const uint32_t block = resources->AddBlock(Stored(1), 0, 0, 0, 10, false, false);
    ASSERT_FALSE(Locked(block).empty());
    resources->UnlockBlock(block);
    resources->UnlockBlock(block);
    VRSResourceBlock* held = resources->GetResource(block)->FindBlock(block);
    EXPECT_EQ(held->GetLockCount(), 0);
    resources->LockBlock(block);
    EXPECT_EQ(held->GetLockCount(), 1);
}

TEST_F(ResourceBlockTest, OpenTwiceAndCloseOnceKeepsTheWholeRangeLocked) {
    const uint32_t id = Stored(1);
    ASSERT_TRUE(resources->OpenResource(id));
    ASSERT_TRUE(resources->OpenResource(id));
    resources->CloseResource(id);
    VRSResourceBlock* whole = resources->GetResource(id)->GetCurrentBlock();
    EXPECT_EQ(whole->GetLockCount(), 1);
    resources->CloseResource(id);
    EXPECT_EQ(whole->GetLockCount(), 0);
    EXPECT_TRUE(whole->IsLoaded());
    resources->CloseResource(id);
    EXPECT_EQ(whole->GetLockCount(), 0);
}

TEST_F(ResourceBlockTest, ABlockAddedWhileOpenStartsLockedAsOftenAsTheResourceIsOpen) {
    const uint32_t id = Stored(1);
    resources->OpenResource(id);
    resources->OpenResource(id);
    const uint32_t block = resources->AddBlock(id, 0, 0, 5, 5, true, false);
    EXPECT_EQ(resources->GetResource(id)->FindBlock(block)->GetLockCount(), 2);
}

TEST_F(ResourceBlockTest, TheResourceDataIsTheWholeRangeWhateverBlockCameLast) {
    const uint32_t id = Stored(1);
    resources->AddBlock(id, 0, 0, 10, 5, true, false);
    ASSERT_TRUE(resources->OpenResource(id));
    resources->AddBlock(id, 0, 0, 20, 10, true, false);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(resources->GetResourceData(id, data, size));
    EXPECT_EQ(std::vector<uint8_t>(data, data + size), CountingBytes(40));
}

TEST_F(ResourceBlockTest, ResourceDataOfAResourceNeverOpenedIsNone) {
    const uint8_t* data = reinterpret_cast<const uint8_t*>(this);
    uint32_t size = 9;
    EXPECT_FALSE(resources->GetResourceData(Stored(1), data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

} // namespace

namespace {

class ResourceStreamTest : public ResourceTestBase {};

// A reader streams from the slot while one of its blocks loads: the load's
// close leaves the reader's open.
TEST_F(ResourceStreamTest, AReaderStreamsFromTheFileBetweenOpenFileAndCloseFile) {
    const uint32_t id = Stored(2);
    ASSERT_TRUE(resources->OpenFile(id));
    ASSERT_TRUE(resources->LockBlock(resources->AddBlock(id, 0, 0, 0, 10, false, false)));
    VRSResourceFile* file = resources->GetFile(id);
    ASSERT_NE(file, nullptr);
    uint8_t bytes[4] = {};
    uint32_t got = 0;
    ASSERT_TRUE(file->Seek(20));
    ASSERT_TRUE(file->Read(bytes, sizeof bytes, got));
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(bytes[0], 20);
    resources->CloseFile(id);
    EXPECT_FALSE(file->Read(bytes, sizeof bytes, got)) << "closed";
}

TEST_F(ResourceStreamTest, AFileThatCannotBeOpenedForAReaderIsReported) {
    const uint32_t id = Stored(2);
    player.UsePublication("Z:\\no\\such.vrs");
    EXPECT_FALSE(resources->OpenFile(id));
    EXPECT_FALSE(resources->OpenFile(0x7FFF0000));
    EXPECT_EQ(player.resourceErrors, std::vector<int32_t>{1});
}

} // namespace

namespace {

// A stored resource's file with one fault: it claims a size no 32-bit process
// can hold, so the allocation fails, or its reads raise the fatal exception
// of a file that cannot be read.
class FaultySlot : public VRSInternalResourceFile {
public:
    enum class Fault { Unallocatable, ReadRaises };

    FaultySlot(int32_t slot, Fault fault)
        : VRSInternalResourceFile({slot, VRSResourceManager::PictureFile}), fault(fault) {}

    bool GetSize(uint32_t& size) override {
        if (fault != Fault::Unallocatable)
            return VRSInternalResourceFile::GetSize(size);
        size = 0x7FFFFFF0;
        return true;
    }
    bool Read(void* buffer, uint32_t count, uint32_t& got) override {
        if (fault == Fault::ReadRaises)
            throw VRSFileErrorException();
        return VRSInternalResourceFile::Read(buffer, count, got);
    }

private:
    Fault fault;
};

class ResourceBlockFaultTest : public ResourceTestBase {
protected:
    // Whether a stored resource registered now reads at the top level of
    // the publication file (and not inside a slot left open). It is removed
    // again.
    bool ReadsAtTheTopLevel() {
        const uint32_t id = Stored(2);
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        const bool read = id != 0 && resources->OpenResource(id) && resources->GetResourceData(id, data, size) &&
                          std::vector<uint8_t>(data, data + size) == CountingBytes(SlotSize);
        resources->RemoveResource(id);
        return read;
    }
};

TEST_F(ResourceBlockFaultTest, ALoadThatRaisesClosesTheFileAndGivesItsMemoryBack) {
    const struct {
        const char* name;
        FaultySlot::Fault fault;
    } cases[] = {
        {"the allocation fails", FaultySlot::Fault::Unallocatable},
        {"the read raises", FaultySlot::Fault::ReadRaises},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VRSResource resource(*resources, 0x7FFF0000, std::make_unique<FaultySlot>(1, c.fault), 0, 0, 0);
        VRSResourceBlock* block =
            resource.FindBlock(resource.FindOrAddBlock(VRSResourceBlock::ToEnd, 0, 0, 0, false, true));
        EXPECT_ANY_THROW(block->Lock());
        EXPECT_FALSE(block->IsLoaded());
        EXPECT_EQ(block->GetLockCount(), 0);
        EXPECT_EQ(resources->GetBytesInUse(), 0u);
        EXPECT_EQ(resources->GetAllocationCount(), 0);
        EXPECT_EQ(player.publicationFile->GetOpenCount(), 0) << "the publication file let go";
        EXPECT_TRUE(ReadsAtTheTopLevel()) << "no slot left open";
    }
}

// A slot whose data block runs past its folder: opening it raises, and the
// publication file is let go all the same.
TEST_F(ResourceBlockFaultTest, ASlotThatRaisesOnOpeningLetsGoOfThePublicationFile) {
    PublicationWriter pub;
    std::vector<uint8_t> entry;
    Append32(entry, 8);
    Append32(entry, 5);
    Append32(entry, 0x80000000u | 100);
    pub.SlotBytes(5, entry);
    ResourceSlot(pub, 2, CountingBytes(SlotSize));
    TempFile damaged(pub.Build());
    player.UsePublication(damaged.Path());
    VRSInternalResourceFile file({5, VRSResourceManager::PictureFile});
    EXPECT_THROW(file.Open(), VRSFileCorruptFileException);
    EXPECT_EQ(player.publicationFile->GetOpenCount(), 0);
    EXPECT_THROW(file.Open(), VRSFileCorruptFileException) << "not taken as open";
    EXPECT_TRUE(ReadsAtTheTopLevel());
}

} // namespace
