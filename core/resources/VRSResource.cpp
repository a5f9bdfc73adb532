#include "core/resources/VRSResource.h"

#include <algorithm>

VRSResource::VRSResource(VRSResourceManager& manager, uint32_t id, std::unique_ptr<VRSResourceFile> file,
                         int32_t priority1, uint32_t priority2, uint32_t blockSize)
    : manager(manager), id(id), file(std::move(file)), priority1(priority1), priority2(priority2) {
    if (blockSize != 0)
        FindOrAddBlock(blockSize, 0, priority1, priority2, false, false);
}

VRSResource::~VRSResource() = default;

bool VRSResource::Open() {
    if (openCount > 0) {
        ++openCount;
        return true;
    }
    VRSResourceBlock* whole = WholeRange();
    if (!whole || !whole->Lock())
        return false;
    openCount = 1;
    return true;
}

void VRSResource::Close() {
    if (openCount <= 0)
        return;
    if (--openCount == 0)
        if (VRSResourceBlock* current = GetCurrentBlock())
            current->Unlock();
}

uint32_t VRSResource::FindOrAddBlock(uint32_t blockSize, uint32_t offset, int32_t first, uint32_t second, bool exact,
                                     bool global) {
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        if ((*block)->Covers(offset, blockSize, exact)) {
            (*block)->LowerPriorities(first, second);
            return (*block)->GetId();
        }
    }
    if (nextBlockNumber > LastBlockNumber)
        return 0;
    const uint32_t blockId = id | nextBlockNumber++;
    blocks.push_back(std::make_unique<VRSResourceBlock>(*this, blockId, VRSResourceBlock::Range{offset, blockSize},
                                                        first, second, global, openCount));
    return blockId;
}

VRSResourceBlock* VRSResource::FindBlock(uint32_t blockId) {
    if (blockId == 0)
        return nullptr;
    for (const auto& block : blocks)
        if (block->GetId() == blockId)
            return block.get();
    return nullptr;
}

VRSResourceBlock* VRSResource::GetBlock(size_t index) {
    return index < blocks.size() ? blocks[blocks.size() - 1 - index].get() : nullptr;
}

bool VRSResource::IsInUse() const {
    return openCount != 0 ||
           std::any_of(blocks.begin(), blocks.end(), [](const auto& block) { return block->GetLockCount() != 0; });
}

bool VRSResource::IsLoaded() {
    const VRSResourceBlock* whole = WholeRange();
    return whole && whole->IsLoaded();
}

VRSResourceBlock* VRSResource::WholeRange() {
    currentBlockId = FindOrAddBlock(size, 0, priority1, priority2, false, false);
    return FindBlock(currentBlockId);
}

uint32_t VRSResource::GetSize() {
    uint32_t taken = 0;
    if (size == SizeUnknown && file->GetSize(taken))
        size = taken;
    return size;
}

void VRSResource::DropBlocks() {
    blocks.clear();
    currentBlockId = 0;
    size = SizeUnknown;
    file->Renew();
}

void VRSResource::AddUser(const VRSObjectCode& code) {
    if (std::find(users.begin(), users.end(), code) == users.end())
        users.push_back(code);
}
