/*
 * Reads a file forward through one buffer: Open takes the size by seeking to the end and back,
 * reads drain the buffer and refill it, and bufferEnd moves with each refill so that Position can
 * be worked out.
 */
#include "imagefilters/VRSFilterFile.h"

#include <algorithm>
#include <cstring>

VRSFilterFile::~VRSFilterFile() {
    if (file)
        std::fclose(file);
}

bool VRSFilterFile::Open(const char* path) {
    file = std::fopen(path, "rb");
    if (!file)
        return false;
    if (fseeko64(file, 0, SEEK_END) != 0)
        return false;
    size = ftello64(file);
    return size >= 0 && Seek(0);
}

bool VRSFilterFile::Read(void* into, size_t count) {
    auto* out = static_cast<uint8_t*>(into);
    while (count > 0) {
        if (next == end && !Refill())
            return false;
        size_t taken = std::min(count, size_t(end - next));
        std::memcpy(out, next, taken);
        next += taken;
        out += taken;
        count -= taken;
    }
    return true;
}

bool VRSFilterFile::Skip(int64_t count) {
    // Comparing with Remaining first keeps the sum within the file, so a huge count cannot
    // overflow it.
    return count >= 0 && count <= Remaining() && Seek(Position() + count);
}

bool VRSFilterFile::Seek(int64_t position) {
    if (!file || position < 0 || position > size || fseeko64(file, position, SEEK_SET) != 0)
        return false;
    // Dropping the buffered bytes leaves next equal to end, so Position gives the new offset and
    // the next read refills from there.
    bufferEnd = position;
    next = end = buffer.data();
    return true;
}

bool VRSFilterFile::Refill() {
    if (!file)
        return false;
    size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    next = buffer.data();
    end = next + got;
    bufferEnd += int64_t(got);
    return got > 0;
}
