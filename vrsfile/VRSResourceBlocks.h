#pragma once
#include <cstdint>

// The resource blocks of the resource manager, as the readers of resource
// bytes below it (image sequences, images, wave sources) use them: a reader
// names a byte range of a resource, locks it while it reads and unlocks it
// after, and the manager keeps the bytes cached between. The manager lives
// in the player core, above these readers, and implements this.
class VRSResourceBlocks {
public:
    // Bytes of the resource; 0 for one that names nothing.
    virtual uint32_t GetResourceSize(uint32_t resource) = 0;
    // The block of that range, found or added; 0 for a resource that names
    // nothing. Exact: a block found must start at the offset.
    virtual uint32_t AddBlock(uint32_t resource, int32_t priority1, uint32_t priority2, uint32_t offset,
                              uint32_t size, bool exact, bool global) = 0;
    // Loads the block when it is not in memory; false when it cannot be read.
    virtual bool LockBlock(uint32_t block) = 0;
    virtual void UnlockBlock(uint32_t block) = 0;
    // The memory, size and offset of a locked block.
    virtual bool GetBlockData(uint32_t block, const uint8_t*& data, uint32_t& size, uint32_t& offset) = 0;

protected:
    virtual ~VRSResourceBlocks() = default;
};

// A byte range of a resource, locked for the life of this object.
class VRSLockedResourceBlock {
public:
    VRSLockedResourceBlock(VRSResourceBlocks& blocks, uint32_t resource, uint32_t offset, uint32_t size);
    VRSLockedResourceBlock(const VRSLockedResourceBlock&) = delete;
    VRSLockedResourceBlock& operator=(const VRSLockedResourceBlock&) = delete;
    ~VRSLockedResourceBlock();

    // Null when the range could not be had whole.
    const uint8_t* Data() const { return data; }
    uint32_t Size() const { return size; }

private:
    VRSResourceBlocks& blocks;
    uint32_t block = 0;
    bool locked = false;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};
