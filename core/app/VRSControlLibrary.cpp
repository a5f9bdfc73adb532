#include "core/app/VRSControlLibrary.h"

#include <ole2.h>

#include "foundation/KTLibraryEntry.h"
#include "foundation/KTString.h"

VRSControlLibrary::~VRSControlLibrary() {
    if (oleInitialised)
        OleUninitialize();
    if (module)
        FreeLibrary(module);
}

// A library or entry point that is missing leaves OLE initialised but
// unmarked, so that it is never ended: the run goes on without browsers.
void VRSControlLibrary::Load(const char* playerFolder) {
    if (module || FAILED(OleInitialize(nullptr)))
        return;
    KTString path(playerFolder);
    path += FileName;
    module = LoadLibraryA(path.CStr());
    if (!module)
        return;
    using RegisterEntry = HRESULT(__stdcall*)();
    auto registerServer = KTLibraryEntry<RegisterEntry>(module, "DllRegisterServer");
    if (!registerServer)
        return;
    registerServer();
    oleInitialised = true;
}
