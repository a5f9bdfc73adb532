#pragma once
#include <cstdint>
#include <memory>

#include "vrsfile/KTFileStream.h"

// A read cache over a range of a file. The owner reads the range in windows
// of up to 512 KB, so many small reads cost one platform read per window.
// Clones are views: they read through the owner and put its position back, so
// several views of one owner may interleave their reads. A view owns nothing
// and must not outlive the stream it was cloned from.
class KTMemoryFileStream : public KTFileStream {
public:
    static constexpr uint32_t WindowSize = 0x80000;
    // A new window keeps up to this many bytes of the old one just before it:
    // a folder's search starts again at its first entry, a little behind a
    // read that has just run past the old window's end.
    static constexpr uint32_t KeptBehind = 0x10000;

    // Owner of the length bytes that start at the base stream's position.
    KTMemoryFileStream(KTFileStream& base, uint32_t length);
    KTMemoryFileStream(const KTMemoryFileStream&) = delete;

    // Positions count from the first byte of the range.
    bool Read(void* buffer, uint32_t count, uint32_t& got) override;
    bool Clone(std::unique_ptr<KTFileStream>& clone) override;
    bool IsMemoryStream() const override { return true; }

    uint32_t GetLength() const { return length; }

private:
    struct ViewTag {};
    // View that starts at the source's current position; made by Clone.
    KTMemoryFileStream(KTMemoryFileStream& source, ViewTag);

    bool ReadWindowed(uint8_t* buffer, uint32_t count, uint32_t& got);
    bool ReadThroughSource(void* buffer, uint32_t count, uint32_t& got);
    uint32_t CopyFromWindow(uint8_t* buffer, uint32_t count);
    bool FillWindow(uint32_t at);

    KTMemoryFileStream* source = nullptr; // a view's owner; null for an owner
    std::unique_ptr<KTFileStream> rangeStream; // an owner's own clone of its base stream
    uint64_t origin = 0; // a view's may lie past what a position holds, and then reads nothing
    uint32_t length = 0;
    std::unique_ptr<uint8_t[]> window;
    uint32_t windowStart = 0;
    uint32_t windowLength = 0;
};
