#pragma once
#include <cstdint>

#include "foundation/KTString.h"

// A file that is opened and closed in nested pairs: only the Close that
// matches the first successful Open releases it. Failures are reported by the
// results; nothing here raises.
class KTFile {
public:
    // Open flags.
    static constexpr uint32_t OpenRead = 0x01;
    static constexpr uint32_t OpenWrite = 0x02;
    static constexpr uint32_t OpenCreate = 0x04;    // always a new file; without it the file must exist
    static constexpr uint32_t OpenDenyRead = 0x08;  // others may not read
    static constexpr uint32_t OpenDenyWrite = 0x10; // others may not write

    // Seek origins.
    static constexpr int SeekStart = 0;
    static constexpr int SeekCurrent = 1;
    static constexpr int SeekEnd = 2;

    explicit KTFile(const char* name) : name(name) {}
    KTFile(const KTFile&) = delete;
    KTFile& operator=(const KTFile&) = delete;
    virtual ~KTFile() = default;

    virtual bool Open(uint32_t flags) = 0;
    virtual void Close() = 0;
    virtual bool Read(void* buffer, uint32_t count, uint32_t& got) = 0;
    virtual bool Write(const void* buffer, uint32_t count, uint32_t& written) = 0;
    virtual bool Seek(int64_t offset, int origin) = 0;
    // Size in bytes and modification time in seconds since 1 January 1970.
    virtual bool GetSizeAndTime(int32_t& outSize, int32_t& outTime) = 0;
    virtual bool Exists() = 0;
    // The current position; -1 while closed.
    virtual int64_t Tell() = 0;
    // Same name (case-sensitive), same size and same modification time.
    virtual bool IsSameFile(KTFile& other);

    const KTString& GetName() const { return name; }
    uint32_t GetOpenFlags() const { return openFlags; }
    int32_t GetOpenCount() const { return openCount; }

protected:
    KTString name;
    uint32_t openFlags = 0;
    int32_t openCount = 0;
    int32_t size = -1;
    int32_t modificationTime = -1;
};
