#include "vrsfile/VRSFileSearch.h"

#include <cstdint>
#include <cstring>

#include <windows.h>

std::vector<KTString> VRSFileSearch::MatchingNames(const char* pattern) {
    std::vector<KTString> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

KTString VRSFileSearch::FolderOf(const char* path) {
    size_t end = std::strlen(path);
    while (end > 0 && path[end - 1] != '\\' && path[end - 1] != '/' && path[end - 1] != ':')
        --end;
    return KTString(path, int32_t(end));
}
