#pragma once
#include "foundation/KTAutoPtr.h"
#include "vrsfile/VRSFileDataObject.h"

class VRSActionList;
class VRSCompiledFile;
class VRSEventCondition;

// The unit of behaviour that a trigger starts: actions, each with its own
// delay, and an optional condition that each action must pass when it falls
// due. Firing posts a clone of every action with its delay and its own clone
// of the condition, so an event can fire again while earlier clones wait.
//
// Stored form: a folder keyed by the class code holding the actions (records
// of any action class) and at most one condition that counts (the first), as
// child records in any order, and a data block of one u32 delay per action
// read, in the order the actions were read.
class VRSEvent : public VRSFileDataObject {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 0);

    // No actions and no condition.
    VRSEvent();
    // Clones the actions and the condition.
    VRSEvent(const VRSEvent& other);
    VRSEvent& operator=(const VRSEvent&) = delete;
    ~VRSEvent() override;

    // Replaces the actions with the stored ones; keeps a condition it holds.
    // A child record that fails to read or validate is dropped; delays the
    // data block lacks stay 0.
    void Read(VRSCompiledFile& file) override;
    bool Validate() override { return true; }
    // Makes an empty action list, keeps it and returns it.
    virtual VRSActionList* CreateActionList();
    virtual VRSEvent* Clone() const;

    // Posts the actions with their delays and the condition.
    void Fire();

    VRSActionList* GetActionList() const { return actions.Get(); }
    VRSEventCondition* GetCondition() const { return condition.Get(); }

private:
    // Keeps a child record that read and validated: an action joins the list
    // with delay 0, the first condition becomes the event's; anything else
    // is deleted.
    void Keep(VRSFileDataObject* record, int32_t& actionsRead);

    KTAutoPtr<VRSActionList> actions;
    KTAutoPtr<VRSEventCondition> condition;
};
