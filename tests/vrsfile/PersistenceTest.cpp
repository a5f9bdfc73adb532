#include <gtest/gtest.h>

#include <cstring>

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSObjectCode.h"
#include "foundation/VRSRecordFields.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"
#include "vrsfile/VRSCompiledFile.h"
#include "vrsfile/VRSFileDataObject.h"

namespace {

constexpr uint32_t RootMarker = 0x600DF00D;

// The publication with slot 0 open as the current folder.
struct OpenedPublication : TestPublication {
    explicit OpenedPublication(const PublicationWriter& writer) : TestPublication(writer) { Open(SlotKey(0)); }

    // For roots whose data starts with RootMarker: true when the root is the
    // current folder again and its data is unread.
    bool RootIsCurrent() {
        uint32_t marker = 0;
        ReadField(File(), marker);
        return marker == RootMarker;
    }
};

// A record with two fields that every file holds and three optional ones.
class SampleRecord : public VRSFileDataObject {
public:
    static constexpr uint16_t Category = 3;
    static constexpr uint16_t ClassIndex = 40;

    SampleRecord() : VRSFileDataObject(MakeClassCode(Category, ClassIndex), -1) {}

    void Read(VRSCompiledFile& file) override {
        VRSFolderScope scope(file);
        scope.Open(GetCode(), VRSRecordKeyLength, false, true);
        ReadField(file, count);
        ReadInt16(file, kind);
        ReadOptionalField(file, flags, 0x5A);
        ReadOptionalField(file, target, VRSObjectCode(0, 0, 0));
        ReadOptionalField(file, delay, 100);
    }

    // Constructor values, unlike the missing-field defaults.
    int32_t count = -7;
    int16_t kind = -7;
    uint8_t flags = 1;
    VRSObjectCode target{9, 9, 9};
    uint32_t delay = 1;
};

// Writes the first `fields` fields of a SampleRecord, then cuts `cut` bytes.
PublicationWriter SampleRecordFile(int fields, size_t cut) {
    PublicationWriter writer;
    FolderWriter& root = writer.Slot(0);
    root.Data().U32(RootMarker);
    RecordWriter& data = root.Record(SampleRecord::Category, SampleRecord::ClassIndex).Data();
    if (fields > 0) data.I32(12);
    if (fields > 1) data.I16(-3);
    if (fields > 2) data.U8(0x81);
    if (fields > 3) data.Code(1, 2, 77);
    if (fields > 4) data.U32(4000);
    data.DropLast(cut);
    return writer;
}

} // namespace

