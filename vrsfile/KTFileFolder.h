#pragma once
#include <cstdint>

#include "vrsfile/KTFileStream.h"
#include "vrsfile/KTFolder.h"
#include "vrsfile/KTMemoryFileStream.h"

// A folder whose body lies in a file. The folders of one chain read through
// one shared stream: the container's stream on the file, or the window cache
// under the in-memory folder at or above them. Every read positions that
// stream first, so a folder keeps only where its body starts in it, and its
// search, enumeration and data keep their own places as offsets in the body.
class KTFileFolder : public KTFolder {
public:
    KTFileStream& Source() const { return *source; }

protected:
    KTFileFolder() = default;

    // The place of the body's first byte in Source().
    uint32_t BodyStart() const { return bodyStart; }

    void Place(KTFileStream& newSource, uint32_t newBodyStart);
    // Reads at offset `at` of the body; false when the stream fails. Bytes
    // that the cache's window holds are copied from it directly.
    bool ReadAt(uint32_t at, void* buffer, uint32_t count, uint32_t& got) {
        if (cache && cache->CopyFromWindowAt(bodyStart + at, buffer, count)) {
            got = count;
            return true;
        }
        return ReadThroughSource(at, buffer, count, got);
    }
    // True only when all count bytes came.
    bool ReadFullyAt(uint32_t at, void* buffer, uint32_t count) {
        uint32_t got = 0;
        return ReadAt(at, buffer, count, got) && got == count;
    }

private:
    bool ReadThroughSource(uint32_t at, void* buffer, uint32_t count, uint32_t& got);

    KTFileStream* source = nullptr;
    KTMemoryFileStream* cache = nullptr; // the source when it is a window cache, else null
    uint32_t bodyStart = 0;
};
