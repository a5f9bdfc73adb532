// The container keeps its folder objects and its window cache from one
// folder to the next: nothing of a closed folder may show in the next one,
// and reading folder after folder allocates nothing once warm.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "foundation/KTLittleEndian.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"
#include "tests/support/AllocationWatch.h"
#include "vrsfile/KTMemoryFileStream.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

const PublicationKey KeyA = ObjectKey(3, 5, 1);
const PublicationKey KeyB = ObjectKey(3, 5, 2);
const PublicationKey KeyC = ObjectKey(3, 5, 3);

uint32_t ReadU32(VRSCompiledFile& file) {
    uint8_t bytes[4];
    file.ReadExact(bytes, 4);
    return LoadLittleEndian32(bytes);
}

// Bytes that differ from range to range and from place to place.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(seed + i * 7 + (i >> 9));
    return bytes;
}

class VRSCompiledFileReuseTest : public ::testing::TestWithParam<bool> {};

TEST_P(VRSCompiledFileReuseTest, FolderOpenedWhereAnotherClosedStartsWithNothingOfIt) {
    const bool inMemory = GetParam();
    PublicationWriter pub;
    FolderWriter& root = pub.Slot(0);
    FolderWriter& first = root.Folder(KeyA);
    first.Data().U32(1).U32(2);
    first.Folder(KeyB).Data().U32(3);
    first.Folder(KeyC).Data().U32(4);
    FolderWriter& second = root.Folder(KeyB);
    second.Folder(KeyC).Data().U32(5);
    second.Folder(KeyA).Data().U32(6);
    TestPublication file(pub);
    VRSCompiledFile& container = file.File();
    file.Open(SlotKey(0), inMemory);

    file.Open(KeyA, inMemory);
    EXPECT_EQ(ReadU32(container), 1u);
    uint8_t key[8];
    ASSERT_TRUE(container.EnumFirst(key, 8));
    file.Open(KeyC, inMemory);
    container.CloseFolder();
    container.CloseFolder();

    file.Open(KeyB, inMemory, false);
    EXPECT_EQ(container.GetDataLength(), 0u);
    EXPECT_THROW(ReadU32(container), VRSFileIncompleteReadException) << "no data block opened";
    EXPECT_FALSE(container.EnumNext(key, 8)) << "no enumeration begun";
    ASSERT_TRUE(container.EnumFirst(key, 8));
    EXPECT_EQ(PublicationKey(key, key + 8), KeyC);
    file.Open(KeyC, inMemory);
    EXPECT_EQ(ReadU32(container), 5u) << "the search starts at the first entry";
}

// Ranges larger and smaller than a window, one after another, each read whole
// and compared; then folders in memory below a folder read from the file.
TEST_P(VRSCompiledFileReuseTest, EveryFolderInMemoryReadsItsOwnRange) {
    const bool outerInMemory = GetParam();
    const std::array<std::vector<uint8_t>, 3> blocks = {
        Pattern(KTMemoryFileStream::WindowSize + 90000, 1), Pattern(3000, 2),
        Pattern(KTMemoryFileStream::WindowSize * 2 + 5, 3)};
    PublicationWriter pub;
    for (uint32_t slot = 0; slot < blocks.size(); ++slot)
        pub.Slot(slot).Data().Bytes(blocks[slot].data(), blocks[slot].size());
    FolderWriter& outer = pub.Slot(3);
    outer.Folder(KeyA).Data().Bytes(blocks[1].data(), blocks[1].size());
    outer.Folder(KeyB).Data().Bytes(blocks[0].data(), blocks[0].size());
    TestPublication file(pub);
    VRSCompiledFile& container = file.File();

    auto readsWhole = [&](const std::vector<uint8_t>& expected) {
        std::vector<uint8_t> got(container.GetDataLength());
        container.ReadExact(got.data(), uint32_t(got.size()));
        container.CloseFolder();
        return got == expected;
    };
    for (uint32_t slot : {0u, 1u, 2u, 1u, 0u}) {
        file.Open(SlotKey(slot), true);
        EXPECT_TRUE(readsWhole(blocks[slot])) << "slot " << slot;
    }
    file.Open(SlotKey(3), outerInMemory);
    file.Open(KeyA, true);
    EXPECT_TRUE(readsWhole(blocks[1]));
    file.Open(KeyB, true);
    EXPECT_TRUE(readsWhole(blocks[0]));
}

INSTANTIATE_TEST_SUITE_P(Folders, VRSCompiledFileReuseTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InMemory" : "FromFile"; });

// Every kind of folder the readers open: top-level in memory and from the
// file, children below each, records, keyless entries, enumeration, seeks.
TEST(VRSCompiledFileReuse, ReadingFolderAfterFolderAllocatesNothing) {
    PublicationWriter pub;
    FolderWriter& root = pub.Slot(0);
    root.Data().U32(100);
    for (int32_t page = 1; page <= 20; ++page) {
        FolderWriter& pageFolder = root.Object(0, 4, page);
        pageFolder.Data().U32(uint32_t(page));
        pageFolder.Record(4, 1).Data().U32(uint32_t(page) * 10);
        pageFolder.Keyless().Data().U32(uint32_t(page) * 100);
    }
    const std::vector<uint8_t> resource = Pattern(200000, 9);
    pub.Slot(1).Data().Bytes(resource.data(), resource.size());
    TestPublication file(pub);
    VRSCompiledFile& container = file.File();
    const PublicationKey rootKey = SlotKey(0);
    const PublicationKey resourceKey = SlotKey(1);
    const PublicationKey record = ClassKey(4, 1);
    std::vector<uint8_t> block(resource.size());
    std::vector<uint32_t> values;
    values.reserve(1000);

    auto readAll = [&] {
        for (bool inMemory : {true, false}) {
            file.Open(rootKey, inMemory);
            values.push_back(ReadU32(container));
            uint8_t key[8];
            for (bool more = container.EnumFirst(key, 8); more; more = container.EnumNext(key, 8)) {
                container.OpenFolder(key, 8, false, true, true);
                values.push_back(ReadU32(container));
                container.OpenFolder(record.data(), 4, false, false, true);
                values.push_back(ReadU32(container));
                container.CloseFolder();
                container.OpenFolder(nullptr, 0, false, false, true);
                container.Seek(0, KTFile::SeekStart);
                values.push_back(ReadU32(container));
                container.CloseFolder();
                container.CloseFolder();
            }
            container.CloseFolder();
            file.Open(resourceKey, inMemory);
            container.ReadExact(block.data(), uint32_t(block.size()));
            container.CloseFolder();
        }
    };
    readAll();
    const std::vector<uint32_t> firstPass = values;
    values.clear();
    size_t allocations = 0;
    {
        AllocationWatch watch;
        readAll();
        allocations = watch.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(values, firstPass);
    ASSERT_EQ(values.size(), 2u * (1 + 20 * 3));
    EXPECT_EQ(values[1 + 3 * 6 + 2], 700u) << "the keyless entry of the seventh page";
    EXPECT_EQ(block, resource);
}

} // namespace
