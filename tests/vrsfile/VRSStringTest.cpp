#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"
#include "tests/support/AllocationWatch.h"
#include "vrsfile/VRSString.h"

namespace {

struct StringCase {
    const char* name;
    std::function<void(RecordWriter&)> fields; // what follows a one-byte marker
    const char* text;
    bool raises;
};

const StringCase Cases[] = {
    {"characters", [](RecordWriter& r) { r.String("abc"); }, "abc", false},
    {"length 0", [](RecordWriter& r) { r.I32(0); }, "", false},
    {"record ends right before the length", [](RecordWriter&) {}, "", false},
    {"record ends inside the length", [](RecordWriter& r) { r.U16(3); }, "", false},
    {"record ends inside the characters", [](RecordWriter& r) { r.I32(10).Bytes("abc", 3); }, "", true},
    {"negative length", [](RecordWriter& r) { r.I32(-1).Bytes("abc", 3); }, "", true},
    {"length 2^31 - 1", [](RecordWriter& r) { r.I32(0x7FFFFFFF).Bytes("abcdef", 6); }, "", true},
    {"length one past the record", [](RecordWriter& r) { r.I32(4).Bytes("abc", 3); }, "", true},
};

// Each string is read after a marker byte from a record that ends with it; a
// string that raises has used up its record, so the fields after it take
// their missing-field defaults, and nothing is allocated beyond the record
// (the exception object aside).
TEST(VRSString, ReadsTheStoredFormOrRaisesForARecordThatEndsInside) {
    for (const StringCase& c : Cases) {
        SCOPED_TRACE(c.name);
        PublicationWriter pub;
        RecordWriter& record = pub.Slot(0).Data().U8(0xEE);
        c.fields(record);
        TestPublication file(pub);
        file.Open(SlotKey(0));
        uint8_t marker = 0;
        file->ReadExact(&marker, 1);

        VRSString text("old");
        AllocationWatch watch;
        if (c.raises)
            EXPECT_THROW(text.Read(file.File()), VRSFileIncompleteReadException);
        else
            EXPECT_NO_THROW(text.Read(file.File()));
        EXPECT_LE(watch.Largest(), std::max<size_t>(record.GetBytes().size(), 256));
        EXPECT_STREQ(text.CStr(), c.text);
        EXPECT_EQ(text.GetLength(), int32_t(std::strlen(c.text)));
        EXPECT_EQ(file->GetDataRemaining(), 0u);
    }
}

TEST(VRSString, StringsFollowOneAnotherInARecord) {
    PublicationWriter pub;
    pub.Slot(0).Data().String("first").String("").String("third");
    TestPublication file(pub);
    file.Open(SlotKey(0));
    VRSString text;
    for (const char* expected : {"first", "", "third", ""}) {
        text.Read(file.File());
        EXPECT_STREQ(text.CStr(), expected);
    }
}

} // namespace

// A reader reads text after text into strings that it makes and drops; once
// one of each length has been dropped, the texts after it come without a
// heap allocation.
TEST(VRSString, TextsReadIntoStringsMadeAndDroppedAllocateOnlyTheFirstTime) {
    const std::string lengths[] = {"name", std::string(300, 't'), std::string(500, 'p'),
                                   std::string(8000, 'x'), "media\\picture.bmp"};
    PublicationWriter pub;
    RecordWriter& record = pub.Slot(0).Data();
    for (const std::string& text : lengths)
        record.String(text);
    TestPublication file(pub);
    file.Open(SlotKey(0));
    const auto readAll = [&] {
        file->Seek(0, KTFile::SeekStart);
        for (const std::string& expected : lengths) {
            VRSString text;
            text.Read(file.File());
            EXPECT_EQ(text, expected.c_str());
        }
    };
    readAll();
    AllocationWatch watch;
    readAll();
    EXPECT_EQ(watch.Count(), 0u);
}
