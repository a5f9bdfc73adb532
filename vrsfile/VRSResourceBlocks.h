#pragma once
#include <cstdint>

// The resource manager as the readers of resource bytes below it (image
// sequences, images, wave sources) use it: a reader names a byte range of a
// resource, locks it while it reads and unlocks it after, or opens the
// resource as a whole, and the manager keeps the bytes cached between. The
// manager lives in the player core, above these readers, and implements this.
// Every operation on a resource or block that names nothing does nothing
// (false, 0 or null).
class VRSResourceBlocks {
public:
    // Resource type codes: what kind of file a resource is.
    enum ResourceType : int32_t {
        NoType = 0,
        OrdinaryFile = 1,
        PictureFile = 2,
        WindowsMetafile = 3,
        EnhancedMetafile = 4,
        WaveSound = 5,
        AviVideo = 6,
        FlicAnimation = 7,
        Midi = 8,
        PlainText = 9,
        MciVideo = 10,
        ImageSequence = 12,
        ImageSequenceAlternate = 13,
        CdrDrawing = 14,
        RtfText = 15,
    };

    // Bytes of the resource; 0 for one that names nothing.
    virtual uint32_t GetResourceSize(uint32_t resource) = 0;
    virtual int32_t GetResourceType(uint32_t resource) = 0;
    // The block of that range, found or added; 0 for a resource that names
    // nothing. Exact: a block found must start at the offset.
    virtual uint32_t AddBlock(uint32_t resource, int32_t priority1, uint32_t priority2, uint32_t offset,
                              uint32_t size, bool exact, bool global) = 0;
    // Loads the block when it is not in memory; false when it cannot be read.
    virtual bool LockBlock(uint32_t block) = 0;
    virtual void UnlockBlock(uint32_t block) = 0;
    // The memory, size and offset of a locked block.
    virtual bool GetBlockData(uint32_t block, const uint8_t*& data, uint32_t& size, uint32_t& offset) = 0;

    // The whole resource locked in memory, counted; CloseResource unlocks.
    virtual bool OpenResource(uint32_t resource) = 0;
    virtual void CloseResource(uint32_t resource) = 0;
    // The data and size of the whole resource while it is open.
    virtual bool GetResourceData(uint32_t resource, const uint8_t*& data, uint32_t& size) = 0;
    // The transparency key that the resource's outside picture file carries:
    // an RGB colour, or a palette index with the palette-index flag; -1 for
    // none, and for a resource that is not such a file.
    virtual int32_t GetPictureKey(uint32_t resource) = 0;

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
