#include "objects/browser/VRSAutomation.h"

#include <oleauto.h>

namespace {

constexpr LCID DefaultLocale = 0x800; // LOCALE_SYSTEM_DEFAULT

} // namespace

std::wstring VRSAutomation::Wide(const char* text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.resize(size_t(length - 1));
    return wide;
}

bool VRSAutomation::LookUp(IDispatch* object, const char* name, DISPID& id) {
    if (!object)
        return false;
    std::wstring wide = Wide(name);
    LPOLESTR names[] = {wide.data()};
    return SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, DefaultLocale, &id));
}

bool VRSAutomation::CallMethod(IDispatch* object, DISPID id, VARIANT* argument) {
    DISPPARAMS parameters = {argument, nullptr, argument ? 1u : 0u, 0};
    return SUCCEEDED(object->Invoke(id, IID_NULL, DefaultLocale, DISPATCH_METHOD, &parameters, nullptr, nullptr,
                                    nullptr));
}

bool VRSAutomation::GetProperty(IDispatch* object, DISPID id, VARTYPE type, VARIANT& value) {
    VariantInit(&value);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT read;
    VariantInit(&read);
    if (FAILED(object->Invoke(id, IID_NULL, DefaultLocale, DISPATCH_PROPERTYGET, &none, &read, nullptr, nullptr)))
        return false;
    const HRESULT converted = VariantChangeType(&value, &read, 0, type);
    VariantClear(&read);
    return SUCCEEDED(converted) && (type != VT_DISPATCH || value.pdispVal);
}
