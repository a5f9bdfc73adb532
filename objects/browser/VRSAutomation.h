#pragma once
#include <string>

#include <windows.h>

#include <oaidl.h>

// Calls on an automation object by name: a name looked up once per call
// (one name, the system's default locale), then a method invoked with at
// most one argument or a property read.
class VRSAutomation {
public:
    // The text in UTF-16 from the ANSI code page, as long as it needs.
    static std::wstring Wide(const char* text);
    // The id of the name; false when the object does not know it.
    static bool LookUp(IDispatch* object, const char* name, DISPID& id);
    // The method, with the argument when one is given.
    static bool CallMethod(IDispatch* object, DISPID id, VARIANT* argument = nullptr);
    // The property's value, converted to the type asked for (VT_I4,
    // VT_DISPATCH); false when it cannot be read or converted. The caller
    // owns what it gets (VariantClear).
    static bool GetProperty(IDispatch* object, DISPID id, VARTYPE type, VARIANT& value);
};
