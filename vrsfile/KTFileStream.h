#pragma once
#include <cstdint>
#include <memory>

#include "vrsfile/KTFile.h"

// A read and write position over a borrowed file. Many streams share one
// file, each with its own position, so every transfer first positions the
// file. The file must outlive every stream on it.
class KTFileStream {
public:
    KTFileStream() = default;
    explicit KTFileStream(KTFile& file) : file(&file) {}
    KTFileStream(const KTFileStream& other) = default;
    KTFileStream& operator=(const KTFileStream&) = delete;
    virtual ~KTFileStream() = default;

    // The position advances by the bytes transferred.
    virtual bool Read(void* buffer, uint32_t count, uint32_t& got);
    virtual bool Write(const void* buffer, uint32_t count, uint32_t& written);
    // Origin 0 sets the position, origin 1 moves it; any other origin, or a
    // position outside 0 to 2^32 - 1, gives false and moves nothing.
    virtual bool Seek(int64_t offset, int origin);
    // A new stream on the same file at the same position.
    virtual bool Clone(std::unique_ptr<KTFileStream>& clone);

    // Read, and true only when all count bytes came.
    bool ReadFully(void* buffer, uint32_t count) {
        uint32_t got = 0;
        return Read(buffer, count, got) && got == count;
    }

    // True for the read caches of KTMemoryFileStream, owners and views alike.
    virtual bool IsMemoryStream() const { return false; }

    uint32_t GetPosition() const { return position; }
    KTFile* GetFile() const { return file; }

protected:
    uint32_t position = 0;
    KTFile* file = nullptr;
};
