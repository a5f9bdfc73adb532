/*
 * Owns the variables, finds them by name ignoring letter case, and keeps the time variables
 * current. Lookups walk the list from the front, and FindOrCreate makes what is missing. Since
 * each setter sends a notice whose handlers may look up, add or clear variables, clearing works
 * from a snapshot and the time updates write only values that differ.
 */
#include "core/state/VRSVariableList.h"

#include <ctime>
#include <vector>

#include "foundation/KTListCursor.h"
#include "foundation/VRSLetterCase.h"
#include "foundation/VRSNumberText.h"

namespace {

// The order is that of tm_wday and tm_mon, which count from 0 at Sunday and January.
constexpr const char* Weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

template <int N>
KTString NameAt(const char* const (&names)[N], int index) {
    return index >= 0 && index < N ? KTString(names[index]) : KTString("???");
}

// Decimal, with zeros in front up to the given number of digits.
KTString Padded(int32_t value, int32_t digits) {
    KTString number = VRSNumberText::FormatInteger(value);
    KTString text;
    // With two digits 7 becomes "07", while 123 stays whole; a negative number gets no zeros.
    for (int32_t missing = digits - number.GetLength(); value >= 0 && missing > 0; --missing)
        text += "0";
    text += number;
    return text;
}

} // namespace

VRSVariableList::~VRSVariableList() { DeleteAll(); }

// Deletes without setting the values first, so no notices are sent.
void VRSVariableList::DeleteAll() {
    VRSVariable* variable = nullptr;
    while (variables.GetAt(variable, 0)) {
        variables.RemoveValue(variable);
        delete variable;
    }
}

VRSVariable* VRSVariableList::Find(const KTString& name) {
    KTListCursor<KTList<VRSVariable*, 1>> walk(variables);
    VRSVariable* variable = nullptr;
    for (bool more = walk.First(variable); more; more = walk.Next(variable))
        if (VRSLetterCase::EqualIgnoringCase(variable->GetName(), name))
            return variable;
    return nullptr;
}

VRSVariable& VRSVariableList::FindOrCreate(const KTString& name) {
    if (VRSVariable* found = Find(name))
        return *found;
    // The spelling of the first lookup becomes the name; the variable starts empty, and making it
    // sends no notice.
    VRSVariable* made = new VRSVariable(name, notifier);
    try {
        variables.Append(made);
    } catch (...) {
        delete made;
        throw;
    }
    return *made;
}

// The variables that exist are taken by identity, not by position: a
// handler that looks up a variable already deleted makes it again, at the
// end of the list.
void VRSVariableList::Clear() {
    std::vector<VRSVariable*> existing;
    VRSVariable* variable = nullptr;
    for (int32_t i = 0; variables.GetAt(variable, i); ++i)
        existing.push_back(variable);
    for (VRSVariable* original : existing) {
        // A handler of an earlier notice may have deleted this one. Contains compares only the
        // pointer, so asking is fine even then.
        if (!variables.Contains(original))
            continue;
        // Emptied while still in the list, so that handlers looking it up find the empty value.
        original->SetString(KTString());
        variables.RemoveValue(original);
        delete original;
    }
    // Removes what handlers made during the loop, without notices.
    DeleteAll();
}

void VRSVariableList::UpdateSystemVariables(uint32_t elapsedMilliseconds, const std::tm& localTime) {
    UpdateElapsedTime(elapsedMilliseconds);
    UpdateClock(localTime);
}

void VRSVariableList::UpdateSystemVariables(uint32_t elapsedMilliseconds) {
    const std::time_t now = std::time(nullptr);
    // Copied at once: the notices of the elapsed time run before the clock's.
    const std::tm* shared = std::localtime(&now);
    const bool known = shared != nullptr;
    const std::tm localTime = known ? *shared : std::tm{};
    UpdateElapsedTime(elapsedMilliseconds);
    // When the local time cannot be had, the clock variables keep their last values and only the
    // elapsed time moves on.
    if (known)
        UpdateClock(localTime);
}

void VRSVariableList::UpdateElapsedTime(uint32_t elapsedMilliseconds) {
    VRSVariable& elapsed = FindOrCreate("PUBLICATION_TIME");
    const int32_t seconds = int32_t(elapsedMilliseconds / 1000);
    // 2999 ms gives 2 seconds. A new variable is empty and reads as 0, so during the first second
    // it stays empty and no notice goes out.
    if (seconds != elapsed.GetInteger())
        elapsed.SetInteger(seconds);
}

void VRSVariableList::UpdateClock(const std::tm& localTime) {
    // All the texts are made before the first setter runs its handlers. tm_year counts from 1900,
    // so 124 gives "2024"; the sum is taken in 64 bits.
    const struct {
        const char* name;
        KTString text;
    } clock[] = {
        {"SYSTEM_TIME_DAY", NameAt(Weekdays, localTime.tm_wday)},
        {"SYSTEM_TIME_MONTH", NameAt(Months, localTime.tm_mon)},
        {"SYSTEM_TIME_DATE", Padded(localTime.tm_mday, 2)},
        {"SYSTEM_TIME_HOUR", Padded(localTime.tm_hour, 2)},
        {"SYSTEM_TIME_MINUTE", Padded(localTime.tm_min, 2)},
        {"SYSTEM_TIME_SECOND", Padded(localTime.tm_sec, 2)},
        {"SYSTEM_TIME_YEAR", Padded(int32_t(int64_t(localTime.tm_year) + 1900), 4)},
    };
    for (const auto& part : clock) {
        VRSVariable& variable = FindOrCreate(part.name);
        // Only changed parts send notices: going from 10:59:59 to 11:00:00 sends three, for the
        // hour, minute and second.
        if (variable.GetString() != part.text)
            variable.SetString(part.text);
    }
}
