#include "tests/support/MemoryResourceBlocks.h"

uint32_t MemoryResourceBlocks::GetResourceSize(uint32_t resource) {
    return resource == Resource ? uint32_t(bytes.size()) : 0;
}

uint32_t MemoryResourceBlocks::AddBlock(uint32_t resource, int32_t, uint32_t, uint32_t offset, uint32_t size, bool,
                                        bool) {
    if (resource != Resource)
        return 0;
    asked.emplace_back(offset, size);
    return Resource | uint32_t(asked.size());
}

bool MemoryResourceBlocks::LockBlock(uint32_t block) {
    const auto& [offset, size] = asked.at((block & 0xFFFF) - 1);
    // As the manager's blocks do, a range past the resource cannot be loaded.
    if (failLocks || uint64_t(offset) + size > bytes.size())
        return false;
    ++locked;
    return true;
}

void MemoryResourceBlocks::UnlockBlock(uint32_t) { --locked; }

bool MemoryResourceBlocks::GetBlockData(uint32_t block, const uint8_t*& data, uint32_t& size, uint32_t& offset) {
    const auto& range = asked.at((block & 0xFFFF) - 1);
    offset = range.first;
    size = range.second;
    data = bytes.data() + offset;
    return true;
}

bool MemoryResourceBlocks::OpenResource(uint32_t resource) {
    if (failLocks || resource != Resource)
        return false;
    ++opened;
    return true;
}

void MemoryResourceBlocks::CloseResource(uint32_t resource) {
    if (resource == Resource)
        --opened;
}

bool MemoryResourceBlocks::GetResourceData(uint32_t resource, const uint8_t*& data, uint32_t& size) {
    const bool open = resource == Resource && opened > 0;
    data = open ? bytes.data() : nullptr;
    size = open ? uint32_t(bytes.size()) : 0;
    return open;
}
