#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "foundation/KTLittleEndian.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TempFile.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/ByteEdits.h"
#include "tests/vrsfile/ContainerWalker.h"
#include "tests/vrsfile/RecordingFile.h"
#include "vrsfile/KTWin32File.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

constexpr uint32_t DataBlock = 0x80000000;
constexpr uint32_t Keyless = 0x40000000;

const PublicationKey Root = SlotKey(0);
const PublicationKey Page = ObjectKey(0, 4, 1);
const PublicationKey Other = ObjectKey(0, 4, 2);

// A publication with pages, objects, records and sub-records, the shape the
// player reads.
PublicationWriter RichPublication() {
    PublicationWriter pub(0x00040000);
    FolderWriter& root = pub.Slot(0);
    root.Data().U32(1).String("publication").Rect(0, 0, 640, 480);
    for (int32_t number = 1; number <= 3; ++number) {
        FolderWriter& page = root.Object(0, 4, number);
        page.Data().String("page").I32(number).U8(1);
        page.Record(2, 1).Data().I32(number).I16(-1);
        page.Keyless().Data().String("pictures\\a.bmp").I16(1).U8(2);
        FolderWriter& object = page.Object(3, 5, number);
        object.Data().Code(3, 5, number).Rect(10, 10, 50, 50);
        object.Record(4, 2).Data().U32(7);
    }
    std::vector<uint8_t> block(64, 0x5A);
    pub.Slot(2).Data().Bytes(block.data(), block.size());
    return pub;
}

enum class Outcome { Reads, NotFound, Corrupt, Incomplete };

const char* Name(Outcome outcome) {
    switch (outcome) {
    case Outcome::Reads: return "reads";
    case Outcome::NotFound: return "folder not found";
    case Outcome::Corrupt: return "corrupt file";
    case Outcome::Incomplete: return "incomplete read";
    }
    return "?";
}

// Opens each key of the path in turn, the last one with its data block, then
// reads that data to its stored end, piece by piece (a damaged length may
// claim more than memory holds): the first container exception is the
// outcome.
Outcome Probe(VRSCompiledFile& file, const std::vector<PublicationKey>& path, bool inMemory) {
    try {
        for (size_t i = 0; i < path.size(); ++i)
            file.OpenFolder(path[i].data(), uint32_t(path[i].size()), false, inMemory, i + 1 == path.size());
        uint8_t piece[256];
        uint32_t left = file.GetDataLength();
        do {
            const uint32_t count = std::min<uint32_t>(left, sizeof piece);
            file.ReadExact(piece, count);
            left -= count;
        } while (left > 0);
        return Outcome::Reads;
    } catch (const VRSFileFolderNotFoundException&) {
        return Outcome::NotFound;
    } catch (const VRSFileCorruptFileException&) {
        return Outcome::Corrupt;
    } catch (const VRSFileIncompleteReadException&) {
        return Outcome::Incomplete;
    }
}

// Reads the file through the walker in each mode; true when every walk ended
// in a result or a container exception without allocating more than the
// file's size.
::testing::AssertionResult WalksSafely(const std::string& path, size_t fileSize) {
    struct Mode {
        uint32_t keyLength;
        bool inMemory;
    };
    for (Mode mode : {Mode{8, false}, Mode{8, true}, Mode{4, false}, Mode{0, true}}) {
        AllocationWatch watch;
        try {
            VRSCompiledFile file(std::make_unique<KTWin32File>(path.c_str()));
            if (!file.Open(false, false))
                return ::testing::AssertionFailure() << "the file did not open";
            WalkContainer(file, mode.keyLength, mode.inMemory);
        } catch (const VRSFileException&) {
        }
        if (watch.Largest() > std::max<size_t>(fileSize, 256))
            return ::testing::AssertionFailure() << "allocated " << watch.Largest() << " bytes for a file of "
                                                 << fileSize << " (key length " << mode.keyLength << ")";
    }
    return ::testing::AssertionSuccess();
}

uint32_t LoadU32(const std::vector<uint8_t>& bytes, size_t offset) {
    return LoadLittleEndian32(&bytes.at(offset + 3) - 3);
}

std::vector<uint8_t> WithU32(std::vector<uint8_t> bytes, size_t offset, uint32_t value) {
    PatchU32(bytes, offset, value);
    return bytes;
}

std::vector<uint8_t> RootWithEntries(const std::function<void(FolderWriter&)>& entries) {
    PublicationWriter pub;
    entries(pub.Slot(0));
    return pub.Build();
}

// Offset of a top-level entry of a file whose table has `slots` entries.
constexpr size_t EntryStart(size_t slots) { return 8 + 4 * slots; }

