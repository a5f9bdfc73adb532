#include "vrsfile/KTFileStream.h"

#include <cstdint>

bool KTFileStream::Read(void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    if (!file || !file->Seek(position, KTFile::SeekStart))
        return false;
    const bool ok = file->Read(buffer, count, got);
    position += got;
    return ok;
}

bool KTFileStream::Write(const void* buffer, uint32_t count, uint32_t& written) {
    written = 0;
    if (!file || !file->Seek(position, KTFile::SeekStart))
        return false;
    const bool ok = file->Write(buffer, count, written);
    position += written;
    return ok;
}

bool KTFileStream::Seek(int64_t offset, int origin) {
    int64_t target = 0;
    if (origin == KTFile::SeekStart)
        target = offset;
    else if (origin == KTFile::SeekCurrent)
        target = int64_t(position) + offset;
    else
        return false;
    if (target < 0 || target > int64_t(UINT32_MAX))
        return false;
    position = static_cast<uint32_t>(target);
    return true;
}

bool KTFileStream::Clone(std::unique_ptr<KTFileStream>& clone) {
    clone = std::make_unique<KTFileStream>(*this);
    return true;
}
