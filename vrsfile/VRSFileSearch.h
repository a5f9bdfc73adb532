#pragma once
#include <vector>

#include "foundation/KTString.h"

// The names (without folder) of the files that a file pattern such as
// "C:\pictures\*.*" matches, in the file system's order; folders are left
// out. None when nothing matches.
class VRSFileSearch {
public:
    static std::vector<KTString> MatchingNames(const char* pattern);
    // The drive and folder of a path, up to and with its last separator;
    // empty for a bare name.
    static KTString FolderOf(const char* path);
};
