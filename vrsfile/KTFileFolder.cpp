#include "vrsfile/KTFileFolder.h"

void KTFileFolder::Place(KTFileStream& newSource, uint32_t newBodyStart) {
    source = &newSource;
    cache = newSource.IsMemoryStream() ? static_cast<KTMemoryFileStream*>(&newSource) : nullptr;
    bodyStart = newBodyStart;
}

bool KTFileFolder::ReadThroughSource(uint32_t at, void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    return source->Seek(int64_t(bodyStart) + at, KTFile::SeekStart) && source->Read(buffer, count, got);
}
