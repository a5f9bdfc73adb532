/*
 * Checks that a scrollbar action reads a record that may end after any of its four own fields, and
 * that a clone repeats the result. ReadRecord stores the first few fields and reads them back, and
 * Fields turns the action into one line of text that is compared with the expected line of each
 * case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSScrollbarObjectAction.h"
#include "foundation/KTAutoPtr.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"

namespace {

constexpr uint32_t Version = 0x04000003;

// "flags 0300 second 7 position 0.25 page 0.5".
std::string Fields(const VRSScrollbarObjectAction& action) {
    char text[96];
    // %g drops trailing zeros, so a page of 1.0 prints as "page 1", the form the expected texts
    // use. snprintf cuts the text at the buffer's size rather than writing past it.
    std::snprintf(text, sizeof text, "flags %04x second %u position %g page %g", action.GetScrollFlags(),
                  unsigned(action.GetSecondWord()), action.GetPosition(), action.GetPage());
    return text;
}

// A stored 607 with the first storedFields of its four fields after the base ones.
VRSScrollbarObjectAction ReadRecord(int storedFields) {
    PublicationWriter pub(Version);
    RecordWriter& data = pub.Slot(0).Record(3, 13).Data().Code(1, 4, 3).I32(VRSActionCode::TargetScrollTo);
    data.Code(0, 0, 0).Code(0, 0, 0).U32(0);
    // The fields can be left out just from the end: a count of 2 stores the flags and the 7 but
    // neither of the two ratios.
    if (storedFields > 0) data.U16(0x0100);
    if (storedFields > 1) data.U16(7);
    if (storedFields > 2) data.F64(0.25);
    if (storedFields > 3) data.F64(0.5);
    TestPublication file(pub);
    file.Open(SlotKey(0));
    VRSScrollbarObjectAction action;
    action.Read(file.File());
    // The publication goes away on return, so the action must hold its values itself.
    return action;
}

struct FieldCase {
    int storedFields;
    const char* expected;
};

// A page ratio the record lacks is the whole page, not the constructor's tenth.
const FieldCase Cases[] = {
    {4, "flags 0100 second 7 position 0.25 page 0.5"},
    {3, "flags 0100 second 7 position 0.25 page 1"},
    {2, "flags 0100 second 7 position 0 page 1"},
    {1, "flags 0100 second 0 position 0 page 1"},
    {0, "flags 0000 second 0 position 0 page 1"},
};

} // namespace

// Three stored fields give position 0.25 but page 1: a missing field takes its fallback without
// disturbing those read before it.
TEST(ScrollbarAction, ReadsEachFieldInItsOwnGuard) {
    for (const FieldCase& c : Cases) {
        const VRSScrollbarObjectAction action = ReadRecord(c.storedFields);
        EXPECT_EQ(action.GetActionCode(), VRSActionCode::TargetScrollTo);
        EXPECT_EQ(Fields(action), c.expected) << c.storedFields << " fields stored";
    }
}

TEST(ScrollbarAction, StartsWithATenthPageAndCopiesEveryField) {
    // A new action has page 0.1, while one read from a record without that field has 1, so Read
    // sets the fallback itself instead of keeping the constructor's value.
    EXPECT_EQ(Fields(VRSScrollbarObjectAction()), "flags 0000 second 0 position 0 page 0.1");
    EXPECT_EQ(VRSScrollbarObjectAction().GetCode().GetClassCode(), VRSScrollbarObjectAction::ClassCode);
    // With all four fields stored, each value differs from the constructor's, so a field that
    // Clone left out would show.
    const VRSScrollbarObjectAction action = ReadRecord(4);
    KTAutoPtr<VRSScrollbarObjectAction> clone(action.Clone());
    EXPECT_EQ(clone->GetCode(), action.GetCode());
    EXPECT_EQ(clone->GetReceiverCode(), VRSObjectCode(1, 4, 3));
    EXPECT_EQ(Fields(*clone), Fields(action));
}
