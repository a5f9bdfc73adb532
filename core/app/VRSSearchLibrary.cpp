#include "core/app/VRSSearchLibrary.h"

#include "core/app/VRSApp.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "foundation/KTLibraryEntry.h"
#include "foundation/KTString.h"

namespace {

using DictionaryEntry = void(__stdcall*)(const uint8_t* bytes, uint32_t count);
using LaunchEntry = void(__stdcall*)(HWND window, VRSSearchCallback callback, void* player);

// The callback names no library: the one whose window is open.
VRSSearchLibrary* searching = nullptr;

} // namespace

VRSSearchLibrary::~VRSSearchLibrary() {
    if (searching == this)
        searching = nullptr;
    if (module)
        FreeLibrary(module);
}

HMODULE VRSSearchLibrary::LoadFrom(const char* folder) {
    KTString path(folder);
    path += FileName;
    return LoadLibraryA(path.CStr());
}

void VRSSearchLibrary::Load(const char* playerFolder, std::vector<uint8_t> dictionary) {
    if (dictionary.empty() || module)
        return;
    module = LoadFrom(playerFolder);
    if (!module) {
        char system[MAX_PATH + 1] = {};
        const UINT length = GetSystemDirectoryA(system, MAX_PATH - 1);
        if (length == 0 || length >= MAX_PATH - 1)
            return;
        system[length] = '\\';
        module = LoadFrom(system);
    }
    if (!module)
        return;
    if (auto loadDictionary = KTLibraryEntry<DictionaryEntry>(module, "loadDictionary")) {
        loadDictionary(dictionary.data(), uint32_t(dictionary.size()));
        available = true;
    }
    isSearcherMessage = KTLibraryEntry<MessageEntry>(module, "isSearcherMessage");
}

void VRSSearchLibrary::Launch(HWND window, void* player) {
    if (!available || open)
        return;
    auto launchSearcher = KTLibraryEntry<LaunchEntry>(module, "launchSearcher");
    if (!launchSearcher)
        return;
    searching = this;
    open = true;
    launchSearcher(window, OnResult, player);
}

bool VRSSearchLibrary::TakesMessage(const MSG& message) {
    if (!open || !isSearcherMessage)
        return false;
    uint8_t handled = 0;
    isSearcherMessage(&handled, &message);
    return handled != 0;
}

// A choice goes to the page it names in the last view of the list, as a
// go-to-page action sent to the player at once.
void __stdcall VRSSearchLibrary::OnResult(const VRSSearchResult* result) {
    if (!searching)
        return;
    searching->open = false;
    VRSApp* app = VRSGetApp();
    if (!result || !app)
        return;
    VRSPlayerGotoPageAction action;
    action.SetReceiverCode(VRSObjectCode(0, 0, 1));
    action.SetActionCode(VRSActionCode::GotoPage);
    action.SetTarget(VRSObjectCode(0, 4, result->page));
    action.SetViewSelector(VRSObjectCode(0, 0, 5));
    app->SendAction(action);
}
