#pragma once
#include <windows.h>

// The function a loaded library exports under the name, as the type the
// caller declares for it; null without a module or without the name.
template <class Function>
Function KTLibraryEntry(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
