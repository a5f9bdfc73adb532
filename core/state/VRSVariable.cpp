/*
 * Keeps the value as text only: SetInteger formats the number and GetInteger parses the text on
 * every call. The setters store first and notify last, so a receiver that looks the variable up
 * sees the new value.
 */
#include "core/state/VRSVariable.h"

#include "core/state/VRSVariableNotifier.h"
#include "foundation/VRSNumberText.h"

VRSVariable::VRSVariable(const KTString& name, VRSVariableNotifier* notifier) : name(name), notifier(notifier) {}

int32_t VRSVariable::GetInteger() const { return VRSNumberText::ReadLeadingInteger(value.CStr(), value.GetLength()); }

void VRSVariable::SetString(const KTString& text) {
    value = text;
    NotifyChanged();
}

void VRSVariable::SetInteger(int32_t number) {
    value = VRSNumberText::FormatInteger(number);
    NotifyChanged();
}

void VRSVariable::AppendString(const KTString& text) {
    value += text;
    NotifyChanged();
}

void VRSVariable::NotifyChanged() {
    if (notifier)
        notifier->VariableChanged(*this);
}
