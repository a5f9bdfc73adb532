#include "vrsfile/KTImageFile.h"

#include <algorithm>
#include <cstring>

#include "foundation/VRSFileException.h"
#include "vrsfile/KTWin32File.h"

KTImageFile::~KTImageFile() = default;

bool KTImageFile::ReadTime() {
    KTWin32File onDisk(name.CStr());
    int32_t ignoredSize = 0;
    return onDisk.GetSizeAndTime(ignoredSize, modificationTime);
}

bool KTImageFile::GetTime(int32_t& time) {
    if (modificationTime == -1 && !ReadTime())
        return false;
    time = modificationTime;
    return true;
}

bool KTImageFile::Open(uint32_t flags) {
    if (loader) {
        ++openCount;
        return true;
    }
    if (!ReadTime())
        return false;
    auto opened = std::make_unique<KTImageLoader>();
    if (!opened->Load(name.CStr()))
        return false;
    loader = std::move(opened);
    transparencyKey = loader->GetTransparencyKey();
    position = 0;
    size = int32_t(loader->GetDibSize());
    openFlags = flags;
    openCount = 1;
    return true;
}

void KTImageFile::Close() {
    if (!loader || --openCount > 0)
        return;
    loader.reset();
    openCount = 0;
}

bool KTImageFile::Read(void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    if (!loader)
        throw VRSFileAssertException(__FILE__, __LINE__);
    const int64_t dibSize = loader->GetDibSize();
    if (position >= dibSize)
        return false;
    got = uint32_t(std::min<int64_t>(count, dibSize - position));
    std::memcpy(buffer, loader->GetDib() + position, got);
    return true;
}

bool KTImageFile::Write(const void*, uint32_t, uint32_t&) {
    throw VRSFileAssertException(__FILE__, __LINE__);
}

bool KTImageFile::Seek(int64_t offset, int origin) {
    if (origin == SeekEnd)
        throw VRSFileAssertException(__FILE__, __LINE__);
    if (origin != SeekStart && origin != SeekCurrent)
        return false;
    const int64_t target = origin == SeekStart ? offset : position + offset;
    if (target < 0 || target >= size)
        return false;
    position = target;
    return true;
}

bool KTImageFile::GetSizeAndTime(int32_t& outSize, int32_t& outTime) {
    int32_t time = 0;
    if (!GetTime(time))
        return false;
    if (size == -1) {
        if (!Open(OpenRead))
            return false;
        Close();
    }
    outSize = size;
    outTime = time;
    return true;
}

bool KTImageFile::Exists() {
    return KTWin32File(name.CStr()).Exists();
}

bool KTImageFile::IsSameFile(KTFile& other) {
    auto* image = dynamic_cast<KTImageFile*>(&other);
    if (!image || name != image->name)
        return false;
    int32_t mine = 0, theirs = 0;
    return GetTime(mine) && image->GetTime(theirs) && mine == theirs;
}
