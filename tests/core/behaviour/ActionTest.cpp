#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSActionList.h"
#include "core/behaviour/VRSEventCondition.h"
#include "core/behaviour/VRSGraphicalObjectAction.h"
#include "core/behaviour/VRSObjectAction.h"
#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "core/behaviour/VRSPrinterAction.h"
#include "core/publication/VRSPlayerPage.h"
#include "core/tree/VRSClassRegistry.h"
#include "foundation/VRSFileException.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestPublication.h"

namespace {

constexpr uint32_t OldVersion = 0x04000000; // no extra word yet
constexpr uint32_t NewVersion = 0x04000003;

struct StoredAction {
    uint32_t version;
    bool writesExtraWord;
    size_t cutBytes; // dropped from the end of the record
};

// Slot 0 holds one base action record: receiver {1,2,5}, code 513, view
// {0,3,1}, page {0,4,7}, and the extra word 42 in files that have it.
TestPublication WriteBaseAction(const StoredAction& stored) {
    PublicationWriter pub(stored.version);
    RecordWriter& record = pub.Slot(0).Record(3, 1).Data();
    record.Code(1, 2, 5).I32(513).Code(0, 3, 1).Code(0, 4, 7);
    if (stored.writesExtraWord)
        record.U32(42);
    record.DropLast(stored.cutBytes);
    return TestPublication(pub);
}

TEST(ActionRecordTest, TheExtraWordIsReadOnlyFromFilesThatHaveIt) {
    const struct {
        StoredAction stored;
        uint32_t extraWord;
    } cases[] = {
        {{OldVersion, false, 0}, 0},
        {{OldVersion, true, 0}, 0}, // bytes after the page code are not the action's
        {{NewVersion, true, 0}, 42},
        {{NewVersion, false, 0}, 0}, // the record ends after the page code
        {{NewVersion, true, 2}, 0},  // the extra word is cut short
    };
    for (const auto& c : cases) {
        TestPublication file = WriteBaseAction(c.stored);
        file.Open(SlotKey(0));
        VRSObjectAction action;
        action.Read(file.File());
        EXPECT_EQ(action.GetExtraWord(), c.extraWord)
            << "version " << std::hex << c.stored.version << " extra word " << c.stored.writesExtraWord << " cut "
            << c.stored.cutBytes;
        EXPECT_EQ(action.GetReceiverCode(), VRSObjectCode(1, 2, 5));
        EXPECT_EQ(action.GetActionCode(), 513);
        EXPECT_EQ(action.GetViewCode(), VRSObjectCode(0, 3, 1));
        EXPECT_EQ(action.GetPageCode(), VRSObjectCode(0, 4, 7));
    }
}

TEST(ActionRecordTest, ARecordWithoutItsFourCodesFailsToRead) {
    for (size_t cut : {1u, 8u, 12u, 28u}) {
        TestPublication file = WriteBaseAction({OldVersion, false, cut});
        file.Open(SlotKey(0));
        VRSObjectAction action;
        EXPECT_THROW(action.Read(file.File()), VRSFileNonFatalException) << "cut " << cut;
    }
}

TestPublication WriteGotoAction(uint32_t version, size_t cutBytes) {
    PublicationWriter pub(version);
    pub.Slot(0)
        .Record(3, 3)
        .Data()
        .Code(0, 0, 1)
        .I32(VRSActionCode::GotoPage)
        .Code(0, 0, 0)
        .Code(0, 0, 0)
        .IfVersionAbove(OldVersion, [](RecordWriter& fields) { fields.U32(0); })
        .Code(0, 0, 5)
        .Code(0, 4, 9)
        .DropLast(cutBytes);
    return TestPublication(pub);
}

TEST(ActionRecordTest, AGotoPageRecordAddsTheViewSelectorAndTheTarget) {
    for (uint32_t version : {OldVersion, NewVersion}) {
        TestPublication file = WriteGotoAction(version, 0);
        file.Open(SlotKey(0));
        VRSPlayerGotoPageAction action;
        action.Read(file.File());
        EXPECT_EQ(action.GetReceiverCode(), VRSObjectCode(0, 0, 1)) << std::hex << version;
        EXPECT_EQ(action.GetActionCode(), VRSActionCode::GotoPage);
        EXPECT_EQ(action.GetViewSelector(), VRSObjectCode(0, 0, 5));
        EXPECT_EQ(action.GetTarget(), VRSObjectCode(0, 4, 9));
    }
    TestPublication cut = WriteGotoAction(NewVersion, 1);
    cut.Open(SlotKey(0));
    VRSPlayerGotoPageAction action;
    EXPECT_THROW(action.Read(cut.File()), VRSFileNonFatalException);
}

// Stored as rect then point; whatever the record lacks of them is 0.
TEST(ActionRecordTest, AGraphicalRecordAddsTheRectAndThenThePoint) {
    const struct {
        size_t cutBytes;
        VRSRect rect;
        int32_t x, y;
    } cases[] = {
        {0, {1, 2, 30, 40}, 5, 6},
        {4, {1, 2, 30, 40}, 5, 0},
        {8, {1, 2, 30, 40}, 0, 0},
        {12, {1, 2, 30, 0}, 0, 0},
        {24, {0, 0, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        PublicationWriter pub(OldVersion);
        pub.Slot(0)
            .Record(3, 2)
            .Data()
            .Code(1, 2, 5)
            .I32(VRSActionCode::LeftButtonDown)
            .Code(0, 3, 1)
            .Code(0, 4, 7)
            .Rect(1, 2, 30, 40)
            .I32(5)
            .I32(6)
            .DropLast(c.cutBytes);
        TestPublication file(pub);
        file.Open(SlotKey(0));
        VRSGraphicalObjectAction action;
        action.Read(file.File());
        EXPECT_EQ(action.GetActionCode(), VRSActionCode::LeftButtonDown) << "cut " << c.cutBytes;
        EXPECT_EQ(action.GetRect(), c.rect) << "cut " << c.cutBytes;
        EXPECT_EQ(action.GetX(), c.x) << "cut " << c.cutBytes;
        EXPECT_EQ(action.GetY(), c.y) << "cut " << c.cutBytes;
    }
}

// A print record with both folder bytes, cut by the bytes given.
TestPublication WritePrinterAction(size_t cutBytes) {
    PublicationWriter pub(OldVersion);
    pub.Slot(0)
        .Record(3, 20)
        .Data()
        .Code(0, 0, 12)
        .I32(VRSActionCode::Print)
        .Code(0, 3, 1)
        .Code(0, 4, 7)
        .Code(0, 4, 9)
        .U32(VRSPrinterAction::PrintTextFile | VRSPrinterAction::ShowPrintDialog)
        .String("notes.txt")
        .U8(1)
        .U8(2)
        .DropLast(cutBytes);
    return TestPublication(pub);
}

// An older record ends after the file name: both folder bytes are 0.
TEST(ActionRecordTest, APrinterRecordAddsPageFlagsFileAndTheFolderBytesWhenItHasThem) {
    const struct {
        size_t cutBytes;
        uint8_t inPublicationFolder, inTemporaryFolder;
    } cases[] = {{0, 1, 2}, {1, 1, 0}, {2, 0, 0}};
    for (const auto& c : cases) {
        TestPublication file = WritePrinterAction(c.cutBytes);
        file.Open(SlotKey(0));
        VRSPrinterAction action;
        action.Read(file.File());
        EXPECT_EQ(action.GetActionCode(), VRSActionCode::Print) << "cut " << c.cutBytes;
        EXPECT_EQ(action.GetPrintedPage(), VRSObjectCode(0, 4, 9)) << "cut " << c.cutBytes;
        EXPECT_EQ(action.GetFlags(), VRSPrinterAction::PrintTextFile | VRSPrinterAction::ShowPrintDialog);
        EXPECT_STREQ(action.GetFileName().CStr(), "notes.txt");
        EXPECT_EQ(action.GetInPublicationFolder(), c.inPublicationFolder) << "cut " << c.cutBytes;
        EXPECT_EQ(action.GetInTemporaryFolder(), c.inTemporaryFolder) << "cut " << c.cutBytes;
    }
    // Into the file name: a required field.
    TestPublication cut = WritePrinterAction(3);
    cut.Open(SlotKey(0));
    VRSPrinterAction action;
    EXPECT_THROW(action.Read(cut.File()), VRSFileNonFatalException);
}

TEST(ActionTest, APrinterActionsCloneCopiesEveryField) {
    VRSPrinterAction action(VRSPrinterAction::ClassCode, 3);
    action.SetPageCode(VRSObjectCode(0, 4, 2));
    action.SetPrintedPage(VRSObjectCode(0, 4, 5));
    action.SetFlags(VRSPrinterAction::PrintViewWindow);
    action.SetFileName("a.txt");
    action.SetInPublicationFolder(1);
    action.SetInTemporaryFolder(1);
    std::unique_ptr<VRSObjectAction> clone(static_cast<const VRSObjectAction&>(action).Clone());
    auto* copy = dynamic_cast<VRSPrinterAction*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCode(), VRSObjectCode(3, 20, 3));
    EXPECT_EQ(copy->GetPageCode(), VRSObjectCode(0, 4, 2));
    EXPECT_EQ(copy->GetPrintedPage(), VRSObjectCode(0, 4, 5));
    EXPECT_EQ(copy->GetFlags(), uint32_t(VRSPrinterAction::PrintViewWindow));
    EXPECT_STREQ(copy->GetFileName().CStr(), "a.txt");
    EXPECT_EQ(copy->GetInPublicationFolder(), 1);
    EXPECT_EQ(copy->GetInTemporaryFolder(), 1);
}

TEST(ActionTest, TheQuitActionGoesToThePlayerFromNoViewAndNoPage) {
    const VRSPlayerGotoPageAction quit = VRSPlayerGotoPageAction::MakeQuit();
    EXPECT_EQ(quit.GetReceiverCode(), VRSObjectCode(0, 0, 1));
    EXPECT_EQ(quit.GetActionCode(), VRSActionCode::Quit);
    EXPECT_EQ(quit.GetViewCode(), VRSObjectCode(0, 0, 0));
    EXPECT_EQ(quit.GetPageCode(), VRSObjectCode(0, 0, 0));
    EXPECT_EQ(quit.GetViewSelector(), VRSObjectCode(0, 0, 5));
    EXPECT_EQ(quit.GetTarget(), VRSObjectCode(0, 0, 0));
}

TEST(ActionRecordTest, TheRegistryMakesBothStoredActionClassesWithTheirCodes) {
    RegisterPlayerClasses();
    std::unique_ptr<VRSCodedObject> base(VRSClassRegistry::Instance().Create(MakeClassCode(3, 1), 4));
    std::unique_ptr<VRSCodedObject> gotoPage(VRSClassRegistry::Instance().Create(MakeClassCode(3, 3), 6));
    ASSERT_NE(dynamic_cast<VRSObjectAction*>(base.get()), nullptr);
    EXPECT_EQ(base->GetCode(), VRSObjectCode(3, 1, 4));
    ASSERT_NE(dynamic_cast<VRSPlayerGotoPageAction*>(gotoPage.get()), nullptr);
    EXPECT_EQ(gotoPage->GetCode(), VRSObjectCode(3, 3, 6));

    VRSPlayerGotoPageAction made;
    EXPECT_EQ(made.GetCode(), VRSObjectCode(3, 3, 0));
    EXPECT_TRUE(made.GetViewSelector().IsNone());
    EXPECT_TRUE(made.GetTarget().IsNone());
}

TEST(ActionTest, ACloneIsOfTheSameClassWithEveryFieldCopied) {
    VRSPlayerGotoPageAction action(MakeClassCode(3, 3), 2);
    action.SetReceiverCode(VRSObjectCode(0, 0, 1));
    action.SetActionCode(VRSActionCode::GotoPage);
    action.SetViewCode(VRSObjectCode(0, 3, 1));
    action.SetPageCode(VRSObjectCode(0, 4, 3));
    action.SetExtraWord(7);
    action.SetViewSelector(VRSObjectCode(0, 0, 5));
    action.SetTarget(VRSObjectCode(0, 0, 8));

    std::unique_ptr<VRSObjectAction> clone(static_cast<const VRSObjectAction&>(action).Clone());
    auto* copy = dynamic_cast<VRSPlayerGotoPageAction*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCode(), VRSObjectCode(3, 3, 2));
    EXPECT_EQ(copy->GetReceiverCode(), VRSObjectCode(0, 0, 1));
    EXPECT_EQ(copy->GetActionCode(), VRSActionCode::GotoPage);
    EXPECT_EQ(copy->GetViewCode(), VRSObjectCode(0, 3, 1));
    EXPECT_EQ(copy->GetPageCode(), VRSObjectCode(0, 4, 3));
    EXPECT_EQ(copy->GetExtraWord(), 7u);
    EXPECT_EQ(copy->GetViewSelector(), VRSObjectCode(0, 0, 5));
    EXPECT_EQ(copy->GetTarget(), VRSObjectCode(0, 0, 8));
}

TEST(ActionTest, BindingAddressesTheActionToTheShowingInAPageInstance) {
    TestPlayer player;
    TestView* view = player.AddTestView(2);
    VRSPlayerPage page(MakeClassCode(0, 4), 7);
    page.Activate(*view);

    VRSObjectAction action;
    action.Bind(page);
    EXPECT_EQ(action.GetViewCode(), VRSObjectCode(0, 3, 2));
    EXPECT_EQ(action.GetPageCode(), VRSObjectCode(0, 4, 7));

    page.Deactivate();
    action.Bind(page); // the page's own instance, in no view
    EXPECT_EQ(action.GetViewCode(), VRSObjectCode(0, 0, 0));
    EXPECT_EQ(action.GetPageCode(), VRSObjectCode(0, 4, 7));
}

int liveConditions = 0;

class FixedCondition : public VRSEventCondition {
public:
    explicit FixedCondition(bool value) : VRSEventCondition(ClassCode, 0), value(value) { ++liveConditions; }
    FixedCondition(const FixedCondition& other) : VRSEventCondition(other), value(other.value) { ++liveConditions; }
    ~FixedCondition() override { --liveConditions; }
    VRSEventCondition* Clone() const override { return new FixedCondition(*this); }
    bool Evaluate() override { return value; }
    bool value;
};

VRSObjectAction* ActionTo(const VRSObjectCode& receiver, int32_t code) {
    auto* action = new VRSObjectAction();
    action->SetReceiverCode(receiver);
    action->SetActionCode(code);
    return action;
}

// Two actions of one event, delays 0 and 301: each goes with a clone of its
// own, bit 0 of the delay makes the second a group of its own, and the list
// keeps its actions for the next firing.
TEST(ActionListTest, PostingGivesTheQueueClonesWithTheirDelaysAndOwnConditions) {
    liveConditions = 0;
    TestClock clock(1000);
    TestPlayer player;
    VRSActionList list;
    list.Append(0, ActionTo(VRSObjectCode(1, 2, 5), VRSActionCode::Show));
    list.Append(300, ActionTo(VRSObjectCode(1, 2, 6), VRSActionCode::Hide));
    list.SetDelay(1, 301);
    list.SetDelay(2, 999); // no such entry
    FixedCondition condition(true);

    list.Post(&condition);
    list.Post(nullptr);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(1)->delay, 301u);
    EXPECT_EQ(liveConditions, 3);

