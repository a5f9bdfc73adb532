/*
 * Takes VRSObject, the base of page objects, through reading, event handling, attaching to a page
 * instance, cloning and destruction. The fixture installs a RecordingApp as the application, which
 * keeps posted and broadcast actions instead of carrying them out. A test either writes folders
 * with the Write helpers and loads them through ReadObject, or builds a tree in memory with Add.
 * TestObject logs its page calls in calls and counts itself in liveObjects; SetUp clears both.
 * Folders have to be written before ReadObject, which builds the publication from writer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/VRSApp.h"
#include "core/app/VRSPageView.h"
#include "core/app/VRSReceiverTable.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSActionList.h"
#include "core/behaviour/VRSEvent.h"
#include "core/behaviour/VRSObjectAction.h"
#include "core/behaviour/VRSSynchronizationObjectAction.h"
#include "core/behaviour/VRSSynchronizationTrigger.h"
#include "core/publication/VRSPageInstanceCopy.h"
#include "core/publication/VRSPlayerPage.h"
#include "core/tree/VRSClassRegistry.h"
#include "core/tree/VRSObject.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/ClassRegistration.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"

namespace {

// The application as the objects see it: a real receiver table, and a record
// of every action posted or broadcast.
class RecordingApp : public VRSApp {
public:
    // Owns the posted action, so clearing the list also deletes the actions.
    struct Posted {
        uint32_t delay;
        std::unique_ptr<VRSObjectAction> action;
    };

    // Installs itself as the current application for as long as it lives; the destructor takes it
    // out again so that no pointer to a dead object remains.
    RecordingApp() { VRSSetApp(this); }
    ~RecordingApp() override { VRSSetApp(nullptr); }

    VRSResourceManager* GetResourceManager() override { return nullptr; }
    VRSSoundReceiver* GetSoundManager() override { return nullptr; }
    VRSReceiverTable& GetReceiverTable() override { return receivers; }
    VRSFXManager* GetFXManager() override { return nullptr; }
    VRSPublicationFile* GetPublicationFile() override { return nullptr; }
    VRSFileManager* GetFileManager() override { return nullptr; }
    VRSPageManager* GetPageManager() override { return nullptr; }
    VRSUpdateController* GetUpdateController() override { return nullptr; }
    VRSVariableList* GetVariables() override { return nullptr; }
    VRSScoreManager* GetScoreManager() override { return nullptr; }
    HINSTANCE__* GetInstance() override { return nullptr; }
    uint32_t GetLastTickTime() override { return 0; }
    // Asks the real table, so a lookup finds just what the objects have registered themselves.
    VRSActionReceiver* FindReceiver(const VRSObjectCode& code, const VRSObjectCode& viewCode,
                                    const VRSObjectCode& pageCode) override {
        return receivers.Find(code, viewCode, pageCode);
    }
    int32_t ReportMediaError(const char*, int32_t, int32_t) override { return 1; }
    void ReportMissingPage(const VRSObjectCode&) override {}
    void ReservedOperation() override {}
    // Throws so that a media error no test expects shows up as a failure.
    void ThrowMidiError(int32_t) override { throw std::logic_error("MIDI"); }
    void ThrowWaveError(int32_t) override { throw std::logic_error("wave"); }
    void ReportError(int32_t) override {}
    void ReportResourceError(int32_t) override {}
    bool ConfirmInternetConnection() override { return false; }
    // Takes ownership of the action and runs nothing. The order of the list is the order of
    // posting, and the condition is not looked at.
    void PostAction(uint32_t delay, VRSObjectAction* action, VRSEventCondition*) override {
        posted.push_back(Posted{delay, std::unique_ptr<VRSObjectAction>(action)});
    }
    void SendAction(VRSObjectAction&) override {}
    bool BroadcastAction(const VRSObjectAction& action) override {
        // The caller keeps its action, so a copy is stored. Clone preserves the dynamic type,
        // which lets a test cast the copy back and read its source.
        broadcast.emplace_back(action.Clone());
        return false;
    }
    VRSPublication* GetPublication() override { return nullptr; }
    VRSPalette* GetPalette() override { return nullptr; }
    bool NoInputSinceLastCheck() override { return true; }
    int32_t LaunchSearcher() override { return 0; }
    void SetBusy(bool) override {}
    bool IsBusy() override { return false; }
    uint32_t GetVersion() override { return Version; }

    // The action codes posted, in order.
    std::vector<int32_t> PostedCodes() const {
        std::vector<int32_t> codes;
        for (const Posted& post : posted)
            codes.push_back(post.action->GetActionCode());
        return codes;
    }

    VRSReceiverTable receivers;
    std::vector<Posted> posted;
    std::vector<std::unique_ptr<VRSObjectAction>> broadcast;
};

// A view {0,3,n} that is interactive unless it stands for the printer's.
class TestView : public VRSPageView {
public:
    TestView(int32_t instance, bool interactive) : VRSPageView(instance), interactive(interactive) {}
    bool Update() override { return true; }
    void InvalidateAll() override {}
    VRSPageInstance* GetPageInstance() override { return nullptr; }
    bool SetPageInstance(VRSPageInstance*) override { return true; }
    void ShowPage() override {}
    void LeavePage(VRSPageInstance*) override {}
    bool HistoryBack(VRSObjectCode&) override { return false; }
    bool HistoryForward(VRSObjectCode&) override { return false; }
    void HistoryPush(const VRSObjectCode&) override {}
    bool IsTransitionDone() override { return true; }
    bool TestAndSetNoInput() override { return true; }
    void ApplyCursor() override {}
    void OnIdle() override {}
    bool IsInteractive() const override { return interactive; }

private:
    bool interactive;
};

// What the objects of a test saw, in order.
std::vector<std::string> calls;
// Copies count as well, so a cloned tree raises it by the number of its objects. Compare it after
// a deletion to see that the children went too.
int liveObjects = 0;

// A page object of class {1,40} with the base record and nothing more.
class TestObject : public VRSObject {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(1, 40);

    // Delegates to the constructor below, so liveObjects goes up once and not twice.
    explicit TestObject(int32_t instance) : TestObject(ClassCode, instance) {}
    TestObject(VRSClassCode classCode, int32_t instance) : VRSObject(classCode, instance) { ++liveObjects; }
    // Copies just what this class adds. The clones of the children come from the base copy
    // constructor, and properties is filled afterwards because it is built after the base.
    TestObject(const TestObject& other) : VRSObject(other) {
        properties.CopyFrom(other.properties);
        ++liveObjects;
    }
    ~TestObject() override { --liveObjects; }

    VRSObject* Clone() const override { return new TestObject(*this); }
    // Gives the base access to the event list and event map. TestObject has no Read of its own, so
    // it is the base that fills them through this.
    VRSObjectObjectProperties* GetProperties() override { return &properties; }

    void BeginPageInstance(VRSPageInstance& instance, bool active) override {
        // Logs before calling the base, because the base passes the call on to the children: this
        // way a parent's line comes before theirs. Context also sees the table as it was on
        // arrival.
        calls.push_back("begin " + Name() + (active ? " active" : "") + Context());
        VRSObject::BeginPageInstance(instance, active);
    }
    void EndPageInstance(bool active) override {
        // Written before the base detaches this object, so Context tells whether the parent is
        // still in the table when the call arrives here.
        calls.push_back("end " + Name() + Context());
        VRSObject::EndPageInstance(active);
    }
    void PageShown() override {
        calls.push_back("shown " + Name());
        VRSObject::PageShown();
    }
    void Show(int32_t depth) override {
        // The base hands the children a depth one greater, so an object shown at 0 shows its
        // grandchildren at 2.
        calls.push_back("show " + Name() + " " + std::to_string(depth));
        VRSObject::Show(depth);
    }

    // Null when the child at this index is not a TestObject.
    TestObject* Child(int32_t index) { return dynamic_cast<TestObject*>(GetAt(index)); }
    // A null neighbour puts the child at the end, so children stand in the order they were added.
    // The tree owns the child; the pointer is returned so that calls can be chained, as in
    // Add(2)->Add(21).
    TestObject* Add(int32_t instance) {
        auto* child = new TestObject(instance);
        InsertAfter(child, nullptr);
        return child;
    }

private:
    std::string Name() const { return std::to_string(GetCode().instance); }
    // Whether the parent is in the receiver table at the time of the call.
    std::string Context() const {
        // The top object has no parent, or one that is no VRSObject. The cast then gives null and
        // nothing is appended.
        auto* parent = dynamic_cast<VRSObject*>(GetParent());
        return parent && parent->IsRegistered() ? " (parent attached)" : "";
    }

    VRSObjectObjectProperties properties;
};

// Stored forms of the records at the head of every object's record.
struct StoredEvent {
    // The delay at an index belongs to the action at the same index. The lists are separate
    // because the file stores the actions as records and the delays together after them.
    std::vector<int32_t> actionCodes;
    std::vector<uint32_t> delays;
};

struct StoredEntry {
    uint32_t notice;
    int32_t source; // instance of the object {1,40,n} that starts or ends
    int16_t eventIndex;
};

// Writes the receiver {1,40,99}, the action code and two zero codes. The zeros let a test see that
// posting fills in the view and the page.
void WriteAction(FolderWriter& event, int32_t actionCode) {
    event.Record(3, 1).Data().Code(1, 40, 99).I32(actionCode).Code(0, 0, 0).Code(0, 0, 0);
}

// One keyless folder holds a folder {3,0} for each event. Its actions are records inside it, and
// its own data is one 32-bit delay per action.
void WriteEvents(FolderWriter& object, const std::vector<StoredEvent>& events) {
    FolderWriter& list = object.Keyless();
    for (const StoredEvent& stored : events) {
        FolderWriter& event = list.Record(3, 0);
        for (int32_t code : stored.actionCodes)
            WriteAction(event, code);
        RecordWriter& delays = event.Data();
        for (uint32_t delay : stored.delays)
            delays.U32(delay);
    }
}

// Has no key either, so its place after the event list is what identifies it: call WriteEvents
// first. The triggers are records, while the event indexes follow in the map's own data.
void WriteMap(FolderWriter& object, const std::vector<StoredEntry>& entries, size_t indexesStored) {
    FolderWriter& map = object.Keyless();
    for (const StoredEntry& entry : entries)
        map.Record(3, 17).Data().U32(entry.notice).Code(1, 40, entry.source);
    RecordWriter& indexes = map.Data();
    // Storing fewer indexes than entries gives a map cut short. The second bound keeps a larger
    // indexesStored from running past the entries.
    for (size_t i = 0; i < indexesStored && i < entries.size(); ++i)
        indexes.I16(entries[i].eventIndex);
}

// An object folder {1,40,n} with an empty record.
FolderWriter& WriteObject(FolderWriter& parent, int32_t instance) {
    FolderWriter& object = parent.Object(1, 40, instance);
    // Both parts are written even when empty, because an object without an event map is dropped
    // when it is read as a child.
    WriteEvents(object, {});
    WriteMap(object, {}, 0);
    return object;
}

class ObjectBaseTest : public testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        liveObjects = 0;
        RegisterPlayerClasses();
        RegisterOnce(3, 1, CreateWithCode<VRSObjectAction>);
        // Lets stored folders {1,40,n} come back as TestObject, the type that Child casts to.
        RegisterOnce(1, 40, CreateWithCode<TestObject>);
        // With no object attached, the receiver table now holds one entry, the view's. The counts
        // in the tests include it.
        instance.Activate(view);
    }

    // Reads the object {1,40,1} stored in slot 0.
    std::unique_ptr<TestObject> ReadObject() {
        // Kept in the fixture so that the file stays open while the object reads itself and its
        // children. The object's code has to match the folder {1,40,1}, which it opens itself.
        publication = std::make_unique<TestPublication>(writer);
        publication->Open(SlotKey(0));
        auto object = std::make_unique<TestObject>(1);
        object->Read(publication->File());
        return object;
    }

    // Builds the notice that the object with this instance has started (700) or ended (701). A map
    // entry matches when both the notice and the source agree.
    static VRSSynchronizationObjectAction Notice(int32_t code, int32_t source) {
        VRSSynchronizationObjectAction action;
        action.SetActionCode(code);
        action.SetSource(VRSObjectCode(1, 40, source));
        return action;
    }

    // Takes an rvalue so that a notice can be built in the call, while ReceiveAction gets a named
    // object. Each call has a fresh context.
    bool Receive(VRSObject& object, VRSObjectAction&& action) {
        VRSActionContext context(app, nullptr);
        return object.ReceiveAction(action, context);
    }

    // Members are destroyed in reverse order, so declaring app first keeps the application and its
    // receiver table alive until the view and the page are gone.
    RecordingApp app;
    TestView view{1, true};
    VRSPlayerPage page{MakeClassCode(0, 4), 7};
    VRSPageInstance& instance = page; // the page's own instance, shown in the view
    PublicationWriter writer;
    std::unique_ptr<TestPublication> publication;
};

using Codes = std::vector<int32_t>;

} // namespace

TEST_F(ObjectBaseTest, ReadsTheRecordThenTheChildrenPassingOverWhatCannotBeKept) {
    FolderWriter& root = writer.Slot(0).Object(1, 40, 1);
    WriteEvents(root, {{{12}, {0}}});
    WriteMap(root, {{701, 5, 0}}, 1);
    FolderWriter& first = WriteObject(root, 2);
    WriteObject(first, 21);
    first.Object(1, 77, 1).Data().I32(0);                // a class the registry does not know
    WriteObject(first, 22);
    root.Object(1, 78, 1).Data().I32(0);                 // unknown at the top too
    FolderWriter& noMap = root.Object(1, 40, 3);         // record cut short: no event map
    WriteEvents(noMap, {{{13}, {0}}});
    WriteObject(root, 4);

    std::unique_ptr<TestObject> object = ReadObject();
    // Instances 2 and 4 remain: {1,78} cannot be made, and {1,40,3} has no event map. Dropped
    // children leave no gap, so instance 4 is at index 1.
    ASSERT_EQ(object->GetChildCount(), 2);
    EXPECT_EQ(object->Child(0)->GetCode(), VRSObjectCode(1, 40, 2));
    EXPECT_EQ(object->Child(1)->GetCode(), VRSObjectCode(1, 40, 4));
    EXPECT_EQ(object->Child(0)->GetChildCount(), 2);
    // With true the search goes below the direct children. Instance 22 is a grandchild, so the
    // same search with false finds nothing.
    EXPECT_EQ(object->FindChild(TestObject::ClassCode, 22, true), object->Child(0)->Child(1));
    EXPECT_EQ(object->FindChild(TestObject::ClassCode, 22, false), nullptr);
    EXPECT_EQ(object->FindChild(TestObject::ClassCode, 4, false), object->Child(1));
    EXPECT_EQ(object->GetProperties()->GetEvents().GetCount(), 1);
    EXPECT_EQ(object->GetProperties()->GetEventMap().GetCount(), 1);
    EXPECT_EQ(liveObjects, 5); // the object, its two children and two grandchildren
    EXPECT_FALSE(object->IsRegistered());

    // The object is not attached to a page instance, yet a notice still fires its events.
    EXPECT_TRUE(Receive(*object, Notice(701, 5)));
    EXPECT_EQ(app.PostedCodes(), Codes{12});
}

TEST_F(ObjectBaseTest, EveryMatchingEntryFiresItsEventInMapOrder) {
    FolderWriter& root = writer.Slot(0).Object(1, 40, 1);
    // Event 0 has action 30 after 10 and 31 after 21; event 1 has action 40 after 5.
    WriteEvents(root, {{{30, 31}, {10, 21}}, {{40}, {5}}});
    WriteMap(root,
             {
                 {701, 5, 0},  // fires event 0
                 {701, 6, 1},  // another object: not this notice
                 {700, 5, 1},  // the other notice
                 {701, 5, 7},  // names no event: nothing
                 {701, 5, -2}, // negative: nothing, and the search goes on
                 {701, 5, 0},  // event 0 again
                 {701, 5, 1},  // index not stored: -1 ends the search
                 {701, 5, 1},
             },
             6);
    std::unique_ptr<TestObject> object = ReadObject();

    // Entries 0 and 5 fire event 0, which posts 30 and 31 twice. Entry 6 has no stored index and
    // ends the search, so event 1 is not reached and 40 is not posted.
    EXPECT_TRUE(Receive(*object, Notice(701, 5)));
    EXPECT_EQ(app.PostedCodes(), (Codes{30, 31, 30, 31}));
    ASSERT_EQ(app.posted.size(), 4u);
    EXPECT_EQ(app.posted[1].delay, 21u);
    // This is the first action of the second firing: its delay is again the stored 10, not added
    // to the delays before it.
    EXPECT_EQ(app.posted[2].delay, 10u);

    app.posted.clear();
    EXPECT_TRUE(Receive(*object, Notice(700, 5)));
    EXPECT_EQ(app.PostedCodes(), Codes{40});

    app.posted.clear();
    // The result tells whether the code is a notice, not whether an event fired. 702 is none, so
    // it gives false; 701 without a source and 700 from an unlisted object give true but post
    // nothing.
    EXPECT_FALSE(Receive(*object, Notice(702, 5)));
    VRSObjectAction plain;
    plain.SetActionCode(701);
    EXPECT_TRUE(Receive(*object, std::move(plain)));
    EXPECT_TRUE(Receive(*object, Notice(700, 9)));
    EXPECT_TRUE(app.posted.empty());
}

TEST_F(ObjectBaseTest, HandlesTriggerOnlyWhenAMatchNamesAnEvent) {
    FolderWriter& root = writer.Slot(0).Object(1, 40, 1);
    WriteEvents(root, {{{30}, {0}}});
    // There is one event, so 0 is the one index that names it. For 701 from object 5 the first
    // match holds 3, which names nothing, and the search has to go on to the second.
    WriteMap(root, {{701, 5, 3}, {701, 5, 0}, {700, 6, 2}, {700, 7, -1}, {700, 8, -9}}, 5);
    std::unique_ptr<TestObject> object = ReadObject();

    struct Case {
        uint32_t notice;
        int32_t source;
        bool handled;
    };
    const Case cases[] = {{701, 5, true}, {700, 5, false}, {700, 6, false}, {700, 7, false},
                          {700, 8, false}, {701, 9, false}};
    for (const Case& c : cases) {
        // Stricter than ReceiveAction, which accepts a notice even if no event results: here an
        // entry with index 2, -1 or -9 gives false.
        EXPECT_EQ(object->HandlesTrigger(VRSSynchronizationTrigger(c.notice, VRSObjectCode(1, 40, c.source))),
                  c.handled)
            << c.notice << " from " << c.source;
    }
}

TEST_F(ObjectBaseTest, RecordsCutShortKeepWhatWasRead) {
    FolderWriter& root = writer.Slot(0).Object(1, 40, 1);
    FolderWriter& list = root.Keyless();
    FolderWriter& event = list.Record(3, 0);
    WriteAction(event, 30);
    event.Record(3, 1).Data().Code(1, 40, 99).I32(31).Code(0, 0, 0); // action without page code: dropped
    WriteAction(event, 32);
    WriteAction(event, 33);
    event.Data().U32(100).U32(200);                                   // three actions, two delays
    WriteMap(root, {{701, 5, 0}, {700, 5, 0}}, 1);                    // the second index missing

    std::unique_ptr<TestObject> object = ReadObject();
    VRSActionList* actions = object->GetProperties()->GetEvents().GetEvent(0)->GetActionList();
    // Delays are matched to the actions that were kept, not to the stored positions. Action 30
    // gets 100, action 32 moves up into the place of the dropped 31 and gets 200, and 33 gets 0
    // because no delay is left.
    ASSERT_EQ(actions->GetCount(), 3);
    EXPECT_EQ(actions->GetAt(0)->delay, 100u);
    EXPECT_EQ(actions->GetAt(1)->action->GetActionCode(), 32);
    EXPECT_EQ(actions->GetAt(1)->delay, 200u);
    EXPECT_EQ(actions->GetAt(2)->delay, 0u);

    // The entry for 700 lost its index, so the notice is accepted but fires nothing.
    EXPECT_TRUE(Receive(*object, Notice(700, 5)));
    EXPECT_TRUE(app.posted.empty());
    EXPECT_TRUE(Receive(*object, Notice(701, 5)));
    EXPECT_EQ(app.PostedCodes(), (Codes{30, 32, 33}));
}

TEST_F(ObjectBaseTest, AttachingGoesDownTheTreeAndDetachingComesBackUp) {
    TestObject object(1);
    TestObject* two = object.Add(2);
    two->Add(21);
    object.Add(3);

    object.BeginPageInstance(instance, true);
    object.PageShown();
    object.Show(0);
    // All three passes go depth first, in child order. The parent is registered before the call
    // reaches its children, so a child can already find it in the table.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "begin 1 active", "begin 2 active (parent attached)", "begin 21 active (parent attached)",
                         "begin 3 active (parent attached)", "shown 1", "shown 2", "shown 21", "shown 3", "show 1 0",
                         "show 2 1", "show 21 2", "show 3 1"}));
    for (int32_t n : {1, 2, 21, 3}) {
        // FindChild looks below the object it is called on, so the top object has to be handled
        // apart.
        VRSObject* found = object.GetCode().instance == n ? &object : object.FindChild(TestObject::ClassCode, n, true);
        EXPECT_EQ(app.FindReceiver(VRSObjectCode(1, 40, n), view.GetCode(), page.GetCode()), found) << n;
        EXPECT_EQ(found->GetView(), &view);
    }

    calls.clear();
    object.EndPageInstance(false);
    // The lines are logged on the way down, hence the same order as for attaching. What differs is
    // the table: a parent is still in it when its last child is told to end, and leaves it after
    // that.
    EXPECT_EQ(calls, (std::vector<std::string>{"end 1", "end 2 (parent attached)", "end 21 (parent attached)",
                                               "end 3 (parent attached)"}));
    EXPECT_EQ(app.receivers.GetCount(), 1); // only the view
    EXPECT_FALSE(object.IsRegistered());
    EXPECT_EQ(object.GetView(), nullptr);
    EXPECT_EQ(object.GetViewCode(), view.GetCode()); // the context codes keep their last values
    EXPECT_EQ(object.GetPageCode(), VRSObjectCode(0, 4, 7));
}

TEST_F(ObjectBaseTest, AttachedEventsPostActionsAddressedToTheInstance) {
    FolderWriter& root = writer.Slot(0).Object(1, 40, 1);
    WriteEvents(root, {{{30}, {0}}});
    WriteMap(root, {{701, 5, 0}}, 1);
    std::unique_ptr<TestObject> object = ReadObject();

    object->BeginPageInstance(instance, true);
    object->FireTrigger(VRSSynchronizationTrigger(701, VRSObjectCode(1, 40, 5)));
    ASSERT_EQ(app.posted.size(), 1u);
    // Both codes were stored as zeros. The posted action carries those of the view and page the
    // object is attached to, while the receiver stays as stored.
    EXPECT_EQ(app.posted[0].action->GetViewCode(), VRSObjectCode(0, 3, 1));
    EXPECT_EQ(app.posted[0].action->GetPageCode(), VRSObjectCode(0, 4, 7));
    EXPECT_EQ(app.posted[0].action->GetReceiverCode(), VRSObjectCode(1, 40, 99));
    object->EndPageInstance(false);
}

TEST_F(ObjectBaseTest, CloneHasClonedChildrenInOrderAndNoView) {
    FolderWriter& root = writer.Slot(0).Object(1, 40, 1);
    WriteEvents(root, {{{30}, {0}}});
    WriteMap(root, {{701, 5, 0}}, 1);
    WriteObject(WriteObject(root, 2), 21);
    WriteObject(root, 3);
    WriteObject(root, 4);
    std::unique_ptr<TestObject> object = ReadObject();
    // Attached before cloning, so that the null views below show the clone does not take over the
    // attachment.
    object->BeginPageInstance(instance, true);

    std::unique_ptr<VRSObject> clone(object->Clone());
    auto& copy = dynamic_cast<TestObject&>(*clone);
    ASSERT_EQ(copy.GetChildCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy.Child(i), object->Child(i));
        EXPECT_EQ(copy.Child(i)->GetCode(), object->Child(i)->GetCode());
        EXPECT_EQ(copy.Child(i)->GetParent(), &copy);
        EXPECT_EQ(copy.Child(i)->GetView(), nullptr);
    }
    EXPECT_EQ(copy.Child(0)->Child(0)->GetCode(), VRSObjectCode(1, 40, 21));
    EXPECT_EQ(copy.GetView(), nullptr);
    EXPECT_FALSE(copy.IsRegistered());
    // True for two separate objects, the original and its clone, and false for a child with
    // another code.
    EXPECT_TRUE(copy.IsSameInstance(*object));
    EXPECT_FALSE(copy.IsSameInstance(*object->Child(0)));

    // The clone has its own copy of the events and the map, and fires them without being attached.
    copy.FireTrigger(VRSSynchronizationTrigger(701, VRSObjectCode(1, 40, 5)));
    EXPECT_EQ(app.PostedCodes(), Codes{30});
    object->EndPageInstance(false);
    // Five originals, 1, 2, 21, 3 and 4, and as many clones. Deleting the clone takes its children
    // along and leaves the originals.
    EXPECT_EQ(liveObjects, 10);
    clone.reset();
    EXPECT_EQ(liveObjects, 5);
}

TEST_F(ObjectBaseTest, MediaNoticesAreBroadcastFromInteractiveViewsOnly) {
    TestView printerView(2, false);
    // A second instance of the same page, active in the view that is not interactive, so the view
    // is what separates the two attachments below.
    VRSPageInstanceCopy printed(page);
    printed.Activate(printerView);
    TestObject object(5);

    object.NotifyStarted(); // not attached
    object.BeginPageInstance(printed, true);
    object.NotifyStarted();
    object.EndPageInstance(false);
    // Covers both calls above: without a view nothing is sent, nor from a view that is not
    // interactive.
    EXPECT_TRUE(app.broadcast.empty());

    // An object may be attached again, to another instance, once it has been detached.
    object.BeginPageInstance(instance, true);
    object.NotifyStarted();
    object.NotifyEnded();
    object.EndPageInstance(false);
    ASSERT_EQ(app.broadcast.size(), 2u);
    const auto* started = dynamic_cast<const VRSSynchronizationObjectAction*>(app.broadcast[0].get());
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->GetActionCode(), 700);
    EXPECT_EQ(started->GetSource(), VRSObjectCode(1, 40, 5));
    EXPECT_EQ(started->GetViewCode(), VRSObjectCode(0, 3, 1));
    EXPECT_EQ(started->GetPageCode(), VRSObjectCode(0, 4, 7));
    EXPECT_EQ(app.broadcast[1]->GetActionCode(), 701);
}

TEST_F(ObjectBaseTest, DestructionDeletesTheChildrenAndLeavesTheTable) {
    auto object = std::make_unique<TestObject>(1);
    object->Add(2)->Add(21);
    object->Add(3);
    object->BeginPageInstance(instance, true);
    // The view and the four objects 1, 2, 21 and 3.
    EXPECT_EQ(app.receivers.GetCount(), 5);
    // Destroyed while still attached, without EndPageInstance. The destructors have to take all
    // four out of the table, or it would keep pointers to deleted objects.
    object.reset();
    EXPECT_EQ(liveObjects, 0);
    EXPECT_EQ(app.receivers.GetCount(), 1);
}
