#include "core/resources/VRSResourceBlock.h"

#include <algorithm>

#include "core/app/VRSApp.h"
#include "core/resources/VRSResource.h"
#include "core/resources/VRSResourceFile.h"
#include "core/resources/VRSResourceManager.h"

VRSResourceBlock::VRSResourceBlock(VRSResource& resource, uint32_t id, Range range, int32_t priority1,
                                   uint32_t priority2, bool global, int32_t lockCount)
    : resource(resource), id(id), priority2(priority2), priority1(priority1), lockCount(lockCount),
      offset(range.offset), size(range.size), global(global) {}

VRSResourceBlock::~VRSResourceBlock() { Unload(); }

void VRSResourceBlock::Stamp() { useStamp = VRSResourceManager::TickTime(); }

bool VRSResourceBlock::Lock() {
    Stamp();
    if (!loaded && !Load())
        return false;
    ++lockCount;
    return true;
}

void VRSResourceBlock::Unlock() {
    if (lockCount > 0)
        --lockCount;
    Stamp();
}

// An allocation that fails or a read that raises leaves the block unloaded,
// its memory given back and the file closed.
bool VRSResourceBlock::Load() {
    VRSResourceFile& file = resource.GetFile();
    const VRSResourceFile::OpenScope opened(file);
    if (!opened.IsOpen()) {
        if (VRSApp* app = VRSGetApp())
            app->ReportResourceError(1);
        return false;
    }
    uint32_t fileSize = 0;
    if (!file.GetSize(fileSize) || !FitToFile(fileSize))
        return false;
    resource.TakeSize(fileSize);
    memory = resource.GetManager().Alloc(size, global);
    loaded = true;
    try {
        if (!ReadRange())
            Unload();
    } catch (...) {
        Unload();
        throw;
    }
    return loaded;
}

bool VRSResourceBlock::FitToFile(uint32_t fileSize) {
    if (offset > fileSize || (offset == fileSize && size != 0))
        return false;
    size = uint32_t(std::min<uint64_t>(size, fileSize - offset));
    return true;
}

bool VRSResourceBlock::ReadRange() {
    VRSResourceFile& file = resource.GetFile();
    uint32_t got = 0;
    return file.Seek(offset) && file.Read(memory.data, size, got) && got == size;
}

void VRSResourceBlock::Unload() {
    if (!loaded)
        return;
    resource.GetManager().Free(memory, size);
    memory = VRSResourceMemory();
    loaded = false;
}

bool VRSResourceBlock::Covers(uint32_t rangeOffset, uint32_t rangeSize, bool exact) const {
    const auto end = [](uint32_t start, uint32_t length) {
        return length == ToEnd ? UINT64_MAX : uint64_t(start) + length;
    };
    const bool starts = exact ? offset == rangeOffset : offset <= rangeOffset;
    return starts && end(offset, size) >= end(rangeOffset, rangeSize);
}

void VRSResourceBlock::LowerPriorities(int32_t first, uint32_t second) {
    priority1 = std::min(priority1, first);
    priority2 = std::min(priority2, second);
}
