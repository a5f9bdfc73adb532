#pragma once
#include <cstdint>
#include <cstring>
#include <memory>

#include "vrsfile/KTFileStream.h"

// A read cache over a range of a file. The owner reads the range in windows
// of up to 512 KB, so many small reads cost one platform read per window; a
// read of a window or more goes from the file straight into the caller's
// buffer, and the window is read again only when a read runs past it.
// Clones are views: they read through the owner and put its position back, so
// several views of one owner may interleave their reads. A view owns nothing
// and must not outlive the stream it was cloned from, nor the range that
// stream covered when it was cloned.
class KTMemoryFileStream : public KTFileStream {
public:
    static constexpr uint32_t WindowSize = 0x80000;
    // A new window keeps up to this many bytes of the old one just before it:
    // a folder's search starts again at its first entry, a little behind a
    // read that has just run past the old window's end.
    static constexpr uint32_t KeptBehind = 0x10000;

    // An owner of no bytes, until Cover gives it a range.
    KTMemoryFileStream() = default;
    // Owner of the length bytes that start at the base stream's position.
    KTMemoryFileStream(const KTFileStream& base, uint32_t length) { Cover(base, length); }
    KTMemoryFileStream(const KTMemoryFileStream&) = delete;

    // Makes this owner cover the length bytes from the base stream's
    // position, with its position at their start and no window yet. The base
    // reads straight from its file: a cache is never put over a cache. The
    // window buffer is kept, so that one owner serves range after range
    // without allocating again.
    void Cover(const KTFileStream& base, uint32_t length);

    // Positions count from the first byte of the range.
    bool Read(void* buffer, uint32_t count, uint32_t& got) override;
    bool Clone(std::unique_ptr<KTFileStream>& clone) override;
    bool IsMemoryStream() const override { return true; }

    // Copies count bytes at position `at` and moves the position past them
    // when the current window holds them all; false, with nothing copied,
    // when it does not (and always for a view, which has no window). The
    // many small reads of record fields take this way, without a call.
    bool CopyFromWindowAt(uint32_t at, void* buffer, uint32_t count) {
        const uint8_t* bytes = WindowAt(at, count);
        if (!bytes)
            return false;
        CopyBytes(static_cast<uint8_t*>(buffer), bytes, count);
        position = at + count;
        return true;
    }
    // The count bytes at position `at` in the current window, when it holds
    // them all; null when it does not. They stay valid until the next read
    // or Cover. The words and keys of folders are looked at here, in place,
    // without a copy.
    const uint8_t* WindowAt(uint32_t at, uint32_t count) const {
        const uint32_t offset = at - windowStart;
        if (at < windowStart || offset > windowLength || count > windowLength - offset)
            return nullptr;
        return window.get() + offset;
    }

    uint32_t GetLength() const { return length; }

private:
    struct ViewTag {};

    // Fields of a few bytes are copied here: the run time's memcpy is a call
    // through the import table that costs more than such a copy. Fields of 4
    // to 8 bytes go as two word moves (which overlap below 8): a field that
    // is loaded right after it was stored byte by byte waits for the stores
    // to drain, and the fields of records are mostly read back at once.
    static void CopyBytes(uint8_t* out, const uint8_t* in, uint32_t count) {
        if (count > 8) {
            std::memcpy(out, in, count);
        } else if (count >= 4) {
            std::memcpy(out, in, 4);
            std::memcpy(out + count - 4, in + count - 4, 4);
        } else {
            for (uint32_t i = 0; i < count; ++i)
                out[i] = in[i];
        }
    }

    // View that starts at the source's current position; made by Clone.
    KTMemoryFileStream(KTMemoryFileStream& source, ViewTag);

    bool ReadWindowed(uint8_t* buffer, uint32_t count, uint32_t& got);
    // Reads count bytes at the position into the buffer, past the window,
    // and adds what came to got.
    bool ReadStraight(uint8_t* buffer, uint32_t count, uint32_t& got);
    bool ReadThroughSource(void* buffer, uint32_t count, uint32_t& got);
    uint32_t CopyFromWindow(uint8_t* buffer, uint32_t count);
    bool FillWindow(uint32_t at);

    KTMemoryFileStream* source = nullptr; // a view's owner; null for an owner
    uint64_t origin = 0; // a view's may lie past what a position holds, and then reads nothing
    uint32_t length = 0;
    std::unique_ptr<uint8_t[]> window;
    uint32_t windowCapacity = 0;
    uint32_t windowStart = 0;
    uint32_t windowLength = 0;
};
