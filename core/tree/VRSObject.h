#pragma once
#include <cstdint>

// The platform names its resource lookup FindResource too, as a macro; the
// object base's own FindResource must not turn into FindResourceA wherever
// the platform's header comes first. The platform's stays FindResourceA.
#include <windows.h>
#undef FindResource

#include "core/app/VRSActionReceiver.h"
#include "core/behaviour/VRSEventList.h"
#include "core/behaviour/VRSEventMap.h"
#include "core/tree/VRSContainerCursor.h"
#include "core/tree/VRSRecursiveObjectContainer.h"
#include "foundation/KTString.h"
#include "vrsfile/VRSObjectProperties.h"

class VRSCompiledFile;
class VRSPageInstance;
class VRSPageView;
class VRSResourceObject;
class VRSTrigger;

// The base of every page object. It is an action receiver, addressed by its
// own code within the view and page it is shown in, and a node of the object
// tree whose children are page objects too. While its page instance is shown
// it is attached: it knows the view, is entered in the receiver table and
// its events' actions carry that view's and page's codes; it then turns
// triggers into the posting of its events' actions.
class VRSObject : public VRSActionReceiver, public VRSRecursiveObjectContainer {
public:
    // The head of every object's record: the events and the map from stored
    // triggers to them, each in a sub-record of its own (the event list's
    // first, then the map's).
    class VRSObjectObjectProperties : public VRSObjectProperties {
    public:
        // Code {0,0,0}, no events.
        VRSObjectObjectProperties();
        ~VRSObjectObjectProperties() override;

        void Read(VRSCompiledFile& file) override;
        // Deep copy of the other record's events and map.
        void CopyFrom(const VRSObjectProperties& other) override;
        // The events' actions take the instance's view and page codes.
        void Bind(const VRSPageInstance& instance);

        VRSEventList& GetEvents() { return events; }
        VRSEventMap& GetEventMap() { return eventMap; }

    protected:
        // A new record of the kind's class with the values of this one.
        template <class Record>
        static VRSObjectProperties* CloneOf(const Record& record) {
            auto* copy = new Record;
            copy->CopyFrom(record);
            return copy;
        }

    private:
        VRSEventList events;
        VRSEventMap eventMap; // destroyed before the events it names
    };

    // Not attached, context codes {0,0,0}, not registered.
    VRSObject(VRSClassCode classCode, int32_t instance);
    // The same code and context codes, not attached, and a clone of every
    // child, in order.
    VRSObject(const VRSObject& other);
    VRSObject& operator=(const VRSObject&) = delete;
    // Removes and deletes the children, first to last.
    ~VRSObject() override;

    // Inside the object's own folder: the record, then the children.
    void Read(VRSCompiledFile& file) override;
    bool Validate() override;
    // Synchronisation notices (700 started, 701 ended) fire the triggers
    // that name the object they come from; every other code is not handled.
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    VRSObjectCode GetViewCode() const override { return viewCode; }
    VRSObjectCode GetPageCode() const override { return pageCode; }

    // Attaches the object and then its children to a page instance being
    // shown. `active` is handed down unchanged; graphical objects take it for
    // their parent's visibility.
    virtual void BeginPageInstance(VRSPageInstance& instance, bool active);
    // Detaches the children and then the object; the context codes stay.
    virtual void EndPageInstance(bool active);
    // The page instance has started: the same for every direct child.
    virtual void PageShown();
    virtual void Show(int32_t depth);
    virtual void Hide(int32_t depth);
    // A copy made by the concrete class's copy constructor, owned by the caller.
    virtual VRSObject* Clone() const = 0;

    // The concrete class's embedded record.
    VRSObjectObjectProperties* GetProperties() override = 0;

    // Runs the event of every map entry whose trigger matches, in map order;
    // an event named by two matching entries runs twice.
    void FireTrigger(const VRSTrigger& trigger);
    // Whether some matching entry names an event of the list.
    bool HandlesTrigger(const VRSTrigger& trigger);
    // The first object among the direct children (or, with `recursive`, in
    // the subtree in pre-order) whose code is (class code, instance).
    VRSObject* FindChild(VRSClassCode classCode, int32_t instance, bool recursive);
    // The n-th (from 0) direct child that is a resource object; null past the last.
    VRSResourceObject* GetResourceAt(int32_t n);
    // The first direct child that is a resource object with that code.
    VRSResourceObject* FindResource(VRSClassCode classCode, int32_t instance);
    // The full path of the outside file that the first resource child names;
    // false when there is none or its path does not resolve.
    bool GetResourceFilePath(KTString& path);
    // The same code, page code and view code.
    bool IsSameInstance(const VRSObject& other) const;
    // Broadcast that the object's media started or ended, to every object of
    // every page shown; only from an interactive view.
    void NotifyStarted();
    void NotifyEnded();

    VRSPageView* GetView() const { return view; }

    // Calls visit(object) for every direct child of the node that is an
    // object, in order.
    template <class Visit>
    static void ForEachObjectIn(VRSRecursiveObjectContainer& node, Visit&& visit) {
        VRSForEachChildOfKind<VRSObject>(node, [&visit](VRSRecursiveObjectContainer&, VRSObject& object) {
            visit(object);
        });
    }
    // Appends to the target a clone of every object among the source's
    // direct children, in order. A clone that cannot be appended is deleted;
    // those appended before it stay with the target.
    static void AppendClonesOf(const VRSRecursiveObjectContainer& source, VRSRecursiveObjectContainer& target);

private:
    void Notify(int32_t notice);
    void DeleteChildren();

    VRSPageView* view = nullptr;
    VRSObjectCode viewCode{0, 0, 0};
    VRSObjectCode pageCode{0, 0, 0};
};
