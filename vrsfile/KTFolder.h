#pragma once
#include <cstdint>

// One open folder of a container: its data block and the keys of its
// children. The container keeps the chain of open folders and hands these
// operations to the innermost one.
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
    virtual uint32_t GetDataLength() = 0;
    virtual uint32_t GetDataRemaining() = 0;
    virtual bool Seek(int32_t offset, int origin) = 0;
};
