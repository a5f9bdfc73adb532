/*
 * Checks that a slide action reads its index from the end of the record, takes 0 when the index is
 * missing, and keeps code and index when cloned. ReadRecord writes the record, opens it and
 * returns the action that was read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSFrameStreamObjectAction.h"
#include "foundation/KTAutoPtr.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"

namespace {

constexpr uint32_t Version = 0x04000003;

// The record of a show-slide action, with the index when the case has one.
VRSFrameStreamObjectAction ReadRecord(std::optional<int32_t> index, int32_t code = VRSActionCode::ShowSlide) {
    PublicationWriter pub(Version);
    RecordWriter& data = pub.Slot(0).Record(3, 26).Data().Code(1, 8, 1).I32(code).Code(0, 0, 0).Code(0, 0, 0).U32(0);
    // Without an index the record ends after the common fields, which is how the missing case is
    // made.
    if (index)
        data.I32(*index);
    TestPublication file(pub);
    file.Open(SlotKey(0));
    VRSFrameStreamObjectAction action;
    action.Read(file.File());
    return action;
}

TEST(SlideAction, ReadsTheSlideIndexAndSlideZeroWithout) {
    // The -2 must come back unchanged: reading neither limits the index nor treats a negative one
    // as missing.
    const struct {
        std::optional<int32_t> stored;
        int32_t expected;
    } cases[] = {{3, 3}, {-2, -2}, {std::nullopt, 0}};
    for (const auto& c : cases) {
        const VRSFrameStreamObjectAction action = ReadRecord(c.stored);
        EXPECT_EQ(action.GetActionCode(), VRSActionCode::ShowSlide);
        EXPECT_EQ(action.GetReceiverCode(), VRSObjectCode(1, 8, 1));
        EXPECT_EQ(action.GetSlideIndex(), c.expected) << (c.stored ? "stored" : "missing");
    }
}

// Index 5 differs from the fallback 0, so a clone that lost it would fail. The other action code
// also shows that the index is read for PlayFromSlide as well as for ShowSlide.
TEST(SlideAction, ACloneHasTheSameCodeAndIndex) {
    const VRSFrameStreamObjectAction action = ReadRecord(5, VRSActionCode::PlayFromSlide);
    KTAutoPtr<VRSFrameStreamObjectAction> clone(action.Clone());
    EXPECT_EQ(clone->GetCode(), action.GetCode());
    EXPECT_EQ(clone->GetActionCode(), VRSActionCode::PlayFromSlide);
    EXPECT_EQ(clone->GetSlideIndex(), 5);
    EXPECT_EQ(VRSFrameStreamObjectAction().GetCode().GetClassCode(), VRSFrameStreamObjectAction::ClassCode);
}

} // namespace
