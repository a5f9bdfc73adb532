#include "vrsfile/KTMemoryFileStream.h"

#include <algorithm>
#include <cstring>

void KTMemoryFileStream::Cover(const KTFileStream& base, uint32_t newLength) {
    file = base.GetFile();
    origin = base.GetPosition();
    length = newLength;
    position = 0;
    windowStart = 0;
    windowLength = 0;
}

// A view of a view reads straight through the owner, at the place its own
// source would have read for it.
KTMemoryFileStream::KTMemoryFileStream(KTMemoryFileStream& from, ViewTag)
    : source(from.source ? from.source : &from),
      origin(from.source ? from.origin + from.position : uint64_t(from.position)), length(from.length) {
    file = from.file;
}

bool KTMemoryFileStream::Read(void* buffer, uint32_t count, uint32_t& got) {
    if (source)
        return ReadThroughSource(buffer, count, got);
    return ReadWindowed(static_cast<uint8_t*>(buffer), count, got);
}

bool KTMemoryFileStream::Clone(std::unique_ptr<KTFileStream>& clone) {
    clone.reset(new KTMemoryFileStream(*this, ViewTag{}));
    return true;
}

// Fewer bytes than asked only at the end of the range or when the file
// yields no more. What the window cannot hold goes straight into the
// caller's buffer: a window between them would only add a copy.
bool KTMemoryFileStream::ReadWindowed(uint8_t* buffer, uint32_t count, uint32_t& got) {
    got = CopyFromWindow(buffer, count);
    if (count - got >= WindowSize)
        return ReadStraight(buffer + got, count - got, got);
    while (got < count && FillWindow(position))
        got += CopyFromWindow(buffer + got, count - got);
    return true;
}

// The window stays as it was: the bytes after these come in a window of
// their own when they are read.
bool KTMemoryFileStream::ReadStraight(uint8_t* buffer, uint32_t count, uint32_t& got) {
    if (position >= length || !file)
        return true;
    uint32_t read = 0;
    const bool ok = file->Seek(int64_t(origin) + position, KTFile::SeekStart) &&
                    file->Read(buffer, std::min(count, length - position), read);
    position += read;
    got += read;
    return ok;
}

bool KTMemoryFileStream::ReadThroughSource(void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    const uint32_t sourcePosition = source->position;
    const bool ok = source->Seek(int64_t(origin) + position, KTFile::SeekStart) &&
                    source->Read(buffer, count, got);
    source->position = sourcePosition;
    position += got;
    return ok;
}

uint32_t KTMemoryFileStream::CopyFromWindow(uint8_t* buffer, uint32_t count) {
    if (position < windowStart || position - windowStart >= windowLength)
        return 0;
    const uint32_t copied = std::min(count, windowLength - (position - windowStart));
    std::memcpy(buffer, window.get() + (position - windowStart), copied);
    position += copied;
    return copied;
}

// The window is read straight from the file, positioned first as every
// stream on it is. A read that ends at the range's end leaves the window
// standing, so that reading back inside it needs no read.
bool KTMemoryFileStream::FillWindow(uint32_t at) {
    if (at >= length || !file)
        return false;
    // The bytes kept and the bytes read never add up to more than the range.
    const uint32_t needed = uint32_t(std::min<uint64_t>(length, uint64_t(WindowSize) + KeptBehind));
    if (windowCapacity < needed) {
        window.reset(new uint8_t[needed]);
        windowCapacity = needed;
        windowLength = 0;
    }
    const bool follows = windowLength > 0 && at > windowStart && at - windowStart <= windowLength;
    const uint32_t kept = follows ? std::min(KeptBehind, at - windowStart) : 0;
    if (kept > 0)
        std::memmove(window.get(), window.get() + (at - kept - windowStart), kept);
    uint32_t read = 0;
    const bool ok = file->Seek(int64_t(origin) + at, KTFile::SeekStart) &&
                    file->Read(window.get() + kept, std::min(WindowSize, length - at), read);
    windowStart = at - kept;
    windowLength = ok ? kept + read : 0;
    return ok && read > 0;
}
