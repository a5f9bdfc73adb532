#include "vrsfile/KTMemoryFileStream.h"

#include <algorithm>
#include <cstring>

KTMemoryFileStream::KTMemoryFileStream(KTFileStream& base, uint32_t length) : length(length) {
    file = base.GetFile();
    if (base.Clone(rangeStream))
        origin = rangeStream->GetPosition();
}

KTMemoryFileStream::KTMemoryFileStream(KTMemoryFileStream& source, ViewTag)
    : source(&source), origin(source.position), length(source.length) {
    file = source.file;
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
// yields no more.
bool KTMemoryFileStream::ReadWindowed(uint8_t* buffer, uint32_t count, uint32_t& got) {
    got = CopyFromWindow(buffer, count);
    while (got < count && FillWindow(position))
        got += CopyFromWindow(buffer + got, count - got);
    return true;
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

bool KTMemoryFileStream::FillWindow(uint32_t at) {
    windowLength = 0;
    if (at >= length || !rangeStream)
        return false;
    if (!window)
        window.reset(new uint8_t[std::min(WindowSize, length)]);
    uint32_t read = 0;
    if (!rangeStream->Seek(int64_t(origin) + at, KTFile::SeekStart) ||
        !rangeStream->Read(window.get(), std::min(WindowSize, length - at), read))
        return false;
    windowStart = at;
    windowLength = read;
    return read > 0;
}
