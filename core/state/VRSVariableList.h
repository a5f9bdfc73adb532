#pragma once
#include <cstdint>
#include <ctime>

#include "core/state/VRSVariable.h"
#include "foundation/KTList.h"
#include "foundation/KTString.h"

class VRSVariableNotifier;

// The publication's variables in the order of their creation. Names match
// ignoring the case of A to Z, the first variable of a name winning; a
// variable is made, empty and without a notice, by the first lookup that asks
// for it. The list owns its variables.
class VRSVariableList {
public:
    // The notifier is given to every variable the list makes.
    explicit VRSVariableList(VRSVariableNotifier* notifier = nullptr) : notifier(notifier) {}
    // Deletes the variables without notices.
    ~VRSVariableList();
    VRSVariableList(const VRSVariableList&) = delete;
    VRSVariableList& operator=(const VRSVariableList&) = delete;

    VRSVariable* Find(const KTString& name);
    VRSVariable& FindOrCreate(const KTString& name);
    // Empties each variable that exists, first to last, with its change
    // notice, and deletes it right after. No walk of the list is open while a
    // notice runs, so its handler may look variables up; the variables that
    // handlers make meanwhile are deleted too, without notices: the list
    // ends empty.
    void Clear();
    // The once-a-second refresh of the clock variables: PUBLICATION_TIME
    // holds the whole seconds of the elapsed time, the SYSTEM_TIME_ ones the
    // parts of the local time. Each is written, with its notice, only when
    // its text changes.
    void UpdateSystemVariables(uint32_t elapsedMilliseconds, const std::tm& localTime);
    // The same with the local time now, as the main loop runs it; when the
    // system gives no local time only PUBLICATION_TIME is refreshed.
    void UpdateSystemVariables(uint32_t elapsedMilliseconds);

    int32_t GetCount() const { return variables.GetCount(); }

private:
    // Deletes every variable without notices.
    void DeleteAll();
    void UpdateElapsedTime(uint32_t elapsedMilliseconds);
    void UpdateClock(const std::tm& localTime);

    KTList<VRSVariable*, 1> variables;
    VRSVariableNotifier* notifier;
};