    struct Popped {
        VRSObjectCode receiver;
        uint32_t due;
        bool conditioned;
    };
    std::vector<Popped> popped;
    std::vector<const VRSEventCondition*> conditions;
    KTAutoPtr<VRSObjectAction> action;
    KTAutoPtr<VRSEventCondition> travelling;
    uint32_t due = 0;
    while (player.GetEventQueue()->PopDue(clock.Now() + 1000, action, travelling, due)) {
        EXPECT_NE(action.Get(), list.GetAt(0)->action.get());
        popped.push_back({action->GetReceiverCode(), due, travelling.Get() != nullptr});
        if (travelling)
            conditions.push_back(travelling.Release());
    }
    ASSERT_EQ(popped.size(), 4u);
    EXPECT_EQ(popped[0].receiver, VRSObjectCode(1, 2, 5));
    EXPECT_EQ(popped[0].due, 990u);
    EXPECT_TRUE(popped[0].conditioned);
    EXPECT_EQ(popped[1].receiver, VRSObjectCode(1, 2, 5));
    EXPECT_FALSE(popped[1].conditioned);
    EXPECT_EQ(popped[2].receiver, VRSObjectCode(1, 2, 6));
    EXPECT_EQ(popped[2].due, 1266u); // (1000 + 301) / 55 * 55 + 1
    ASSERT_EQ(conditions.size(), 2u);
    EXPECT_NE(conditions[0], conditions[1]);
    EXPECT_NE(conditions[0], &condition);
    for (const VRSEventCondition* travelled : conditions)
        delete travelled;
    EXPECT_EQ(liveConditions, 1);
}

