#pragma once
#include <cstdint>

#include "core/resources/VRSResourceMemory.h"

class VRSResource;

// A byte range of a resource that is loaded into memory on its first lock,
// stays there after the last unlock, and is evicted by the resource manager
// when memory runs short. Its use stamp (the last tick time of its last lock
// or unlock) orders the eviction.
class VRSResourceBlock {
public:
    // A size that stands for "up to the end of the resource", fixed at the first load.
    static constexpr uint32_t ToEnd = 0xFFFFFFFF;

    struct Range {
        uint32_t offset;
        uint32_t size;
    };

    VRSResourceBlock(VRSResource& resource, uint32_t id, Range range, int32_t priority1, uint32_t priority2,
                     bool global, int32_t lockCount);
    ~VRSResourceBlock();
    VRSResourceBlock(const VRSResourceBlock&) = delete;
    VRSResourceBlock& operator=(const VRSResourceBlock&) = delete;

    // Loads the block when it is not loaded; false, with the lock count
    // unchanged, when it cannot be loaded.
    bool Lock();
    // An unlock without a lock changes nothing but the use stamp.
    void Unlock();
    // Reads the range from the resource's file. A range that starts beyond
    // the end of the file fails before anything is allocated; one that runs
    // past the end shrinks to what the file holds.
    bool Load();
    void Unload();

    // Whether the block holds the range: it starts at the offset (exact) or
    // not after it, and ends not before the range's end. A range up to the
    // end is held only by a block up to the end that was never loaded.
    bool Covers(uint32_t rangeOffset, uint32_t rangeSize, bool exact) const;
    // Each priority takes the smaller of its own and the given one.
    void LowerPriorities(int32_t first, uint32_t second);

    uint32_t GetId() const { return id; }
    uint32_t GetOffset() const { return offset; }
    uint32_t GetSize() const { return size; }
    const uint8_t* GetData() const { return memory.data; }
    bool IsLoaded() const { return loaded; }
    int32_t GetLockCount() const { return lockCount; }
    uint32_t GetUseStamp() const { return useStamp; }
    int32_t GetPriority1() const { return priority1; }
    uint32_t GetPriority2() const { return priority2; }

private:
    // The range's size against the file's: false when it starts beyond the end.
    bool FitToFile(uint32_t fileSize);
    bool ReadRange();
    void Stamp();

    VRSResource& resource;
    uint32_t id;
    uint32_t priority2;
    int32_t priority1;
    uint32_t useStamp = 0;
    int32_t lockCount;
    bool loaded = false;
    VRSResourceMemory memory;
    uint32_t offset;
    uint32_t size;
    bool global;
};
