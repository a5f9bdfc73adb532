#pragma once
// MemoryResourceBlocks: the resource manager as the readers below it see it,
// served from bytes in memory: one resource (id Resource) whose bytes, type
// and picture key are given. It notes every range a reader asks for, counts
// the locks and openings not yet undone, and can be told to fail them.
#include <cstdint>
#include <utility>
#include <vector>

#include "vrsfile/VRSResourceBlocks.h"

class MemoryResourceBlocks : public VRSResourceBlocks {
public:
    static constexpr uint32_t Resource = 1 << 16;

    explicit MemoryResourceBlocks(std::vector<uint8_t> bytes = {}) : bytes(std::move(bytes)) {}

    uint32_t GetResourceSize(uint32_t resource) override;
    int32_t GetResourceType(uint32_t resource) override { return resource == Resource ? type : NoType; }
    uint32_t AddBlock(uint32_t resource, int32_t priority1, uint32_t priority2, uint32_t offset, uint32_t size,
                      bool exact, bool global) override;
    bool LockBlock(uint32_t block) override;
    void UnlockBlock(uint32_t block) override;
    bool GetBlockData(uint32_t block, const uint8_t*& data, uint32_t& size, uint32_t& offset) override;
    bool OpenResource(uint32_t resource) override;
    void CloseResource(uint32_t resource) override;
    bool GetResourceData(uint32_t resource, const uint8_t*& data, uint32_t& size) override;
    int32_t GetPictureKey(uint32_t resource) override { return resource == Resource ? pictureKey : -1; }

    std::vector<uint8_t> bytes;
    int32_t type = ImageSequence;
    int32_t pictureKey = -1;
    bool failLocks = false; // and openings
    // The ranges asked for, as (offset, size), in order.
    std::vector<std::pair<uint32_t, uint32_t>> asked;
    int32_t locked = 0; // locks not yet unlocked
    int32_t opened = 0; // openings not yet closed
};
