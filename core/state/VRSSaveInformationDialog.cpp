#include "core/state/VRSSaveInformationDialog.h"

#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <cstring>

namespace {

// Room for a full path, however short the first name was: a chosen path
// longer than the buffer fails the dialog as if it were cancelled.
constexpr int32_t PathRoom = MAX_PATH;

} // namespace

bool VRSSaveInformationDialog::Choose(const KTString& initialName, KTString& chosen) {
    char path[PathRoom] = {};
    std::memcpy(path, initialName.CStr(), size_t(std::min(initialName.GetLength(), MaxInitialName)));
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = "Text files (*.TXT)\0*.TXT\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = PathRoom;
    dialog.lpstrTitle = Title;
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    if (!GetSaveFileNameA(&dialog))
        return false;
    chosen = path;
    return true;
}