std::vector<uint8_t> OneRootFolder() {
    PublicationWriter pub;
    pub.Slot(0).Data().U32(1).U32(2);
    return pub.Build();
}

std::vector<uint8_t> TopLevelEntry(uint32_t length, const PublicationKey& key, size_t bodyBytes) {
    std::vector<uint8_t> entry(4 + key.size() + bodyBytes, 0);
    PatchU32(entry, 0, length);
    std::copy(key.begin(), key.end(), entry.begin() + 4);
    return entry;
}

std::vector<uint8_t> WithTopLevelEntry(const std::vector<uint8_t>& entry) {
    PublicationWriter pub;
    pub.SlotBytes(0, entry);
    return pub.Build();
}

// An entry word and its payload, as bytes inside a payload.
std::vector<uint8_t> Entry(uint32_t word, std::vector<uint8_t> payload) {
    std::vector<uint8_t> bytes(4);
    PatchU32(bytes, 0, word);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A key of `length` bytes that starts with the slot index 0 and ends in `last`.
PublicationKey LongKey(size_t length, uint8_t last) {
    PublicationKey key = SlotKey(0);
    key.resize(length, 0x33);
    key.back() = last;
    return key;
}

std::vector<uint8_t> WithLongKeys(const PublicationKey& key) {
    PublicationWriter pub;
    pub.Slot(0, key).Folder(key).Data().U32(1);
    return pub.Build();
}

struct DamageCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<PublicationKey> path;
    Outcome expected;
};

