#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/resources/VRSInternalResourceIdentifier.h"
#include "core/resources/VRSResource.h"
#include "core/resources/VRSResourceMemory.h"
#include "foundation/VRSObjectCode.h"
#include "vrsfile/KTPackedDib.h"
#include "vrsfile/VRSResourceBlocks.h"

class VRSExternalResourceIdentifier;
class VRSResourceFile;

// The cache of the publication's pictures, sequences, sounds, videos and
// texts. Readers register a resource (a file beside the publication or a
// top-level slot of the publication file), get its id, and lock the bytes
// they need while they use them. Loaded bytes stay after the last unlock
// until memory runs short: then the least recently used unlocked block goes,
// those of pages neither shown nor about to be shown first. The pages shown
// (active) and the pages likely next (wanted) also decide what idle time
// preloads, one resource per idle pass.
//
// A resource id is its number shifted left by 16; a block id adds the
// block's number in the low 16 bits. 0 names nothing, and every operation on
// an id that names nothing does nothing. The readers of resource bytes below
// the core (images, image sequences) reach it as their VRSResourceBlocks.
class VRSResourceManager : public VRSResourceBlocks {
public:
    static constexpr uint32_t MinimumBudget = 4194304;
    // What a 32-bit process can sensibly hold in loaded resources; a budget
    // beyond it would never evict and end in an allocation failure instead.
    // The picture readers refuse any picture larger than it.
    static constexpr uint32_t MaximumBudget = 256u << 20;
    static_assert(MaximumBudget == KTPackedDib::LargestPicture, "a picture larger than the budget could never be held");
    // Allocations of at most this many bytes come from the heap.
    static constexpr uint32_t LargestSmall = 32767;
    static constexpr int32_t MaxAllocations = 10000;
    static constexpr int32_t MaxLarge = 200;
    static constexpr int32_t MaxSmall = 100;
    // Pages an active page can mark as wanted.
    static constexpr size_t MaxWanted = 10;

    VRSResourceManager();
    ~VRSResourceManager() override;
    VRSResourceManager(const VRSResourceManager&) = delete;
    VRSResourceManager& operator=(const VRSResourceManager&) = delete;

    // Registers a resource, or finds the one with an equal identifier; with
    // a block size other than 0 its block at offset 0 of that size is found
    // or added. 0 when the file does not exist (after the application's
    // media-error hook gave up) or the slot is missing or empty.
    uint32_t AddExternal(const VRSExternalResourceIdentifier& identifier, int32_t priority1, uint32_t priority2,
                         uint32_t blockSize);
    uint32_t AddInternal(const VRSInternalResourceIdentifier& identifier, int32_t priority1, uint32_t priority2,
                         uint32_t blockSize);
    // 0 also when a new block is needed and the resource's block numbers
    // have run out (VRSResource::LastBlockNumber).
    uint32_t AddBlock(uint32_t resourceId, int32_t priority1, uint32_t priority2, uint32_t offset, uint32_t size,
                      bool exact, bool global) override;
    // The resource's file, open for a reader that streams from it; a file
    // that cannot be opened is reported (resource error 1).
    bool OpenFile(uint32_t resourceId);
    void CloseFile(uint32_t resourceId);
    void RemoveResource(uint32_t resourceId);

    // The whole range locked in memory, counted; CloseResource unlocks.
    bool OpenResource(uint32_t resourceId) override;
    void CloseResource(uint32_t resourceId) override;
    // The data and size of the resource's whole range (after OpenResource);
    // false, with null and 0, while it is not loaded.
    bool GetResourceData(uint32_t resourceId, const uint8_t*& data, uint32_t& size) override;
    bool LockBlock(uint32_t blockId) override;
    void UnlockBlock(uint32_t blockId) override;
    // Valid while the block is locked; false when it is not loaded.
    bool GetBlockData(uint32_t blockId, const uint8_t*& data, uint32_t& size, uint32_t& offset) override;

    int32_t GetResourceType(uint32_t resourceId) override;
    uint32_t GetResourceSize(uint32_t resourceId) override;
    int32_t GetPictureKey(uint32_t resourceId) override;
    VRSResourceFile* GetFile(uint32_t resourceId);
    VRSResource* GetResource(uint32_t resourceOrBlockId);

