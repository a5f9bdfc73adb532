#pragma once
// MemoryResourceBlocks: the resource manager's blocks as the readers below
// it see them, served from bytes in memory: one resource (id Resource) whose
// bytes are given. It notes every range a reader asks for, checks that
// every lock is unlocked, and can be told to fail locks.
#include <cstdint>
#include <utility>
#include <vector>

#include "vrsfile/VRSResourceBlocks.h"

class MemoryResourceBlocks : public VRSResourceBlocks {
public:
    static constexpr uint32_t Resource = 1 << 16;

    explicit MemoryResourceBlocks(std::vector<uint8_t> bytes = {}) : bytes(std::move(bytes)) {}

    uint32_t GetResourceSize(uint32_t resource) override;
    uint32_t AddBlock(uint32_t resource, int32_t priority1, uint32_t priority2, uint32_t offset, uint32_t size,
                      bool exact, bool global) override;
    bool LockBlock(uint32_t block) override;
    void UnlockBlock(uint32_t block) override;
    bool GetBlockData(uint32_t block, const uint8_t*& data, uint32_t& size, uint32_t& offset) override;

    std::vector<uint8_t> bytes;
    bool failLocks = false;
    // The ranges asked for, as (offset, size), in order.
    std::vector<std::pair<uint32_t, uint32_t>> asked;
    int32_t locked = 0; // locks not yet unlocked
};
