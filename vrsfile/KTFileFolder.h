#pragma once
#include <algorithm>
#include <cstdint>

#include "vrsfile/KTFileStream.h"
#include "vrsfile/KTFolder.h"
#include "vrsfile/KTMemoryFileStream.h"

// A folder whose body lies in a file. The folders of one chain read through
// one shared stream: the container's stream on the file, or the window cache
// under the in-memory folder at or above them. Every read positions that
// stream first, so a folder keeps only where its body starts in it, and its
// search, enumeration and data keep their own places as offsets in the body.
// A body may run past the end of a file cut short: it keeps its length, and
// only its reads stop where the file ends.
class KTFileFolder : public KTFolder {
public:
    // A folder's body: the place of its first byte in the source stream, its
    // length, and how many of its bytes the file holds (fewer than the length
    // when the file ends inside it).
    struct Body {
        uint32_t start = 0;
        uint32_t length = 0;
        uint32_t held = 0;
    };

    KTFileStream& Source() const { return *source; }

protected:
    KTFileFolder() = default;

    // The place of the body's first byte in Source().
    uint32_t BodyStart() const { return bodyStart; }

    // How many of the count bytes at offset `at` of the body the file holds.
    uint32_t HeldAt(uint32_t at, uint32_t count) const { return at < held ? std::min(count, held - at) : 0; }

    void Place(KTFileStream& newSource, uint32_t newBodyStart, uint32_t newHeld);
    // Reads at offset `at` of the body; false when the stream fails, fewer
    // bytes than asked where the file ends. Bytes that the cache's window
    // holds are copied from it directly: a window never reaches past the
    // file's end.
    bool ReadAt(uint32_t at, void* buffer, uint32_t count, uint32_t& got) {
        if (CopyFromWindowAt(at, buffer, count)) {
            got = count;
            return true;
        }
        return ReadThroughSource(at, buffer, count, got);
    }
    // Copies the count bytes at offset `at` of the body when the cache's
    // window holds them all; false, with nothing copied, when it does not.
    bool CopyFromWindowAt(uint32_t at, void* buffer, uint32_t count) {
        return cache && cache->CopyFromWindowAt(bodyStart + at, buffer, count);
    }
    // The count bytes at offset `at` of the body in the cache's window, or
    // null when the window does not hold them all: see
    // KTMemoryFileStream::WindowAt.
    const uint8_t* WindowAt(uint32_t at, uint32_t count) const {
        return cache ? cache->WindowAt(bodyStart + at, count) : nullptr;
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
    uint32_t held = 0;
};