std::vector<DamageCase> DamageCases() {
    const std::vector<uint8_t> valid = OneRootFolder();
    const std::vector<uint8_t> pageKey = Page;
    const std::vector<uint8_t> eight = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<uint8_t> eightData = Entry(DataBlock | 8, eight);
    const PublicationKey longKey = LongKey(20, 1);
    const PublicationKey lateDifference = LongKey(20, 2);
    return {
        {"valid file", valid, {Root}, Outcome::Reads},
        {"slot count past the end", WithU32(valid, 4, 1000), {Root}, Outcome::NotFound},
        {"slot count near 2^32", WithU32(valid, 4, 0xFFFFFFFF), {Root}, Outcome::NotFound},
        {"slot count whose table size wraps to 0", WithU32(valid, 4, 0x40000000), {Root}, Outcome::NotFound},
        {"slot count whose table size wraps to 4", WithU32(valid, 4, 0x40000001), {Root}, Outcome::NotFound},
        {"slot offset past the end", WithU32(valid, 8, uint32_t(valid.size())), {Root}, Outcome::NotFound},
        {"slot offset near 2^32", WithU32(valid, 8, 0xFFFFFFF0), {Root}, Outcome::NotFound},
        {"empty slot", WithU32(valid, 8, 0xFFFFFFFF), {Root}, Outcome::NotFound},
        {"slot offset leaves no room for L", WithU32(valid, 8, uint32_t(valid.size() - EntryStart(1) - 2)),
         {Root}, Outcome::NotFound},
        {"top-level key shorter than 4 bytes", valid, {PublicationKey{0, 0}}, Outcome::NotFound},
        {"top-level key length 0", valid, {PublicationKey{}}, Outcome::NotFound},
        {"top-level L of 0", WithTopLevelEntry(TopLevelEntry(0, Root, 8)), {Root}, Outcome::NotFound},
        {"top-level L shorter than its key", WithTopLevelEntry(TopLevelEntry(3, Root, 8)), {Root},
         Outcome::NotFound},
        {"top-level L past the end", WithTopLevelEntry(Concat({TopLevelEntry(4 + 12 + 100, Root, 0), eightData})),
         {Root}, Outcome::Reads},
        {"top-level L near 2^32", WithTopLevelEntry(Concat({TopLevelEntry(0xFFFFFFFC, Root, 0), eightData})), {Root},
         Outcome::Reads},
        {"data block past the end of the file",
         WithTopLevelEntry(Concat({TopLevelEntry(4 + 12 + 100, Root, 0), Entry(DataBlock | 108, eight)})), {Root},
         Outcome::Incomplete},
        {"data block of 2^30 bytes past the end of the file",
         WithTopLevelEntry(Concat({TopLevelEntry(0xFFFFFFFC, Root, 0), Entry(DataBlock | 0x3FFFFFFF, eight)})),
         {Root}, Outcome::Incomplete},
        {"child past the end of the file",
         WithTopLevelEntry(Concat({TopLevelEntry(4 + 200, Root, 0), Entry(100, Concat({pageKey, eightData}))})),
         {Root, Page}, Outcome::Reads},
        {"child whose data runs past the end of the file",
         WithTopLevelEntry(
             Concat({TopLevelEntry(4 + 200, Root, 0), Entry(100, Concat({pageKey, Entry(DataBlock | 80, eight)}))})),
         {Root, Page}, Outcome::Incomplete},
        {"top-level key that differs", WithTopLevelEntry(TopLevelEntry(4, SlotKey(1), 0)), {Root},
         Outcome::NotFound},
        {"keys of 20 bytes", WithLongKeys(longKey), {longKey, longKey}, Outcome::Reads},
        {"top-level key of 20 bytes that differs in its last byte", WithLongKeys(longKey), {lateDifference},
         Outcome::NotFound},
        {"child key of 20 bytes that differs in its last byte", WithLongKeys(longKey), {longKey, lateDifference},
         Outcome::NotFound},
        {"entry shorter than its key",
         RootWithEntries([&](FolderWriter& root) {
             root.RawEntry(4, {0, 0, 4, 0});
             root.Folder(Page).Data().U32(1);
         }),
         {Root, Page}, Outcome::NotFound},
        {"entry shorter than its key before the data",
         RootWithEntries([&](FolderWriter& root) {
             root.RawEntry(4, {0, 4, 0, 0});
             root.Data().U32(1);
         }),
         {Root}, Outcome::Reads},
        {"entry longer than its folder",
         RootWithEntries([&](FolderWriter& root) {
             root.RawEntry(100, pageKey);
             root.Folder(Page).Data().U32(1);
         }),
         {Root, Page}, Outcome::NotFound},
        {"entry longer than its folder before the data",
         RootWithEntries([&](FolderWriter& root) {
             root.RawEntry(Keyless | 100, {1, 2, 3, 4});
             root.Data().U32(1);
         }),
         {Root}, Outcome::Corrupt},
        {"entry length near 2^30",
         RootWithEntries([&](FolderWriter& root) {
             root.RawEntry(0x3FFFFFFF, pageKey);
             root.Data().U32(1);
         }),
         {Root, Page}, Outcome::NotFound},
        {"data block longer than its folder",
         RootWithEntries([&](FolderWriter& root) { root.RawEntry(DataBlock | 9, {1, 2, 3, 4, 5, 6, 7, 8}); }),
         {Root}, Outcome::Corrupt},
        {"entry word cut by the folder's end",
         RootWithEntries([&](FolderWriter& root) { root.RawEntry(8 + 2, Concat({pageKey, {7, 7}})); }),
         {Root, Page}, Outcome::Incomplete},
        {"nested entry longer than its parent entry",
         RootWithEntries([&](FolderWriter& root) {
             root.RawEntry(8 + 8, Concat({pageKey, Entry(DataBlock | 40, {1, 2, 3, 4})}));
             root.Folder(Other).Data().Bytes(std::vector<uint8_t>(40, 9).data(), 40);
         }),
         {Root, Page}, Outcome::Corrupt},
        {"nested search past its parent entry",
         RootWithEntries([&](FolderWriter& root) {
             root.RawEntry(8 + 4, Concat({pageKey, Entry(40, {})}));
             root.Folder(Other).Data().Bytes(std::vector<uint8_t>(40, 9).data(), 40);
         }),
         {Root, Page, Other}, Outcome::NotFound},
    };
}

TEST(VRSCompiledFileDamage, EachDamagedContainerGivesItsException) {
    for (const DamageCase& c : DamageCases()) {
        TempFile temp(c.bytes);
        for (bool inMemory : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (inMemory ? ", in memory" : ", from the file"));
            VRSCompiledFile file(std::make_unique<KTWin32File>(temp.Path().c_str()));
            ASSERT_TRUE(file.Open(false, false));
            EXPECT_STREQ(Name(Probe(file, c.path, inMemory)), Name(c.expected));
        }
        EXPECT_TRUE(WalksSafely(temp.Path(), c.bytes.size())) << c.name;
    }
}