TEST(ActionListTest, ACloneHoldsClonesOfTheActionsWithTheSameDelays) {
    VRSActionList list;
    list.Append(20, ActionTo(VRSObjectCode(1, 2, 5), VRSActionCode::Show));
    list.Append(31, ActionTo(VRSObjectCode(1, 2, 6), VRSActionCode::Hide));
    std::unique_ptr<VRSActionList> copy(list.Clone());
    ASSERT_EQ(copy->GetCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_NE(copy->GetAt(i)->action.get(), list.GetAt(i)->action.get());
        EXPECT_EQ(copy->GetAt(i)->action->GetReceiverCode(), list.GetAt(i)->action->GetReceiverCode());
        EXPECT_EQ(copy->GetAt(i)->delay, list.GetAt(i)->delay);
    }
}

TEST(ActionContextTest, TheViewIsTheInteractiveRunViewThatTheViewCodeNames) {
    TestPlayer player;
    TestView* main = player.AddTestView(1);
    TestView offScreen(2, player.log); // in the table, not in the player's views
    offScreen.interactive = false;
    TestReceiver notAView(VRSObjectCode(0, 3, 7), VRSObjectCode(0, 0, 0), VRSObjectCode(0, 0, 0));

    const struct {
        VRSObjectCode viewCode;
        VRSPageView* view;
    } cases[] = {
        {VRSObjectCode(0, 0, 0), nullptr},
        {VRSObjectCode(0, 3, 1), main},
        {VRSObjectCode(0, 3, 2), nullptr},
        {VRSObjectCode(0, 3, 7), nullptr},
        {VRSObjectCode(0, 3, 9), nullptr},
    };
    for (const auto& c : cases) {
        VRSObjectAction action;
        action.SetViewCode(c.viewCode);
        VRSActionContext context(player, action);
        EXPECT_EQ(context.GetView(), c.view) << "view code " << CodeText(c.viewCode);
        EXPECT_EQ(&context.GetApp(), &player);
    }
    EXPECT_EQ(VRSActionContext(player, main).GetView(), main);
}

} // namespace
