#include "vrsfile/KTFileFolder.h"

void KTFileFolder::Place(KTFileStream& newSource, uint32_t newBodyStart, uint32_t newHeld) {
    source = &newSource;
    cache = newSource.IsMemoryStream() ? static_cast<KTMemoryFileStream*>(&newSource) : nullptr;
    bodyStart = newBodyStart;
    held = newHeld;
}

// The stream is never asked for more than the file holds of the body, and
// not at all past the file's end: a read that meets the end comes back short.
bool KTFileFolder::ReadThroughSource(uint32_t at, void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    const uint32_t inFile = HeldAt(at, count);
    if (inFile == 0)
        return true;
    return source->Seek(int64_t(bodyStart) + at, KTFile::SeekStart) && source->Read(buffer, inFile, got);
}
