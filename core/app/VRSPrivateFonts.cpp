#include "core/app/VRSPrivateFonts.h"

#include <windows.h>

namespace {

constexpr const char* FontPatterns[] = {"*.fon", "*.fnt", "*.ttf", "*.fot"};

} // namespace

void VRSPrivateFonts::AddFolder(const KTString& folder) {
    for (const char* pattern : FontPatterns)
        AddFiles(folder, pattern);
}

void VRSPrivateFonts::AddFiles(const KTString& folder, const char* pattern) {
    KTString search(folder);
    search += pattern;
    WIN32_FIND_DATAA entry;
    HANDLE found = FindFirstFileA(search.CStr(), &entry);
    if (found == INVALID_HANDLE_VALUE)
        return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        KTString path(folder);
        path += entry.cFileName;
        Add(path);
    } while (FindNextFileA(found, &entry));
    FindClose(found);
}

bool VRSPrivateFonts::Add(const KTString& path) {
    if (AddFontResourceA(path.CStr()) == 0)
        return false;
    files.Append(path);
    return true;
}

void VRSPrivateFonts::RemoveAll() {
    KTString path;
    while (files.GetAt(path, 0)) {
        files.RemoveValue(path);
        RemoveFontResourceA(path.CStr());
    }
}
