#include "vrsfile/VRSResourceBlocks.h"

VRSLockedResourceBlock::VRSLockedResourceBlock(VRSResourceBlocks& blocks, uint32_t resource, uint32_t offset,
                                               uint32_t wanted)
    : blocks(blocks) {
    block = blocks.AddBlock(resource, 0, 0, offset, wanted, true, false);
    locked = block != 0 && blocks.LockBlock(block);
    const uint8_t* blockData = nullptr;
    uint32_t blockSize = 0, blockOffset = 0;
    // The block found may start earlier than the range and run on past it.
    if (!locked || !blocks.GetBlockData(block, blockData, blockSize, blockOffset) || !blockData ||
        offset < blockOffset || uint64_t(offset - blockOffset) + wanted > blockSize)
        return;
    data = blockData + (offset - blockOffset);
    size = wanted;
}

VRSLockedResourceBlock::~VRSLockedResourceBlock() {
    if (locked)
        blocks.UnlockBlock(block);
}
