#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/support/PublicationWriter.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestPublication.h"
#include "tests/support/AllocationWatch.h"
#include "tests/vrsfile/RecordingFile.h"
#include "vrsfile/KTMemoryFileStream.h"
#include "vrsfile/KTWin32File.h"
#include "vrsfile/VRSCompiledFile.h"
#include "vrsfile/VRSString.h"

namespace {

uint32_t ReadU32(VRSCompiledFile& file) {
    uint8_t bytes[4];
    file.ReadExact(bytes, 4);
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

std::string ReadString(VRSCompiledFile& file) {
    VRSString text;
    text.Read(file);
    return text.CStr();
}

const PublicationKey KeyA = ObjectKey(3, 5, 1);
const PublicationKey KeyB = ObjectKey(3, 5, 2);
const PublicationKey KeyMissing = ObjectKey(3, 5, 99);

// Every test runs with folders read straight from the file and read in memory.
class VRSCompiledFileTest : public ::testing::TestWithParam<bool> {
protected:
    void Open(TestPublication& file, const PublicationKey& key, bool openData = true) {
        file.Open(key, GetParam(), openData);
    }
};

TEST_P(VRSCompiledFileTest, ReadsNestedFoldersAsLaidOut) {
    PublicationWriter pub(0x00040002);
    FolderWriter& root = pub.Slot(0);
    root.Data().U32(0xA1B2C3D4).String("root").I16(-2);
    FolderWriter& page = root.Object(0, 4, 1);
    page.Data().Code(3, 5, 7).Rect(1, 2, 3, 4);
    page.Record(3, 5).Data().U8(9);
    page.Keyless().Data().String("c:\\a.bmp");
    page.Object(3, 5, 7).Data().I32(42);
    root.Object(0, 4, 2).Data().I32(-7);
    pub.Slot(3).Data().String("resource");
    TestPublication file(pub);
    VRSCompiledFile& container = file.File();

    EXPECT_EQ(container.GetVersion(), 0x00040002u);
    EXPECT_TRUE(container.IsBinary());
    Open(file, SlotKey(0));
    EXPECT_EQ(container.GetDataLength(), 4u + 8u + 2u);
    EXPECT_EQ(ReadU32(container), 0xA1B2C3D4u);
    EXPECT_EQ(ReadString(container), "root");
    int16_t shortField = 0;
    container.ReadExact(&shortField, 2);
    EXPECT_EQ(shortField, -2);

    Open(file, ObjectKey(0, 4, 1));
    uint8_t code[8];
    container.ReadExact(code, 8);
    EXPECT_EQ(PublicationKey(code, code + 8), ObjectKey(3, 5, 7));
    for (uint32_t expected : {1u, 2u, 3u, 4u})
        EXPECT_EQ(ReadU32(container), expected);
    Open(file, ClassKey(3, 5));
    uint8_t byteField = 0;
    container.ReadExact(&byteField, 1);
    EXPECT_EQ(byteField, 9);
    container.CloseFolder();
    container.OpenFolder(nullptr, 0, false, GetParam(), true);
    EXPECT_EQ(ReadString(container), "c:\\a.bmp");
    container.CloseFolder();
    Open(file, ObjectKey(3, 5, 7));
    EXPECT_EQ(ReadU32(container), 42u);
    container.CloseFolder();
    container.CloseFolder();
    Open(file, ObjectKey(0, 4, 2));
    EXPECT_EQ(int32_t(ReadU32(container)), -7);
    container.CloseFolder();
    container.CloseFolder();

    Open(file, SlotKey(3));
    EXPECT_EQ(ReadString(container), "resource");
    container.CloseFolder();
    EXPECT_THROW(Open(file, SlotKey(1)), VRSFileFolderNotFoundException) << "empty slot";
    EXPECT_THROW(Open(file, SlotKey(4)), VRSFileFolderNotFoundException) << "slot index past N";
}

TEST_P(VRSCompiledFileTest, EqualKeysOpenOneAfterAnotherUntilNoneIsLeft) {
    PublicationWriter pub;
    FolderWriter& root = pub.Slot(0);
    root.Folder(KeyA).Data().I32(1);
    root.Folder(KeyB).Data().I32(10);
    root.Folder(KeyA).Data().I32(2);
    TestPublication file(pub);
    VRSCompiledFile& container = file.File();
    Open(file, SlotKey(0));
    for (uint32_t expected : {1u, 2u}) {
        Open(file, KeyA);
        EXPECT_EQ(ReadU32(container), expected);
        container.CloseFolder();
    }
    EXPECT_THROW(Open(file, KeyA), VRSFileFolderNotFoundException);
    EXPECT_THROW(Open(file, KeyB), VRSFileFolderNotFoundException) << "stored before the scan position";
    container.CloseFolder();

    Open(file, SlotKey(0));
    Open(file, KeyB);
    EXPECT_EQ(ReadU32(container), 10u) << "reopening the folder starts the search again";
    container.CloseFolder();
    Open(file, KeyA);
    EXPECT_EQ(ReadU32(container), 2u) << "the search goes on after the entry it opened";
}

TEST_P(VRSCompiledFileTest, KeyLengthZeroTakesTheNextKeyedOrKeylessEntryAndSkipsData) {
    PublicationWriter pub;
    FolderWriter& root = pub.Slot(0);
    root.Data().I32(0);
    root.Keyless().Data().String("first");
    root.RawEntry(0x80000000 | 4, {1, 2, 3, 4});
    root.Folder(KeyA);
    root.Keyless().Data().String("third");
    TestPublication file(pub);
    VRSCompiledFile& container = file.File();
    Open(file, SlotKey(0));
    container.OpenFolder(nullptr, 0, false, GetParam(), true);
    EXPECT_EQ(ReadString(container), "first");
    container.CloseFolder();
    container.OpenFolder(nullptr, 0, false, GetParam(), false);
    EXPECT_EQ(container.GetDataLength(), 0u) << "the keyed entry, its key part of the body";
    container.CloseFolder();
    container.OpenFolder(nullptr, 0, false, GetParam(), true);
    EXPECT_EQ(ReadString(container), "third");
    container.CloseFolder();
    EXPECT_THROW(container.OpenFolder(nullptr, 0, false, GetParam(), true), VRSFileFolderNotFoundException);
}

TEST_P(VRSCompiledFileTest, DataBlockReadsExactlyAndSeeksInsideItself) {
    PublicationWriter pub;
    const uint8_t ten[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    pub.Slot(0).Data().Bytes(ten, 10);
    TestPublication file(pub);
    VRSCompiledFile& container = file.File();
    Open(file, SlotKey(0));
    uint8_t buffer[10] = {};
    EXPECT_EQ(container.GetDataLength(), 10u);
    container.ReadExact(buffer, 8);
    EXPECT_EQ(buffer[7], 7);
    container.ReadExact(buffer, 2);
    EXPECT_EQ(buffer[1], 9);
    EXPECT_EQ(container.GetDataRemaining(), 0u);
    EXPECT_THROW(container.ReadExact(buffer, 1), VRSFileIncompleteReadException);

    EXPECT_TRUE(container.Seek(0, KTFile::SeekEnd));
    EXPECT_EQ(container.Read(buffer, 4), 0u);
    EXPECT_FALSE(container.Seek(-11, KTFile::SeekEnd));
    EXPECT_FALSE(container.Seek(11, KTFile::SeekStart));
    EXPECT_FALSE(container.Seek(1, KTFile::SeekCurrent));
    EXPECT_FALSE(container.Seek(0, 3));
    EXPECT_TRUE(container.Seek(-10, KTFile::SeekEnd));
    container.ReadExact(buffer, 8);
    EXPECT_TRUE(container.Seek(3, KTFile::SeekStart));
    container.ReadExact(buffer, 1);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_TRUE(container.Seek(2, KTFile::SeekCurrent));
    EXPECT_EQ(container.Read(buffer, 10), 4u) << "reads stop at the block's end";
    EXPECT_EQ(buffer[0], 6);
}

TEST_P(VRSCompiledFileTest, OnlyTheFirstDataBlockIsRead) {
    PublicationWriter pub;
    FolderWriter& root = pub.Slot(0);
    root.Folder(KeyA);
    root.Data().U32(1);
    root.RawEntry(0x80000000 | 4, {2, 0, 0, 0});
    TestPublication file(pub);
    Open(file, SlotKey(0));
    EXPECT_EQ(ReadU32(file.File()), 1u);
    EXPECT_THROW(ReadU32(file.File()), VRSFileIncompleteReadException);
}

TEST_P(VRSCompiledFileTest, FolderWithoutDataHasNothingToReadOrSeek) {
    PublicationWriter pub;
    pub.Slot(0).Folder(KeyA).Data().I32(1);
    TestPublication file(pub);
    VRSCompiledFile& container = file.File();
    uint8_t buffer[4];
    EXPECT_THROW(container.Read(buffer, 4), VRSFileIncompleteReadException) << "no folder open";
    EXPECT_THROW(container.Seek(0, KTFile::SeekStart), VRSFileCorruptFileException) << "no folder open";
    EXPECT_FALSE(container.EnumFirst(buffer, 4));
    container.CloseFolder();

    Open(file, SlotKey(0));
    EXPECT_EQ(container.GetDataLength(), 0u);
    EXPECT_THROW(container.Read(buffer, 4), VRSFileIncompleteReadException);
    EXPECT_THROW(container.Seek(0, KTFile::SeekStart), VRSFileCorruptFileException);
    Open(file, KeyA, false);
    EXPECT_THROW(container.ReadExact(buffer, 4), VRSFileIncompleteReadException) << "data block not opened";
}

TEST_P(VRSCompiledFileTest, EnumerationListsKeyedEntriesWithoutMovingTheSearch) {
    PublicationWriter pub;
    FolderWriter& root = pub.Slot(0);
    root.Keyless().Data().I32(0);
    root.Data().I32(0);
    root.Folder(KeyA).Data().I32(1);
    root.Folder(KeyB).Data().I32(2);
    TestPublication file(pub);
    VRSCompiledFile& container = file.File();
    Open(file, SlotKey(0));
    uint8_t key[8];
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(container.EnumFirst(key, 8));
        EXPECT_EQ(PublicationKey(key, key + 8), KeyA);
        ASSERT_TRUE(container.EnumNext(key, 8));
        EXPECT_EQ(PublicationKey(key, key + 8), KeyB);
        EXPECT_FALSE(container.EnumNext(key, 8));
        EXPECT_FALSE(container.EnumNext(key, 8));
    }
    Open(file, KeyA);
    EXPECT_EQ(ReadU32(container), 1u);
    container.CloseFolder();
    ASSERT_TRUE(container.EnumFirst(key, 4)) << "a 4-byte key reads the first four bytes";
    EXPECT_EQ(PublicationKey(key, key + 4), ClassKey(3, 5));
}

TEST_P(VRSCompiledFileTest, InnerFoldersLeaveTheOuterDataWhereItWas) {
    PublicationWriter pub;
    FolderWriter& root = pub.Slot(0);
    root.Data().U32(1).U32(2);
    FolderWriter& child = root.Folder(KeyA);
    child.Data().U32(10);
    child.Folder(KeyB).Data().U32(20);
    TestPublication file(pub);
    VRSCompiledFile& container = file.File();
    Open(file, SlotKey(0));
    EXPECT_EQ(ReadU32(container), 1u);
    Open(file, KeyA);
    Open(file, KeyB);
    EXPECT_EQ(container.GetDataLength(), 4u);
    EXPECT_EQ(ReadU32(container), 20u);
    container.CloseFolder();
    EXPECT_EQ(ReadU32(container), 10u);
    container.CloseFolder();
    EXPECT_EQ(ReadU32(container), 2u);
    container.CloseFolder();
    uint8_t buffer[4];
    EXPECT_THROW(container.Read(buffer, 4), VRSFileIncompleteReadException);
}

TEST_P(VRSCompiledFileTest, CloseEndsTheContainerForGood) {
    PublicationWriter pub;
    pub.Slot(0).Folder(KeyA).Data().U32(5);
    TestPublication file(pub);
    VRSCompiledFile& container = file.File();
    Open(file, SlotKey(0));
    Open(file, KeyA);
    container.Close();
    EXPECT_FALSE(container.IsOpen());
    uint8_t buffer[4];
    EXPECT_THROW(container.Read(buffer, 4), VRSFileIncompleteReadException);
    EXPECT_THROW(Open(file, SlotKey(0)), VRSFileFolderNotFoundException);
    EXPECT_FALSE(container.Open(false, false));
    KTWin32File writer(file.Path().c_str());
    EXPECT_TRUE(writer.Open(KTFile::OpenWrite | KTFile::OpenDenyRead)) << "the file was closed";
    writer.Close();
}

TEST_P(VRSCompiledFileTest, TopLevelKeysLongerThanTheSlotIndexMustMatchWhole) {
    PublicationWriter pub;
    pub.Slot(2, ObjectKey(2, 0, 77)).Data().U32(3);
    TestPublication file(pub);
    EXPECT_THROW(Open(file, ObjectKey(2, 0, 78)), VRSFileFolderNotFoundException);
    Open(file, ObjectKey(2, 0, 77));
    EXPECT_EQ(ReadU32(file.File()), 3u);
}

// The file ends 8 bytes into the root's data block: the root keeps its stored
// lengths, and only reads stop at the end of the file. What is left to read
// counts only the bytes the file holds, so a string that claims more than
// that raises before anything is allocated for it.
TEST_P(VRSCompiledFileTest, FolderCutByTheEndOfTheFileKeepsItsStoredLengths) {
    PublicationWriter pub;
    FolderWriter& root = pub.Slot(0);
    root.Data().U32(1).U32(2).String(std::string(2000, 'x'));
    root.Folder(KeyA).Data().U32(3);
    std::vector<uint8_t> bytes = pub.Build();
    const size_t dataStart = 8 + 4 + 4 + 4 + 4; // header, one slot, L, key, entry word
    bytes.resize(dataStart + 8 + 4 + 100);
    TestPublication file(bytes);
    VRSCompiledFile& container = file.File();

    Open(file, SlotKey(0));
    EXPECT_EQ(container.GetDataLength(), 8u + 4u + 2000u);
    EXPECT_EQ(container.GetDataRemaining(), 8u + 4u + 100u);
    EXPECT_EQ(ReadU32(container), 1u);
    EXPECT_TRUE(container.Seek(0, KTFile::SeekEnd)) << "seeks go by the stored length";
    uint8_t buffer[8];
    EXPECT_EQ(container.Read(buffer, 8), 0u);
    EXPECT_TRUE(container.Seek(4, KTFile::SeekStart));
    EXPECT_EQ(ReadU32(container), 2u);
    {
        AllocationWatch watch;
        EXPECT_THROW(ReadString(container), VRSFileIncompleteReadException);
        EXPECT_LT(watch.Largest(), 2000u);
    }
    EXPECT_TRUE(container.Seek(8 + 4 + 96, KTFile::SeekStart));
    EXPECT_EQ(container.Read(buffer, 8), 4u) << "the read stops at the end of the file";
    EXPECT_EQ(container.GetDataRemaining(), 0u);
    EXPECT_THROW(container.ReadExact(buffer, 1), VRSFileIncompleteReadException);
    uint8_t key[8];
    EXPECT_FALSE(container.EnumFirst(key, 8)) << "the entries after the data are not in the file";
    EXPECT_THROW(Open(file, KeyA), VRSFileFolderNotFoundException);
}

INSTANTIATE_TEST_SUITE_P(Folders, VRSCompiledFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InMemory" : "FromFile"; });

// Headers too short for their fields or their table open, with nothing to find.
TEST(VRSCompiledFileHeader, ShortHeadersOpenWithoutSlots) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint32_t version;
    } cases[] = {
        {{}, 0},
        {{5, 0, 0}, 0},
        {{5, 0, 0, 0, 1, 0}, 5},
        {{6, 0, 0, 0, 0, 0, 0, 0}, 6},
        {{7, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes");
        TestPublication file(c.bytes);
        EXPECT_EQ(file->GetVersion(), c.version);
        EXPECT_THROW(file.Open(SlotKey(0)), VRSFileFolderNotFoundException);
    }
}

TEST(VRSCompiledFileHeader, MissingFileDoesNotOpen) {
    TempFile temp({});
    VRSCompiledFile container(std::make_unique<KTWin32File>((temp.Path() + ".missing").c_str()));
    EXPECT_FALSE(container.Open(false, false));
    EXPECT_FALSE(container.IsOpen());
}

// A folder whose entries fill it exactly, between two siblings: searching it
// for a key it lacks and enumerating it read only its own bytes.
TEST(VRSCompiledFileBounds, SearchAndEnumerationStayInsideTheFolder) {
    const PublicationKey inner = ObjectKey(0x1234, 0x5678, 0x0ABCDEF0);
    PublicationWriter pub;
    FolderWriter& root = pub.Slot(0);
    root.Folder(KeyA).Data().U32(1);
    FolderWriter& folder = root.Folder(inner);
    folder.Data().U32(2);
    folder.Keyless().Data().U32(3);
    folder.Folder(KeyB).Data().U32(4);
    root.Folder(KeyB).Data().U32(5);
    const std::vector<uint8_t> bytes = pub.Build();
    const auto at = std::search(bytes.begin(), bytes.end(), inner.begin(), inner.end()) - bytes.begin();
    const int64_t bodyStart = at + 8;
    const int64_t bodyEnd = bodyStart + folder.Size();

    TempFile temp(bytes);
    auto recording = std::make_unique<RecordingFile>(temp.Path().c_str());
    RecordingFile& file = *recording;
    VRSCompiledFile container(std::move(recording));
    ASSERT_TRUE(container.Open(false, false));
    container.OpenFolder(SlotKey(0).data(), 4, false, false, false);
    container.OpenFolder(inner.data(), 8, false, false, false);
    file.reads.clear();
    uint8_t key[8];
    ASSERT_TRUE(container.EnumFirst(key, 8));
    EXPECT_FALSE(container.EnumNext(key, 8));
    EXPECT_THROW(container.OpenFolder(KeyMissing.data(), 8, false, false, true), VRSFileFolderNotFoundException);
    ASSERT_FALSE(file.reads.empty());
    for (const RecordingFile::Access& read : file.reads) {
        EXPECT_GE(read.offset, bodyStart);
        EXPECT_LE(read.offset + read.count, bodyEnd);
    }
}

// The first read of a folder in memory starts its first window; these tests
// read the first byte of the data to put the window's end Window bytes after
// the data's start.
constexpr uint32_t Window = KTMemoryFileStream::WindowSize;

// Data that runs 100 bytes past a first window, in a pattern that shows a
// byte read from the wrong place.
std::vector<uint8_t> PatternPastTheWindow() {
    std::vector<uint8_t> pattern(Window + 100);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = uint8_t(i * 7 + (i >> 8));
    return pattern;
}

void StartWindowAtTheData(VRSCompiledFile& file) {
    uint8_t first = 0;
    file.ReadExact(&first, 1);
}

// What the tests below take for granted: after the open, the first platform
// read of a folder in memory is its first window, and it starts at the data.
TEST(VRSCompiledFileWindow, FirstWindowStartsAtTheData) {
    const std::vector<uint8_t> pattern = PatternPastTheWindow();
    PublicationWriter pub;
    pub.Slot(0).Data().Bytes(pattern.data(), pattern.size());
    const std::vector<uint8_t> bytes = pub.Build();
    const auto data = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) - bytes.begin();
    TempFile temp(bytes);
    auto recording = std::make_unique<RecordingFile>(temp.Path().c_str());
    RecordingFile& file = *recording;
    VRSCompiledFile container(std::move(recording));
    ASSERT_TRUE(container.Open(false, false));
    container.OpenFolder(SlotKey(0).data(), 4, false, true, true);
    file.reads.clear();
    StartWindowAtTheData(container);
    ASSERT_FALSE(file.reads.empty());
    EXPECT_EQ(file.reads.front().offset, data);
    EXPECT_EQ(file.reads.front().count, Window);
}

// Fields that end at, lie across or start at the end of the first window of
// a folder in memory read as they do straight from the file.
TEST(VRSCompiledFileWindow, FieldsAcrossTheWindowEndReadAsFromTheFile) {
    const std::vector<uint8_t> pattern = PatternPastTheWindow();
    PublicationWriter pub;
    pub.Slot(0).Data().Bytes(pattern.data(), pattern.size());
    TestPublication file(pub);
    struct Field {
        uint32_t held; // bytes of the field that the window holds
        uint32_t count;
    } fields[] = {{3, 3}, {4, 4}, {6, 6}, {8, 8}, {0, 4}, {1, 2}, {1, 4}, {3, 4}, {2, 8}, {5, 8}, {7, 9}, {40, 100}};
    for (bool inMemory : {false, true}) {
        for (const Field& field : fields) {
            SCOPED_TRACE(testing::Message() << field.held << " of " << field.count << " bytes in the window"
                                            << (inMemory ? ", in memory" : ", from the file"));
            file.Open(SlotKey(0), inMemory);
            StartWindowAtTheData(file.File());
            const uint32_t at = Window - field.held;
            ASSERT_TRUE(file->Seek(int32_t(at), KTFile::SeekStart));
            std::vector<uint8_t> got(field.count);
            file->ReadExact(got.data(), field.count);
            EXPECT_EQ(got, std::vector<uint8_t>(pattern.begin() + at, pattern.begin() + at + field.count));
            file->CloseFolder();
        }
    }
}

// A child whose entry word or key lies across the end of the first window of
// its parent in memory is listed and found as it is straight from the file.
TEST(VRSCompiledFileWindow, EntriesAcrossTheWindowEndAreFoundAsFromTheFile) {
    const std::vector<uint8_t> filler(Window + 16, 0x11);
    // Where the child's entry word starts, against the window's end: its
    // word or its key is cut, or lies wholly on either side.
    for (int32_t shift : {-12, -8, -6, -4, -2, 0}) {
        PublicationWriter pub;
        FolderWriter& root = pub.Slot(0);
        root.Data().Bytes(filler.data(), uint32_t(int32_t(Window) + shift));
        root.Folder(KeyA).Data().U32(0x600D);
        TestPublication file(pub);
        for (bool inMemory : {false, true}) {
            SCOPED_TRACE(testing::Message() << "entry at " << shift << " from the window's end"
                                            << (inMemory ? ", in memory" : ", from the file"));
            file.Open(SlotKey(0), inMemory);
            StartWindowAtTheData(file.File());
            uint8_t key[8];
            ASSERT_TRUE(file->EnumFirst(key, 8));
            EXPECT_EQ(PublicationKey(key, key + 8), KeyA);
            file.Open(KeyA, inMemory);
            EXPECT_EQ(ReadU32(file.File()), 0x600Du);
            file->CloseFolder();
            file->CloseFolder();
        }
    }
}

} // namespace
