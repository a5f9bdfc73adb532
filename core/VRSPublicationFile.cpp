/*
 * Keeps one read-only handle behind a count; the handle is valid only while the count is above
 * zero.
 */
#include "core/VRSPublicationFile.h"

#include <windows.h>

VRSPublicationFile::~VRSPublicationFile() {
    if (openCount > 0)
        CloseHandle(handle);
}

bool VRSPublicationFile::Acquire() {
    if (openCount > 0) {
        ++openCount;
        return true;
    }
    HANDLE file = CreateFileA(path.CStr(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed open leaves the count at 0, so a later Acquire tries again.
    if (file == INVALID_HANDLE_VALUE)
        return false;
    handle = file;
    openCount = 1;
    return true;
}

void VRSPublicationFile::Release() {
    if (openCount <= 0)
        return;
    if (--openCount == 0) {
        CloseHandle(handle);
        handle = nullptr;
    }
}
