/*
 * Pairs a successful OpenFolder with one CloseFolder through the opened flag.
 */
#include "foundation/VRSFolderScope.h"

#include "foundation/VRSFile.h"
#include "foundation/VRSFileException.h"

VRSFolderScope::~VRSFolderScope() {
    if (!opened)
        return;
    // Closing runs while an exception may be unwinding the reader.
    try {
        // An exception leaving a destructor would end the program, so a failed close is dropped.
        file.CloseFolder();
    } catch (...) {
    }
}

void VRSFolderScope::Open(const VRSObjectCode& code, int keyLength, bool inMemory, bool openData) {
    if (opened || keyLength < 0 || keyLength > VRSObjectCode::StoredSize)
        throw VRSFileAssertException(__FILE__, __LINE__);
    uint8_t key[VRSObjectCode::StoredSize];
    code.ToBytes(key);
    file.OpenFolder(key, static_cast<uint32_t>(keyLength), false, inMemory, openData);
    // Set only after OpenFolder returns, so a throw there leaves the destructor nothing to close.
    opened = true;
}
