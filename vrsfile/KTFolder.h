#pragma once
#include <cstdint>

// One open folder of a container. A folder hands every operation to its open
// child when it has one, so the innermost open folder does the work.
class KTFolder {
public:
    KTFolder() = default;
    KTFolder(const KTFolder&) = delete;
    KTFolder& operator=(const KTFolder&) = delete;
    virtual ~KTFolder() = default;

    virtual void CloseData() = 0;
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual bool EnumFirst(void* key, uint32_t keyLength) = 0;
    virtual bool EnumNext(void* key, uint32_t keyLength) = 0;
    virtual void OpenFolder(const void* key, uint32_t keyLength, bool inMemory, bool openData) = 0;
    // Closes the innermost folder below this one; false when this folder has
    // no open child, so that its owner closes it.
    virtual bool CloseFolder() = 0;
    virtual uint32_t GetDataLength() = 0;
    virtual uint32_t GetDataRemaining() = 0;
    virtual bool Seek(int32_t offset, int origin) = 0;
};