// A top-level folder that fails to open leaves no folder open: the next open
// is a top-level one, and finds a good slot of the same file.
TEST(VRSCompiledFileDamage, TopLevelFolderThatFailsToOpenLeavesNoFolderOpen) {
    const struct {
        const char* name;
        std::function<void(PublicationWriter&)> slot0;
        Outcome expected;
    } cases[] = {
        {"empty slot", [](PublicationWriter& pub) { pub.RawSlot(0, 0xFFFFFFFF); }, Outcome::NotFound},
        {"top-level L shorter than its key",
         [](PublicationWriter& pub) { pub.SlotBytes(0, TopLevelEntry(3, Root, 8)); }, Outcome::NotFound},
        {"top-level key that differs",
         [](PublicationWriter& pub) { pub.SlotBytes(0, TopLevelEntry(4, SlotKey(2), 0)); }, Outcome::NotFound},
        {"entry longer than its folder before the data",
         [](PublicationWriter& pub) { pub.Slot(0).RawEntry(Keyless | 100, {1, 2, 3, 4}); }, Outcome::Corrupt},
        {"data block longer than its folder",
         [](PublicationWriter& pub) { pub.Slot(0).RawEntry(DataBlock | 9, {1, 2, 3, 4, 5, 6, 7, 8}); },
         Outcome::Corrupt},
    };
    const PublicationKey good = SlotKey(1);
    for (const auto& c : cases) {
        PublicationWriter pub;
        c.slot0(pub);
        pub.Slot(1).Data().U32(0x600D);
        TempFile temp(pub.Build());
        for (bool inMemory : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (inMemory ? ", in memory" : ", from the file"));
            VRSCompiledFile file(std::make_unique<KTWin32File>(temp.Path().c_str()));
            ASSERT_TRUE(file.Open(false, false));
            EXPECT_STREQ(Name(Probe(file, {Root}, inMemory)), Name(c.expected));
            ASSERT_NO_THROW(file.OpenFolder(good.data(), 4, false, inMemory, true));
            uint8_t word[4];
            file.ReadExact(word, 4);
            EXPECT_EQ(LoadLittleEndian32(word), 0x600Du);
        }
    }
}

// A top-level folder comes with the first word of its body in the same read
// as its length and key; a file or a body that ends inside that word, or a
// platform read that fails on it, leaves the folder without data, and the
// bytes after a short body are never taken for its word (here they would make
// a data block that overruns the body). Every top-level folder is opened in
// the same folder object, so the word of a folder opened before it must not
// stand in for it either: that word is a data block the cut body would hold.
TEST(VRSCompiledFileDamage, FirstWordCutByTheFileOrTheBodyLeavesNoData) {
    const PublicationKey cut = SlotKey(1);
    // Slot 0 a whole folder with a data block of 8 bytes; slot 1, last in the
    // file, the entry given, or one of the same shape.
    auto afterWholeFolder = [](const std::vector<uint8_t>* entry) {
        PublicationWriter pub;
        pub.Slot(0).Data().U32(0x600D).U32(2);
        if (entry)
            pub.SlotBytes(1, *entry);
        else
            pub.Slot(1).Data().U32(1).U32(2);
        return pub.Build();
    };
    const std::vector<uint8_t> whole = afterWholeFolder(nullptr);
    const size_t word = whole.size() - 4 - 8; // slot 1's body: its data block's word and 8 bytes
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int64_t failFrom = -1; // reads that reach this offset fail
    };
    std::vector<Case> cases;
    for (size_t held = 0; held < 4; ++held)
        cases.push_back({"file ends inside the word", {whole.begin(), whole.begin() + word + held}});
    const std::vector<uint8_t> twoByteBody = Concat({TopLevelEntry(4 + 2, cut, 0), {8, 0, 0, 0x80}});
    cases.push_back({"body of 2 bytes", afterWholeFolder(&twoByteBody)});
    cases.push_back({"platform read error on the word", whole, int64_t(word)});
    for (const Case& c : cases) {
        TempFile temp(c.bytes);
        for (bool inMemory : {false, true}) {
            for (bool afterAnother : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << c.bytes.size() << " bytes"
                                                << (inMemory ? ", in memory" : ", from the file")
                                                << (afterAnother ? ", after slot 0" : ", first"));
                auto recording = std::make_unique<RecordingFile>(temp.Path().c_str());
                recording->failFrom = c.failFrom;
                VRSCompiledFile file(std::move(recording));
                ASSERT_TRUE(file.Open(false, false));
                if (afterAnother) {
                    ASSERT_NO_THROW(file.OpenFolder(Root.data(), 4, false, inMemory, true));
                    uint8_t first[4];
                    file.ReadExact(first, 4);
                    EXPECT_EQ(LoadLittleEndian32(first), 0x600Du);
                    file.CloseFolder();
                }
                ASSERT_NO_THROW(file.OpenFolder(cut.data(), 4, false, inMemory, true));
                EXPECT_EQ(file.GetDataLength(), 0u);
                uint8_t key[8];
                EXPECT_FALSE(file.EnumFirst(key, 8));
            }
        }
    }
}

