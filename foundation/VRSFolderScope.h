#pragma once
#include "foundation/VRSObjectCode.h"

class VRSFile;

// Opens the folder of an object or record for the length of a scope and
// closes it at the end, also when the scope is left by an exception. A failed
// open closes nothing.
class VRSFolderScope {
public:
    explicit VRSFolderScope(VRSFile& file) : file(file) {}
    ~VRSFolderScope();
    VRSFolderScope(const VRSFolderScope&) = delete;
    VRSFolderScope& operator=(const VRSFolderScope&) = delete;

    // Opens the child folder of the current folder whose key is the first
    // keyLength bytes of the code's stored form (0: the next entry). Raises
    // what the file's OpenFolder raises. A scope opens one folder; a second
    // Open, or a key longer than a code, raises VRSFileAssertException.
    void Open(const VRSObjectCode& code, int keyLength, bool inMemory, bool openData);
    bool IsOpen() const { return opened; }

private:
    VRSFile& file;
    bool opened = false;
};
