/*
 * Checks how launch, bookmark and browser actions are read from stored records and how they are
 * cloned. A test writes a record into slot 0 with PublicationWriter, opens that slot through
 * TestPublication and lets a fresh action read from the opened file. Bytes cut from the record's
 * end separate the required trailing fields from those with a fallback. The clone checks then
 * compare the copy with the same values, so a field that is added to a record or to its class has
 * to be followed through writing, reading and cloning.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSActionList.h"
#include "core/behaviour/VRSBookmarkAction.h"
#include "core/behaviour/VRSBrowserAction.h"
#include "core/behaviour/VRSEvent.h"
#include "core/behaviour/VRSLaunchAction.h"
#include "foundation/VRSFileException.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"

namespace {

constexpr uint32_t Version = 0x04000003;

// A launch record to the publication {0,1,0}: the six texts "setup.exe" to
// "CDROM", the seventh byte 7 and the quit byte 1, less the last cutBytes
// bytes.
void WriteLaunchFields(RecordWriter& data, int32_t actionCode, size_t cutBytes) {
    // The launch, bookmark and browser records share this start: a code, the action code, two more
    // codes and a 32-bit number. The other tests here show that the first code comes back as the
    // receiver and (0,4,7) as the page code. DropLast stands at the end because it shortens what
    // has been written so far.
    data.Code(0, 1, 0)
        .I32(actionCode)
        .Code(0, 3, 1)
        .Code(0, 4, 7)
        .U32(0)
        .String("setup.exe")
        .String("second")
        .String("D:\\SETUP\\")
        .String("/quiet")
        .String("fifth")
        .String("CDROM")
        .U8(7)
        .U8(1)
        .DropLast(cutBytes);
}

// Slot 0 holds such a record.
TestPublication WriteLaunchAction(size_t cutBytes) {
    PublicationWriter pub(Version);
    // The record key (3, 21) is the class of the launch action; the clone test below expects the
    // same pair in the action's object code.
    WriteLaunchFields(pub.Slot(0).Record(3, 21).Data(), VRSActionCode::Launch, cutBytes);
    return TestPublication(pub);
}

// The launch's six texts, in their stored order.
template <typename Launch> auto Texts(Launch& launch) {
    // Being a template, this gives pointers to const texts for const properties and writable ones
    // otherwise, so one list serves both the checks and the filling of an action. The element type
    // is deduced, which requires the six members to have one type.
    return std::array{&launch.file, &launch.secondText, &launch.folder, &launch.parameters, &launch.fifthText,
                      &launch.location};
}

void ExpectFields(const VRSLaunchAction::Properties& launch, const std::array<const char*, 6>& texts,
                  uint8_t seventhByte, uint8_t quitAfterLaunch) {
    // The message counts from 1, so a failure at i = 2 is reported as text 3, the folder.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(*Texts(launch)[i], texts[i]) << "text " << i + 1;
    EXPECT_EQ(launch.seventhByte, seventhByte);
    EXPECT_EQ(launch.quitAfterLaunch, quitAfterLaunch);
}

} // namespace

// The six texts all differ, as do the two closing bytes 7 and 1, so two fields read in the wrong
// order cannot pass unnoticed.
TEST(LaunchActionRecordTest, EveryFieldIsReadInItsOrder) {
    TestPublication file = WriteLaunchAction(0);
    file.Open(SlotKey(0));
    VRSLaunchAction action;
    action.Read(file.File());
    EXPECT_EQ(action.GetActionCode(), VRSActionCode::Launch);
    ExpectFields(action.GetProperties(), {"setup.exe", "second", "D:\\SETUP\\", "/quiet", "fifth", "CDROM"}, 7, 1);
}

// Every field is required: a record that ends before its quit byte, or
// inside any text, raises, and the event drops the action.
TEST(LaunchActionRecordTest, ARecordCutShortAnywhereFailsToRead) {
    // A cut of 1 removes the quit byte and a cut of 2 both closing bytes; the larger ones reach
    // back into the texts.
    for (size_t cut : {1u, 2u, 7u, 13u, 40u}) {
        TestPublication file = WriteLaunchAction(cut);
        file.Open(SlotKey(0));
        VRSLaunchAction action;
        EXPECT_THROW(action.Read(file.File()), VRSFileNonFatalException) << "cut " << cut;
    }
}

// The first record lacks its last byte and the second is whole. They carry different action codes
// so that the surviving action can be told from the dropped one.
TEST(LaunchActionRecordTest, AnEventDropsALaunchThatEndsBeforeItsQuitByte) {
    // The event has to create its actions from the stored class codes, so the classes are
    // registered before it is read.
    RegisterPlayerClasses();
    PublicationWriter pub(Version);
    FolderWriter& stored = pub.Slot(0).Record(3, 0);
    // The actions are records nested inside the event's own record (3, 0).
    WriteLaunchFields(stored.Record(3, 21).Data(), VRSActionCode::OpenWebAddress, 1);
    WriteLaunchFields(stored.Record(3, 21).Data(), VRSActionCode::Launch, 0);
    stored.Data().U32(0).U32(0);
    TestPublication file(pub);
    file.Open(SlotKey(0));
    VRSEvent event;
    event.Read(file.File());
    // A fatal check, as the next line takes entry 0 of the list.
    ASSERT_EQ(event.GetActionList()->GetCount(), 1);
    const auto* kept = dynamic_cast<const VRSLaunchAction*>(event.GetActionList()->GetAt(0)->action.get());
    ASSERT_NE(kept, nullptr);
    // Launch is the code of the second record, which shows that reading went on after the first
    // one failed.
    EXPECT_EQ(kept->GetActionCode(), VRSActionCode::Launch);
    EXPECT_EQ(kept->GetProperties().quitAfterLaunch, 1);
}

TEST(LaunchActionTest, ACloneCopiesAllSixTextsAndBothBytes) {
    // The instance number 4 reappears in the clone's code (3, 21, 4), so the whole object code
    // must be copied, not just the class.
    VRSLaunchAction action(VRSLaunchAction::ClassCode, 4);
    action.SetActionCode(VRSActionCode::OpenWebAddress);
    // A reference into the action: what is set through it below is what the clone has to contain.
    VRSLaunchAction::Properties& set = action.GetProperties();
    const std::array<const char*, 6> texts = {"a", "b", "c", "d", "e", "f"};
    for (size_t i = 0; i < texts.size(); ++i)
        *Texts(set)[i] = texts[i];
    set.seventhByte = 9;
    set.quitAfterLaunch = 1;

    // Cloning through a const reference to the base class takes the path of a caller that doesn't
    // know the concrete type; the cast below then proves that a full launch action came back. The
    // caller owns the clone.
    std::unique_ptr<VRSObjectAction> clone(static_cast<const VRSObjectAction&>(action).Clone());
    auto* copy = dynamic_cast<VRSLaunchAction*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCode(), VRSObjectCode(3, 21, 4));
    EXPECT_EQ(copy->GetActionCode(), VRSActionCode::OpenWebAddress);
    ExpectFields(copy->GetProperties(), texts, 9, 1);
}

// With a cut of 0 the record is whole; a cut of 1 takes one byte of the last code, which is enough
// to make the read fail. The stored page (0,4,9) differs from the page code (0,4,7) in the common
// fields, so the two can't be confused.
TEST(BookmarkActionRecordTest, ThePageCodeIsRequiredAndCopied) {
    for (size_t cut : {0u, 1u}) {
        PublicationWriter pub(Version);
        pub.Slot(0)
            .Record(3, 24)
            .Data()
            .Code(0, 1, 0)
            .I32(VRSActionCode::AddBookmark)
            .Code(0, 3, 1)
            .Code(0, 4, 7)
            .U32(0)
            .Code(0, 4, 9)
            .DropLast(cut);
        TestPublication file(pub);
        file.Open(SlotKey(0));
        VRSBookmarkAction action;
        if (cut) {
            EXPECT_THROW(action.Read(file.File()), VRSFileNonFatalException);
            continue;
        }
        action.Read(file.File());
        EXPECT_EQ(action.GetStoredPage(), VRSObjectCode(0, 4, 9));
        std::unique_ptr<VRSBookmarkAction> copy(action.Clone());
        EXPECT_EQ(copy->GetStoredPage(), VRSObjectCode(0, 4, 9));
        EXPECT_EQ(copy->GetPageCode(), VRSObjectCode(0, 4, 7));
    }
}

// The command and the address are required; the address mode is 0 when the
// record ends before it.
TEST(BrowserActionRecordTest, CommandAndAddressAreRequiredAndTheModeIsZeroWhenMissing) {
    const struct {
        size_t cut;
        bool reads;
        // Compared for records that read successfully; the rows that throw leave it unused.
        uint32_t mode;
    } cases[] = {{0, true, 2}, {1, true, 0}, {2, false, 0}, {10, false, 0}};
    // A cut of 1 removes just the mode byte, so the read succeeds with mode 0 instead of 2. A cut
    // of 2 also takes a byte of the address, and the read throws.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        PublicationWriter pub(Version);
        pub.Slot(0)
            .Record(3, 25)
            .Data()
            .Code(1, 17, 3)
            .I32(VRSActionCode::BrowserCommand)
            .Code(0, 3, 1)
            .Code(0, 4, 7)
            .U32(0)
            .U8(VRSBrowserAction::NavigateToVariable)
            .String("ADDRESS")
            .U8(2)
            .DropLast(c.cut);
        TestPublication file(pub);
        file.Open(SlotKey(0));
        VRSBrowserAction action;
        if (!c.reads) {
            EXPECT_THROW(action.Read(file.File()), VRSFileNonFatalException);
            continue;
        }
        action.Read(file.File());
        // The fields are checked on the clone, so one set of checks covers both reading and
        // copying.
        std::unique_ptr<VRSBrowserAction> copy(action.Clone());
        const VRSBrowserAction::Properties& read = copy->GetProperties();
        EXPECT_EQ(read.command, VRSBrowserAction::NavigateToVariable);
        EXPECT_EQ(read.address, "ADDRESS");
        EXPECT_EQ(read.addressMode, c.mode);
        EXPECT_EQ(copy->GetReceiverCode(), VRSObjectCode(1, 17, 3));
    }
}
