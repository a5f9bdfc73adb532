/*
 * Checks how a style is read from a stored record: a mask word, a values word, then the fields
 * whose mask bits are set. ReadStyle puts hand-written bytes into a one-slot publication, opens it
 * and reads a style from it, turning the incomplete-read exception into false. The tests feed it a
 * full record, a sparse one, every shorter cut of the full one, and records whose counts promise
 * more than follows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/VRSFileException.h"
#include "media/KTRichTextStyle.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"

namespace {

using Style = KTRichTextStyle;

// Every gated field, in stored order.
void WriteFullStyle(RecordWriter& r) {
    // All 18 mask bits are set, so every field below has to be present. In the values word, 0x1 is
    // bold and 0x10000 the bullet; 0x100 is clear and 0x200 set, which read back as the false flag
    // of the background and the true flag of the shadow.
    r.U32(0x3FFFF).U32(0x10201); // bold, no shadow, bullet
    r.String("Arial");
    r.I32(18);
    r.U32(0x0000FF);
    r.U32(0x00FF00);
    r.U32(0xFF0000);
    r.I32(2).U32(11).U32(12);
    r.I32(3);
    r.I32(-20);
    // The first-line indent is stored before the left and right ones, although its mask bit,
    // 0x8000, is above theirs.
    r.I32(7);
    r.I32(5);
    r.I32(6);
    // A count of two, then a pair for each stop, with position 200 ahead of 100 so that the read
    // has to sort them.
    r.I32(2).I32(1).I32(200).I32(0).I32(100);
}

// False when the read raised the file's failure for a record cut short;
// largest: the largest allocation of the read itself.
bool ReadStyle(const std::vector<uint8_t>& record, Style& style, size_t* largest = nullptr) {
    PublicationWriter pub;
    pub.Slot(0).Data().Bytes(record.data(), record.size());
    TestPublication file(pub);
    file.Open(SlotKey(0));
    // Starts only once the file is open, so that what opening allocates is not counted.
    AllocationWatch watch;
    bool read = true;
    try {
        style.Read(file.File());
    } catch (const VRSFileIncompleteReadException&) {
        read = false;
    }
    if (largest)
        *largest = watch.Largest();
    return read;
}

std::vector<uint8_t> FullRecord() {
    RecordWriter record(0);
    WriteFullStyle(record);
    return record.GetBytes();
}

TEST(RichTextStyleRead, ReadsEveryFieldTheMaskGatesInStoredOrder) {
    Style style;
    ASSERT_TRUE(ReadStyle(FullRecord(), style));
    EXPECT_EQ(style.GetMask(), 0x3FFFFu);
    EXPECT_TRUE(style.GetBold().value);
    EXPECT_TRUE(style.GetBullet().value);
    EXPECT_STREQ(style.GetFontName().value.CStr(), "Arial");
    EXPECT_EQ(style.GetFontSize().value, 18);
    EXPECT_EQ(style.GetTextColour().value, 0xFFu);
    EXPECT_EQ(style.GetBackground().value, (Style::Fill{0xFF00, false}));
    EXPECT_EQ(style.GetShadow().value, (Style::Fill{0xFF0000, true}));
    KTRichTextTagIdList ids;
    ids.Add(11);
    ids.Add(12);
    EXPECT_EQ(style.GetTagIds().value, ids);
    EXPECT_EQ(style.GetAlignment().value, 3);
    EXPECT_EQ(style.GetLineSpacing().value, -20);
    EXPECT_EQ(style.GetFirstLineIndent().value, 7);
    EXPECT_EQ(style.GetLeftIndent().value, 5);
    EXPECT_EQ(style.GetRightIndent().value, 6);
    // Stops {1, 200}, {0, 100} are held in position order.
    EXPECT_EQ(style.GetTabStops().value, (Style::TabStopList{{0, 100}, {1, 200}}));
}

TEST(RichTextStyleRead, FieldsTheMaskLacksAreNotStored) {
    RecordWriter record(0);
    // Font size and left indent only: 9 and 4 directly follow the two words, so a reader that took
    // an ungated field would use up one of them.
    record.U32(0x40 | 0x2000).U32(0x300).I32(9).I32(4);
    Style style;
    ASSERT_TRUE(ReadStyle(record.GetBytes(), style));
    EXPECT_EQ(style.GetFontSize().value, 9);
    EXPECT_EQ(style.GetLeftIndent().value, 4);
    EXPECT_STREQ(style.GetFontName().value.CStr(), "Times New Roman");
}

// No field is optional: a record cut anywhere inside raises.
TEST(RichTextStyleRead, ARecordCutInsideAnyFieldRaises) {
    const std::vector<uint8_t> full = FullRecord();
    for (size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        Style style;
        EXPECT_FALSE(ReadStyle(std::vector<uint8_t>(full.begin(), full.begin() + std::ptrdiff_t(length)), style));
    }
}

// A count the rest of the record cannot hold raises before anything is
// allocated for it.
TEST(RichTextStyleRead, ACountBeyondTheRecordRaisesWithoutAllocatingForIt) {
    struct CountCase {
        const char* name;
        uint32_t mask;
        int32_t count;
    };
    const CountCase cases[] = {
        {"ids", 0x400, 0x10000000},
        {"ids, negative", 0x400, -1},
        {"stops", 0x20000, 0x10000000},
        {"stops, one more than held", 0x20000, 2},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordWriter record(0);
        // Twelve bytes follow the count. Two stops of eight bytes need 16, and 0x10000000 ids of
        // four bytes would need 1 GiB.
        record.U32(c.mask).U32(0x300).I32(c.count).I32(1).I32(2).I32(3);
        Style style;
        size_t largest = 0;
        EXPECT_FALSE(ReadStyle(record.GetBytes(), style, &largest));
        EXPECT_LE(largest, 256u);
        // Neither size can be negative, so a sum of 0 means that both lists stayed empty.
        EXPECT_EQ(style.GetTagIds().value.GetCount() + int32_t(style.GetTabStops().value.size()), 0);
    }
}

} // namespace
