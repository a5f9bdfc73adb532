/*
 * Checks how a video action is read from a stored record, what it holds when values are missing,
 * and what a clone keeps. ReadRecord writes one record with PublicationWriter, opens it as a
 * TestPublication and lets the action read itself; Values joins the two results into one string to
 * compare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSVideoObjectAction.h"
#include "foundation/KTAutoPtr.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"

namespace {

constexpr uint32_t Version = 0x04000003;

std::string Values(const VRSVideoObjectAction& action) {
    return std::to_string(action.GetFirst()) + " " + std::to_string(action.GetSecond());
}

// A seek record holding that many of its two values (3000, 2) after the base fields.
VRSVideoObjectAction ReadRecord(int storedValues) {
    PublicationWriter pub(Version);
    RecordWriter& data = pub.Slot(0).Record(3, 5).Data().Code(1, 5, 2).I32(VRSActionCode::Seek).Code(0, 0, 0).Code(0, 0, 0).U32(0);
    // The values go out in this order, so storedValues must lie between 0 and 2; 3 would read past
    // the array.
    const int32_t values[] = {3000, 2};
    for (int n = 0; n < storedValues; ++n)
        data.I32(values[n]);
    TestPublication file(pub);
    file.Open(SlotKey(0));
    VRSVideoObjectAction action;
    action.Read(file.File());
    return action;
}

} // namespace

TEST(VideoAction, ReadsTwoValuesEachMissingOneBeingMinusOne) {
    const struct {
        int stored;
        const char* expected;
    } cases[] = {{2, "3000 2"}, {1, "3000 -1"}, {0, "-1 -1"}};
    for (const auto& c : cases) {
        const VRSVideoObjectAction action = ReadRecord(c.stored);
        EXPECT_EQ(action.GetActionCode(), VRSActionCode::Seek);
        EXPECT_EQ(action.GetReceiverCode(), VRSObjectCode(1, 5, 2));
        EXPECT_EQ(Values(action), c.expected) << c.stored << " values stored";
    }
}

TEST(VideoAction, ACloneHasTheSameCodeAndValues) {
    const VRSVideoObjectAction action = ReadRecord(2);
    KTAutoPtr<VRSVideoObjectAction> clone(action.Clone());
    EXPECT_EQ(clone->GetCode(), action.GetCode());
    EXPECT_EQ(Values(*clone), "3000 2");
    // An action that was never read has the same two -1 values as one whose record stops after the
    // base fields, and its class code is set already.
    EXPECT_EQ(Values(VRSVideoObjectAction()), "-1 -1");
    EXPECT_EQ(VRSVideoObjectAction().GetCode().GetClassCode(), VRSVideoObjectAction::ClassCode);
}