TEST(ObjectCode, NoneAndEquality) {
    const struct {
        VRSObjectCode a, b;
        bool equal;
    } cases[] = {
        {VRSObjectCode(), VRSObjectCode::None(), true},
        {VRSObjectCode(0xFFFF, 0xFFFF, -1), VRSObjectCode(), true},
        {VRSObjectCode(3, 0xFFFF, -1), VRSObjectCode(), false},  // instance -1 alone is not none
        {VRSObjectCode(0, 0, 0), VRSObjectCode(), false},
        {VRSObjectCode(1, 2, 3), VRSObjectCode(1, 2, 3), true},
        {VRSObjectCode(1, 2, 3), VRSObjectCode(2, 1, 3), false},
        {VRSObjectCode(1, 2, 3), VRSObjectCode(1, 2, 4), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.category << "," << c.a.classIndex << "," << c.a.instance;
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    EXPECT_TRUE(VRSObjectCode().IsNone());
    EXPECT_FALSE(VRSObjectCode(3, 0xFFFF, -1).IsNone());
}

TEST(ObjectCode, ClassCodeAndStoredForm) {
    EXPECT_EQ(MakeClassCode(3, 14), 0x000E0003u);
    const VRSObjectCode code = VRSObjectCode::FromClassCode(0x00060001, 42);
    EXPECT_EQ(code, VRSObjectCode(1, 6, 42));
    EXPECT_EQ(code.GetClassCode(), 0x00060001u);

    uint8_t bytes[VRSObjectCode::StoredSize];
    VRSObjectCode(0x0102, 0x0304, -2).ToBytes(bytes);
    const uint8_t expected[] = {0x02, 0x01, 0x04, 0x03, 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, memcmp(bytes, expected, sizeof expected));
    EXPECT_EQ(VRSObjectCode::FromBytes(bytes), VRSObjectCode(0x0102, 0x0304, -2));
}

TEST(RecordFields, OptionalTrailingFieldsTakeTheirMissingDefaults) {
    const struct {
        int fields;
        size_t cut;
        uint8_t flags;
        VRSObjectCode target;
        uint32_t delay;
    } cases[] = {
        {5, 0, 0x81, VRSObjectCode(1, 2, 77), 4000},
        {2, 0, 0x5A, VRSObjectCode(0, 0, 0), 100}, // ends after its second field
        {3, 0, 0x81, VRSObjectCode(0, 0, 0), 100},
        {4, 3, 0x81, VRSObjectCode(0, 0, 0), 100}, // ends inside the code
        {5, 1, 0x81, VRSObjectCode(1, 2, 77), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fields << " fields, " << c.cut << " bytes cut");
        OpenedPublication publication(SampleRecordFile(c.fields, c.cut));
        SampleRecord record;
        ASSERT_NO_THROW(record.Read(publication.File()));
        EXPECT_EQ(record.count, 12);
        EXPECT_EQ(record.kind, -3);
        EXPECT_EQ(record.flags, c.flags);
        EXPECT_EQ(record.target, c.target);
        EXPECT_EQ(record.delay, c.delay);
        EXPECT_TRUE(publication.RootIsCurrent());
    }
}

TEST(RecordFields, MissingRequiredFieldRaisesAndTheScopeClosesTheFolder) {
    for (size_t cut : {0, 1}) {
        OpenedPublication publication(SampleRecordFile(cut == 0 ? 1 : 2, cut));
        SampleRecord record;
        EXPECT_THROW(record.Read(publication.File()), VRSFileIncompleteReadException);
        EXPECT_TRUE(publication.RootIsCurrent());
    }
}

TEST(RecordFields, VersionedFieldIsReadOnlyFromNewerFiles) {
    constexpr uint32_t Threshold = 0x04000000;
    const struct {
        uint32_t version;
        bool stored;
        uint32_t expected;
    } cases[] = {
        {Threshold, true, 0}, // the bytes an older file holds there are not the field
        {Threshold - 1, true, 0},
        {Threshold + 1, true, 0xABCD},
        {Threshold + 1, false, 0}, // newer file, record ends before it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version << (c.stored ? " stored" : " absent"));
        PublicationWriter writer(c.version);
        RecordWriter& data = writer.Slot(0).Data();
        if (c.stored)
            data.U32(0xABCD);
        OpenedPublication publication(writer);
        uint32_t extra = 5;
        ReadVersionedField(publication.File(), extra, Threshold, 0);
        EXPECT_EQ(extra, c.expected);
        EXPECT_EQ(publication.File().GetDataRemaining(), c.stored && c.expected == 0 ? 4u : 0u);
    }
}

TEST(RecordFields, IntPairGivesZeroForEachMissingValue) {
    const struct {
        int stored;
        int32_t first, second;
    } cases[] = {{2, 30, -40}, {1, 30, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        PublicationWriter writer;
        RecordWriter& data = writer.Slot(0).Data();
        if (c.stored > 0) data.I32(30);
        if (c.stored > 1) data.I32(-40);
        OpenedPublication publication(writer);
        int32_t first = 9, second = 9;
        ReadIntPair(publication.File(), first, second);
        EXPECT_EQ(first, c.first) << c.stored;
        EXPECT_EQ(second, c.second) << c.stored;
    }
}

TEST(FolderScope, FailedOpenClosesNothing) {
    PublicationWriter writer;
    FolderWriter& root = writer.Slot(0);
    root.Data().U32(RootMarker);
    root.Record(3, 1).Data().U32(1);
    OpenedPublication publication(writer);
    {
        VRSFolderScope scope(publication.File());
        EXPECT_THROW(scope.Open(VRSObjectCode(3, 2, -1), VRSRecordKeyLength, false, true),
                     VRSFileFolderNotFoundException);
        EXPECT_FALSE(scope.IsOpen());
    }
    EXPECT_TRUE(publication.RootIsCurrent());
}

TEST(FolderScope, OpensByKeyLengthAndClosesAtScopeEnd) {
    PublicationWriter writer;
    FolderWriter& root = writer.Slot(0);
    root.Data().U32(RootMarker);
    root.Object(1, 2, 5).Data().U32(0x0102);
    root.Record(3, 1).Data().U32(0x0301);
    root.Keyless().Data().U32(0xEEEE);
    OpenedPublication publication(writer);
    const struct {
        VRSObjectCode code;
        int keyLength;
        uint32_t value;
    } opens[] = {
        {VRSObjectCode(1, 2, 5), VRSObjectKeyLength, 0x0102},
        {VRSObjectCode(3, 1, 99), VRSRecordKeyLength, 0x0301}, // the instance is not part of the key
        {VRSObjectCode(), VRSNextEntryKeyLength, 0xEEEE},
    };
    for (const auto& open : opens) {
        VRSFolderScope scope(publication.File());
        scope.Open(open.code, open.keyLength, open.keyLength == VRSObjectKeyLength, true);
        uint32_t value = 0;
        ReadField(publication.File(), value);
        EXPECT_EQ(value, open.value) << open.keyLength;
    }
    EXPECT_TRUE(publication.RootIsCurrent());
}

TEST(FolderKeys, ListsObjectAndRecordKeysInFileOrder) {
    PublicationWriter writer;
    FolderWriter& root = writer.Slot(0);
    FolderWriter& objects = root.Object(0, 4, 1);
    objects.Object(1, 2, -5);
    objects.Keyless();
    objects.Data().U32(0);
    objects.Object(1, 2, -5);
    objects.Object(0xFFFF, 0xFFFF, -1);
    FolderWriter& records = root.Object(0, 4, 2);
    records.Record(3, 5);
    records.Record(3, 14);
    OpenedPublication publication(writer);
    VRSCompiledFile& file = publication.File();
    VRSObjectCode code;
    {
        VRSFolderScope scope(file);
        scope.Open(VRSObjectCode(0, 4, 1), VRSObjectKeyLength, true, false);
        ASSERT_TRUE(ReadFirstKey(file, code, VRSObjectKeyLength));
        EXPECT_EQ(code, VRSObjectCode(1, 2, -5));
        ASSERT_TRUE(ReadNextKey(file, code, VRSObjectKeyLength));
        EXPECT_EQ(code, VRSObjectCode(1, 2, -5));
        ASSERT_TRUE(ReadNextKey(file, code, VRSObjectKeyLength));
        EXPECT_TRUE(code.IsNone());
        EXPECT_FALSE(ReadNextKey(file, code, VRSObjectKeyLength));
    }
    {
        VRSFolderScope scope(file);
        scope.Open(VRSObjectCode(0, 4, 2), VRSObjectKeyLength, false, false);
        code = VRSObjectCode(7, 7, 7);
        ASSERT_TRUE(ReadFirstKey(file, code, VRSRecordKeyLength));
        EXPECT_EQ(code, VRSObjectCode(3, 5, -1)); // a record key leaves the instance -1
        ASSERT_TRUE(ReadNextKey(file, code, VRSRecordKeyLength));
        EXPECT_EQ(code, VRSObjectCode(3, 14, -1));
        EXPECT_FALSE(ReadNextKey(file, code, VRSRecordKeyLength));
    }
}