    // Two thirds of the memory free (at least MinimumBudget, at most
    // MaximumBudget); evicts while more is held. False.
    bool RecomputeBudget();
    static uint32_t BudgetFor(int64_t freeMemory);

    // Memory for a block: evicts first while the budget or the count limits
    // are reached (they are soft: with nothing left to evict the allocation
    // goes ahead). Raises VRSNewFailException when there is none.
    VRSResourceMemory Alloc(uint32_t bytes, bool forceGlobal);
    void Free(const VRSResourceMemory& memory, uint32_t bytes);
    // Every block of the resource unloaded and deleted.
    void DropAllBlocks(VRSResource& resource);
    // The least recently used unlocked loaded block of the size classes
    // allowed, stamped before the last tick, unloaded; false when none is.
    bool Evict(bool large, bool small);

    void AddUser(uint32_t resourceId, const VRSObjectCode& code);
    // A page counts as active for as long as some view shows it: each view
    // that shows it adds it, each that leaves it removes it once. The last
    // removal forgets what the page wanted and the preload order.
    void AddActivePage(const VRSObjectCode& pageCode);
    void RemoveActivePage(const VRSObjectCode& pageCode);
    // The code joins the active page's wanted pages, up to MaxWanted; an
    // empty code or none is ignored.
    void MarkWanted(const VRSObjectCode& pageCode, const VRSObjectCode& code);
    // The pictures and image sequences of the active and wanted pages, those
    // of the active pages first, then by priority.
    void BuildPreloadOrder();
    void ClearPreloadOrder() { preloadOrder.clear(); }
    // Loads the first resource of the preload order that is not in memory
    // and fits; true when it loaded one. A resource that cannot be loaded
    // leaves the order. Does nothing when called again while it runs.
    bool PreloadStep();

    static int32_t ResourceTypeFromExtension(const char* name);
    // The application's last tick time; 0 without an application.
    static uint32_t TickTime();

    uint32_t GetBudget() const { return budget; }
    uint64_t GetBytesInUse() const { return bytesInUse; }
    int32_t GetAllocationCount() const { return allocationCount; }
    int32_t GetLargeCount() const { return largeCount; }
    int32_t GetSmallCount() const { return smallCount; }
    const std::vector<uint32_t>& GetPreloadOrder() const { return preloadOrder; }

protected:
    // The budget the machine allows now.
    virtual uint32_t MeasureBudget();

private:
    struct ActivePage {
        VRSObjectCode page;
        std::vector<VRSObjectCode> wanted;
        int32_t views = 1;
    };

    int64_t MeasureFreeMemory() const;
    uint32_t AddResource(std::unique_ptr<VRSResourceFile> file, int32_t priority1, uint32_t priority2,
                         uint32_t blockSize);
    VRSResource* FindExternal(const VRSExternalResourceIdentifier& identifier);
    VRSResource* FindInternal(const VRSInternalResourceIdentifier& identifier);
    VRSResourceBlock* FindBlock(uint32_t blockId);
    // Evicts while the condition holds and something can be evicted.
    template <class Condition>
    void EvictWhile(Condition&& holds, bool large, bool small) {
        while (holds() && Evict(large, small)) {
        }
    }
    VRSResourceMemory AllocateSmall(uint32_t bytes);
    VRSResourceMemory AllocateGlobal(uint32_t bytes);
    VRSResourceBlock* FindEvictable(int pass, bool large, bool small);
    bool IsUsedByActivePage(const VRSResource& resource) const;
    bool IsWanted(const VRSResource& resource) const;
    bool IsPreloadCandidate(VRSResource& resource);
    bool PreloadsBefore(VRSResource& resource, VRSResource& other);
    bool Fits(uint32_t size);
    // Loads the first resource of the preload order that needs it and fits.
    bool PreloadFirstFitting();

    std::vector<std::unique_ptr<VRSResource>> resources; // oldest first
    uint32_t nextResourceNumber = 1;
    uint32_t budget = MinimumBudget;
    uint64_t bytesInUse = 0;
    int32_t allocationCount = 0;
    int32_t largeCount = 0;
    int32_t smallCount = 0;
    std::vector<ActivePage> activePages;
    std::vector<uint32_t> preloadOrder;
};
