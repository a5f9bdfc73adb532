/*
 * Checks that a sound action reads different trailing fields depending on its action code and
 * fills in fixed values for the rest. ReadRecord writes the common fields and then the first few
 * fields of the given code, and reads the action back. Fields prints all seven values, so each
 * case also verifies those that its code does not store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSSoundObjectAction.h"
#include "foundation/KTAutoPtr.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"

namespace {

constexpr uint32_t Version = 0x04000003;

// "from 1 to 2 loops 3 fade 4 channels 5 relative 1 volume -6".
std::string Fields(const VRSSoundObjectAction& action) {
    // The end is converted to a signed number so that one with all bits set prints as -1, which is
    // what the cases expect when no end is stored.
    return "from " + std::to_string(action.GetFrom()) + " to " + std::to_string(int32_t(action.GetTo())) +
           " loops " + std::to_string(action.GetLoops()) + " fade " + std::to_string(action.GetFade()) +
           " channels " + std::to_string(action.GetChannels()) + " relative " +
           std::to_string(action.IsRelative()) + " volume " + std::to_string(action.GetVolume());
}

// The record of an action of that code with the fields the case gives after
// the base fields; each field it lacks takes its missing value.
struct FieldCase {
    int32_t code;
    // Counts just the code's own fields, from the first one on; the common fields are always
    // written.
    int storedFields;
    const char* expected;
};

VRSSoundObjectAction ReadRecord(int32_t code, int storedFields) {
    PublicationWriter pub(Version);
    RecordWriter& data = pub.Slot(0).Record(3, 4).Data().Code(0, 0, 2).I32(code).Code(0, 0, 0).Code(0, 0, 0).U32(0);
    // Every code's own fields in stored order; the other codes store none.
    const auto write = [&](int n) {
        switch (code) {
        // Play stores from, to and loops; the loop count is signed, so -1 must survive.
        case VRSActionCode::Play:
            if (n == 0) data.U32(1500);
            if (n == 1) data.U32(2500);
            if (n == 2) data.I16(-1);
            break;
        // Stop stores the fade and then the channels.
        case VRSActionCode::Stop:
            if (n == 0) data.U32(3000);
            if (n == 1) data.U8(2);
            break;
        // SetVolume stores relative, volume, fade and channels. Fade and channels follow two other
        // fields here, whereas in Stop they come first, so the reader must choose the layout by
        // action code.
        case VRSActionCode::SetVolume:
            if (n == 0) data.U8(1);
            if (n == 1) data.I16(-20);
            if (n == 2) data.U32(400);
            if (n == 3) data.U8(4);
            break;
        default:
            break;
        }
    };
    // A count of 2 for SetVolume writes 1 and -20 and stops, which leaves fade at 0 and channels
    // at 7.
    for (int n = 0; n < storedFields; ++n)
        write(n);
    TestPublication file(pub);
    file.Open(SlotKey(0));
    VRSSoundObjectAction action;
    action.Read(file.File());
    return action;
}

// The values for absent fields are from 0, to -1, loops 0, fade 0, channels 7, relative 0 and
// volume 100. A code without fields of its own, such as Pause, gives exactly these, and so does
// any other code here when none of its fields is stored.
const FieldCase Cases[] = {
    {VRSActionCode::Play, 3, "from 1500 to 2500 loops -1 fade 0 channels 7 relative 0 volume 100"},
    {VRSActionCode::Play, 1, "from 1500 to -1 loops 0 fade 0 channels 7 relative 0 volume 100"},
    {VRSActionCode::Play, 0, "from 0 to -1 loops 0 fade 0 channels 7 relative 0 volume 100"},
    {VRSActionCode::Stop, 2, "from 0 to -1 loops 0 fade 3000 channels 2 relative 0 volume 100"},
    {VRSActionCode::Stop, 1, "from 0 to -1 loops 0 fade 3000 channels 7 relative 0 volume 100"},
    {VRSActionCode::Stop, 0, "from 0 to -1 loops 0 fade 0 channels 7 relative 0 volume 100"},
    {VRSActionCode::SetVolume, 4, "from 0 to -1 loops 0 fade 400 channels 4 relative 1 volume -20"},
    {VRSActionCode::SetVolume, 2, "from 0 to -1 loops 0 fade 0 channels 7 relative 1 volume -20"},
    {VRSActionCode::SetVolume, 0, "from 0 to -1 loops 0 fade 0 channels 7 relative 0 volume 100"},
    {VRSActionCode::Pause, 0, "from 0 to -1 loops 0 fade 0 channels 7 relative 0 volume 100"},
};

} // namespace

TEST(SoundAction, ReadsTheFieldsOfItsActionCodeEachInItsOwnGuard) {
    for (const FieldCase& c : Cases) {
        const VRSSoundObjectAction action = ReadRecord(c.code, c.storedFields);
        EXPECT_EQ(action.GetActionCode(), c.code);
        EXPECT_EQ(Fields(action), c.expected) << "code " << c.code << ", " << c.storedFields << " fields stored";
    }
}

TEST(SoundAction, ACloneHasTheSameCodeAndFields) {
    // SetVolume has the most fields of its own, and the four values stored for it all differ from
    // the fallbacks.
    const VRSSoundObjectAction action = ReadRecord(VRSActionCode::SetVolume, 4);
    KTAutoPtr<VRSSoundObjectAction> clone(action.Clone());
    EXPECT_EQ(clone->GetCode(), action.GetCode());
    EXPECT_EQ(clone->GetReceiverCode(), VRSObjectCode(0, 0, 2));
    EXPECT_EQ(Fields(*clone), Fields(action));
    EXPECT_EQ(VRSSoundObjectAction().GetCode().GetClassCode(), VRSSoundObjectAction::ClassCode);
}