// An entry too short for its key must not let the search run on into the
// bytes that follow it, nor the enumeration hand them out as a key.
TEST(VRSCompiledFileDamage, EntryShorterThanItsKeyEndsSearchAndEnumeration) {
    const std::vector<uint8_t> bytes = RootWithEntries([](FolderWriter& root) {
        root.RawEntry(4, {1, 2, 3, 4});
        root.Folder(Page).Data().U32(1);
    });
    TempFile temp(bytes);
    VRSCompiledFile file(std::make_unique<KTWin32File>(temp.Path().c_str()));
    ASSERT_TRUE(file.Open(false, false));
    file.OpenFolder(Root.data(), 4, false, false, true);
    uint8_t key[8];
    EXPECT_FALSE(file.EnumFirst(key, 8));
    EXPECT_THROW(file.OpenFolder(Page.data(), 8, false, false, true), VRSFileFolderNotFoundException);
    EXPECT_THROW(file.OpenFolder(Page.data(), 8, false, false, true), VRSFileFolderNotFoundException);
}

// A file cut anywhere opens what it still holds: a cut before the first
// page's body leaves the page unfound, one inside the page's data reads it
// short, and one after it reads the page whole. No cut crashes or
// over-allocates.
TEST(VRSCompiledFileDamage, CutAtEveryStructuralBoundary) {
    std::vector<size_t> boundaries;
    const PublicationWriter pub = RichPublication();
    const std::vector<uint8_t> whole = pub.Build(&boundaries);
    // The root's data block comes first, then the first page: its key and its own data block.
    const size_t rootBody = EntryStart(3) + 4 + 4;
    const size_t pageBody = rootBody + 4 + (LoadU32(whole, rootBody) & ~DataBlock) + 4 + 8;
    const size_t pageDataEnd = pageBody + 4 + (LoadU32(whole, pageBody) & ~DataBlock);
    ASSERT_GT(boundaries.size(), 100u);
    TempFile temp(whole);
    for (size_t cut : boundaries) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut << " of " << whole.size());
        const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + cut);
        temp.Rewrite(bytes);
        {
            VRSCompiledFile file(std::make_unique<KTWin32File>(temp.Path().c_str()));
            ASSERT_TRUE(file.Open(false, false));
            const Outcome expected = cut < pageBody      ? Outcome::NotFound
                                     : cut < pageDataEnd ? Outcome::Incomplete
                                                         : Outcome::Reads;
            EXPECT_STREQ(Name(Probe(file, {Root, Page}, true)), Name(expected));
        }
        EXPECT_TRUE(WalksSafely(temp.Path(), bytes.size()));
    }
}

// Random damage with a fixed seed: every round ends in a result or in a
// container exception, never in a crash, a hang or an oversized allocation.
// Each round writes its file, which is slow on a busy machine, so the rounds
// are walked in shards that run side by side; each shard makes every round's
// bytes, so that the rounds are the same however they are shared.
class VRSCompiledFileRandomDamage : public testing::TestWithParam<int> {
public:
    static constexpr int Rounds = 3000;
    static constexpr int Shards = 6;
};

TEST_P(VRSCompiledFileRandomDamage, RandomMutationsEndInAResultOrAContainerException) {
    const std::vector<uint8_t> valid = RichPublication().Build();
    std::mt19937 random(20240611);
    const std::vector<uint8_t> favourites = {0x00, 0xFF, 0x80, 0x40, 0x7F, 0x01, 0xC0, 0x3F};
    TempFile temp(valid);
    for (int round = 0; round < Rounds; ++round) {
        const std::vector<uint8_t> bytes = Mutated(valid, random, favourites);
        if (round % Shards != GetParam())
            continue;
        temp.Rewrite(bytes);
        ASSERT_TRUE(WalksSafely(temp.Path(), bytes.size())) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, VRSCompiledFileRandomDamage, testing::Range(0, VRSCompiledFileRandomDamage::Shards));

// The walker that the damage tests rely on reaches every page and object.
TEST(VRSCompiledFileDamage, WalkerReachesEveryFolderOfAValidFile) {
    const std::vector<uint8_t> bytes = RichPublication().Build();
    TempFile temp(bytes);
    VRSCompiledFile file(std::make_unique<KTWin32File>(temp.Path().c_str()));
    ASSERT_TRUE(file.Open(false, false));
    const WalkSummary summary = WalkContainer(file, 8, true);
    EXPECT_GE(summary.folders, 2 + 3 + 3) << "the two slots, the pages and their objects";
    EXPECT_GE(summary.dataBytes, 64u + 35u + 3 * (13u + 24u));
}

} // namespace
