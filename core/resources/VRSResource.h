#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/resources/VRSResourceBlock.h"
#include "core/resources/VRSResourceFile.h"
#include "foundation/VRSObjectCode.h"

class VRSResourceManager;

// What stands behind a resource id of the resource manager: the file that
// holds the bytes, the resource's size once known, how often it is open as a
// whole, the codes of the pages that use it, and its blocks.
class VRSResource {
public:
    // The resource's size while it has not been taken from the file.
    static constexpr uint32_t SizeUnknown = 0xFFFFFFFF;
    // Block numbers fill the low 16 bits of a block id; one more would name
    // the next resource.
    static constexpr uint32_t LastBlockNumber = 0xFFFF;

    // With a block size other than 0 the first block, at offset 0, is added.
    VRSResource(VRSResourceManager& manager, uint32_t id, std::unique_ptr<VRSResourceFile> file, int32_t priority1,
                uint32_t priority2, uint32_t blockSize);
    ~VRSResource();
    VRSResource(const VRSResource&) = delete;
    VRSResource& operator=(const VRSResource&) = delete;

    // Locks the whole range (the current block); counted. False when it
    // cannot be loaded or has no block, with the resource left closed.
    bool Open();
    // The matching close; the last one unlocks the whole range.
    void Close();

    // The block that holds the range (searched from the block added last),
    // its priorities lowered to the given ones; else a new block, which
    // starts locked as often as the resource is open. Its id; 0 when a new
    // block is needed and the numbers have run out (they are never reused,
    // not even after DropBlocks: a reader may still hold an old id).
    uint32_t FindOrAddBlock(uint32_t size, uint32_t offset, int32_t priority1, uint32_t priority2, bool exact,
                            bool global);
    VRSResourceBlock* FindBlock(uint32_t blockId);
    // 0 is the block added last.
    VRSResourceBlock* GetBlock(size_t index);
    size_t GetBlockCount() const { return blocks.size(); }
    // The whole-range block of the last Open or IsLoaded; null before.
    VRSResourceBlock* GetCurrentBlock() { return FindBlock(currentBlockId); }

    // Open, or some block locked.
    bool IsInUse() const;
    // Whether the whole range is in memory.
    bool IsLoaded();
    // Taken from the file the first time it is asked; SizeUnknown when the
    // file cannot tell.
    uint32_t GetSize();
    // The size of the file, learnt as a block loads.
    void TakeSize(uint32_t fileSize) { size = fileSize; }
    // Every block unloaded and deleted; the size is taken afresh, from the
    // file as it is now.
    void DropBlocks();
    bool HasChanged() { return file->HasChanged(); }

    void AddUser(const VRSObjectCode& code);
    const std::vector<VRSObjectCode>& GetUsers() const { return users; }

    uint32_t GetId() const { return id; }
    VRSResourceFile& GetFile() { return *file; }
    VRSResourceManager& GetManager() { return manager; }
    int32_t GetPriority1() const { return priority1; }
    uint32_t GetPriority2() const { return priority2; }
    int32_t GetOpenCount() const { return openCount; }

    // Calls visit(block) for every block, from the one added last.
    template <class Visit>
    void ForEachBlockNewestFirst(Visit&& visit) {
        for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
            visit(**block);
    }

private:
    // The whole range's block, found or added, and remembered as current;
    // null when it cannot be added.
    VRSResourceBlock* WholeRange();

    VRSResourceManager& manager;
    uint32_t id;
    std::unique_ptr<VRSResourceFile> file;
    uint32_t size = SizeUnknown;
    int32_t openCount = 0;
    uint32_t nextBlockNumber = 1;
    std::vector<std::unique_ptr<VRSResourceBlock>> blocks; // oldest first
    uint32_t currentBlockId = 0;
    int32_t priority1;
    uint32_t priority2;
    std::vector<VRSObjectCode> users;
};
