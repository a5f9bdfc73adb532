#pragma once
#include <cstdint>

#include "foundation/KTString.h"

class VRSVariableNotifier;

// A named text variable of the publication. Every change of its value is
// told to its notifier, even a change to the text it already holds.
class VRSVariable {
public:
    // Without a notifier the changes go untold.
    explicit VRSVariable(const KTString& name, VRSVariableNotifier* notifier = nullptr);
    VRSVariable(const VRSVariable&) = delete;
    VRSVariable& operator=(const VRSVariable&) = delete;

    const KTString& GetName() const { return name; }
    const KTString& GetString() const { return value; }
    // Optional blanks, an optional sign and the leading digits; 0 without
    // digits; a number beyond the 32-bit range gives the nearest end of it.
    int32_t GetInteger() const;

    void SetString(const KTString& text);
    void SetInteger(int32_t number);
    void AppendString(const KTString& text);
    void NotifyChanged();

private:
    KTString name;
    KTString value;
    VRSVariableNotifier* notifier;
};
