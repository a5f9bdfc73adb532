#include "vrsfile/KTWin32File.h"

#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <climits>

namespace {

DWORD AccessFor(uint32_t flags) {
    DWORD access = 0;
    if (flags & KTFile::OpenRead)
        access |= GENERIC_READ;
    if (flags & KTFile::OpenWrite)
        access |= GENERIC_WRITE;
    return access;
}

// The deny bits say what others may not do; the platform wants what they may.
DWORD SharingFor(uint32_t flags) {
    DWORD sharing = 0;
    if (!(flags & KTFile::OpenDenyRead))
        sharing |= FILE_SHARE_READ;
    if (!(flags & KTFile::OpenDenyWrite))
        sharing |= FILE_SHARE_WRITE;
    return sharing;
}

} // namespace

KTWin32File::~KTWin32File() {
    if (handle)
        CloseHandle(handle);
}

bool KTWin32File::Open(uint32_t flags) {
    if (handle) {
        ++openCount;
        return true;
    }
    int32_t ignoredSize = 0, ignoredTime = 0;
    if ((flags & OpenRead) && !GetSizeAndTime(ignoredSize, ignoredTime))
        return false;
    const DWORD creation = (flags & OpenCreate) ? CREATE_ALWAYS : OPEN_EXISTING;
    HANDLE opened = CreateFileA(name.CStr(), AccessFor(flags), SharingFor(flags), nullptr, creation, 0,
                                nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    handle = opened;
    position = 0;
    openCount = 1;
    openFlags = flags;
    return true;
}

void KTWin32File::Close() {
    if (!handle || --openCount > 0)
        return;
    CloseHandle(handle);
    handle = nullptr;
    position = -1;
    openCount = 0;
}

void KTWin32File::Advance(bool ok, uint32_t count) {
    if (!ok)
        position = -1;
    else if (position >= 0)
        position += count;
}

bool KTWin32File::Read(void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    if (!handle)
        return false;
    DWORD read = 0;
    const bool ok = ReadFile(handle, buffer, count, &read, nullptr) != 0;
    got = read;
    Advance(ok, got);
    return ok;
}

bool KTWin32File::Write(const void* buffer, uint32_t count, uint32_t& written) {
    written = 0;
    if (!handle)
        return false;
    DWORD done = 0;
    const bool ok = WriteFile(handle, buffer, count, &done, nullptr) != 0;
    written = done;
    Advance(ok, done);
    return ok && done == count;
}

bool KTWin32File::Seek(int64_t offset, int origin) {
    static const DWORD methods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    if (!handle || origin < SeekStart || origin > SeekEnd)
        return false;
    if (origin == SeekStart && position >= 0 && offset == position)
        return true;
    LARGE_INTEGER distance, reached;
    distance.QuadPart = offset;
    const bool ok = SetFilePointerEx(handle, distance, &reached, methods[origin]) != 0;
    position = ok ? reached.QuadPart : -1;
    return ok;
}

bool KTWin32File::GetSizeAndTime(int32_t& outSize, int32_t& outTime) {
    struct _stat64 status;
    if (_stat64(name.CStr(), &status) != 0)
        return false;
    if (size == -1)
        size = static_cast<int32_t>(std::min<int64_t>(status.st_size, INT32_MAX));
    if (modificationTime == -1)
        modificationTime = static_cast<int32_t>(status.st_mtime);
    outSize = size;
    outTime = modificationTime;
    return true;
}

bool KTWin32File::Exists() {
    int32_t ignoredSize = 0, ignoredTime = 0;
    return GetSizeAndTime(ignoredSize, ignoredTime);
}

int64_t KTWin32File::Tell() {
    if (!handle)
        return -1;
    if (position < 0 && !Seek(0, SeekCurrent))
        return -1;
    return position;
}
