#include "core/resources/VRSResourceManager.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "core/app/VRSApp.h"
#include "core/resources/VRSExternalResourceFile.h"
#include "core/resources/VRSInternalResourceFile.h"
#include "foundation/KTString.h"
#include "foundation/VRSException.h"
#include "foundation/VRSLetterCase.h"
#include "vrsfile/VRSFileManager.h"

namespace {

constexpr uint32_t NumberShift = 16;
constexpr uint32_t LastNumber = 0xFFFF;
constexpr uint32_t ResourceBits = 0xFFFF0000;
// The media-error hook's answer that asks for another try.
constexpr int32_t TryAgain = 2;

// Loading can run nested message loops (error boxes) that reach the idle
// work again.
bool preloading = false;

struct Extension {
    const char* letters;
    int32_t type;
};

constexpr Extension Extensions[] = {
    {"bmp", VRSResourceManager::PictureFile},  {"gif", VRSResourceManager::PictureFile},
    {"tif", VRSResourceManager::PictureFile},  {"tga", VRSResourceManager::PictureFile},
    {"png", VRSResourceManager::PictureFile},  {"jpg", VRSResourceManager::PictureFile},
    {"pcx", VRSResourceManager::PictureFile},  {"pcd", VRSResourceManager::PictureFile},
    {"cgm", VRSResourceManager::PictureFile},  {"wmf", VRSResourceManager::WindowsMetafile},
    {"emf", VRSResourceManager::EnhancedMetafile}, {"wav", VRSResourceManager::WaveSound},
    {"avi", VRSResourceManager::AviVideo},     {"flc", VRSResourceManager::FlicAnimation},
    {"fli", VRSResourceManager::FlicAnimation}, {"mid", VRSResourceManager::Midi},
    {"rmi", VRSResourceManager::Midi},         {"txt", VRSResourceManager::PlainText},
    {"mpg", VRSResourceManager::MciVideo},     {"mov", VRSResourceManager::MciVideo},
    {"vob", VRSResourceManager::MciVideo},     {"cdr", VRSResourceManager::CdrDrawing},
    {"rtf", VRSResourceManager::RtfText},
};

bool Contains(const std::vector<VRSObjectCode>& codes, const VRSObjectCode& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

VRSResourceManager::VRSResourceManager() = default;

// The resources go first: their blocks give their memory back through here.
VRSResourceManager::~VRSResourceManager() { resources.clear(); }

uint32_t VRSResourceManager::TickTime() {
    VRSApp* app = VRSGetApp();
    return app ? app->GetLastTickTime() : 0;
}

uint32_t VRSResourceManager::AddExternal(const VRSExternalResourceIdentifier& identifier, int32_t priority1,
                                         uint32_t priority2, uint32_t blockSize) {
    if (VRSResource* found = FindExternal(identifier)) {
        if (found->HasChanged() && !found->IsInUse())
            DropAllBlocks(*found);
        if (blockSize != 0)
            found->FindOrAddBlock(blockSize, 0, priority1, priority2, false, false);
        return found->GetId();
    }
    VRSApp* app = VRSGetApp();
    const VRSFileManager* fileManager = app ? app->GetFileManager() : nullptr;
    auto file = std::make_unique<VRSExternalResourceFile>(identifier, fileManager);
    while (!file->Exists()) {
        KTString path = identifier.path;
        if (fileManager)
            fileManager->ResolvePath(identifier, path);
        if (!app || app->ReportMediaError(path.CStr(), 1, 1) != TryAgain)
            return 0;
    }
    return AddResource(std::move(file), priority1, priority2, blockSize);
}

uint32_t VRSResourceManager::AddInternal(const VRSInternalResourceIdentifier& identifier, int32_t priority1,
                                         uint32_t priority2, uint32_t blockSize) {
    if (VRSResource* found = FindInternal(identifier)) {
        if (blockSize != 0)
            found->FindOrAddBlock(blockSize, 0, priority1, priority2, false, false);
        return found->GetId();
    }
    auto file = std::make_unique<VRSInternalResourceFile>(identifier);
    uint32_t size = 0;
    if (!file->GetSize(size) || size == 0)
        return 0;
    return AddResource(std::move(file), priority1, priority2, blockSize);
}

// Numbers are never reused; when they run out nothing more is registered.
uint32_t VRSResourceManager::AddResource(std::unique_ptr<VRSResourceFile> file, int32_t priority1,
                                         uint32_t priority2, uint32_t blockSize) {
    if (nextResourceNumber > LastNumber)
        return 0;
    const uint32_t id = nextResourceNumber++ << NumberShift;
    resources.push_back(std::make_unique<VRSResource>(*this, id, std::move(file), priority1, priority2, blockSize));
    return id;
}

VRSResource* VRSResourceManager::FindExternal(const VRSExternalResourceIdentifier& identifier) {
    for (const auto& resource : resources) {
        auto* file = dynamic_cast<VRSExternalResourceFile*>(&resource->GetFile());
        if (file && file->GetIdentifier().Equals(identifier))
            return resource.get();
    }
    return nullptr;
}

VRSResource* VRSResourceManager::FindInternal(const VRSInternalResourceIdentifier& identifier) {
    for (const auto& resource : resources) {
        auto* file = dynamic_cast<VRSInternalResourceFile*>(&resource->GetFile());
        if (file && file->GetIdentifier() == identifier)
            return resource.get();
    }
    return nullptr;
}

VRSResource* VRSResourceManager::GetResource(uint32_t resourceOrBlockId) {
    const uint32_t id = resourceOrBlockId & ResourceBits;
    if (id == 0)
        return nullptr;
    for (const auto& resource : resources)
        if (resource->GetId() == id)
            return resource.get();
    return nullptr;
}

VRSResourceBlock* VRSResourceManager::FindBlock(uint32_t blockId) {
    VRSResource* resource = GetResource(blockId);
    return resource ? resource->FindBlock(blockId) : nullptr;
}

uint32_t VRSResourceManager::AddBlock(uint32_t resourceId, int32_t priority1, uint32_t priority2, uint32_t offset,
                                      uint32_t size, bool exact, bool global) {
    VRSResource* resource = GetResource(resourceId);
    return resource ? resource->FindOrAddBlock(size, offset, priority1, priority2, exact, global) : 0;
}

bool VRSResourceManager::OpenFile(uint32_t resourceId) {
    VRSResource* resource = GetResource(resourceId);
    if (!resource)
        return false;
    if (resource->GetFile().Open())
        return true;
    if (VRSApp* app = VRSGetApp())
        app->ReportResourceError(1);
    return false;
}

void VRSResourceManager::CloseFile(uint32_t resourceId) {
    if (VRSResource* resource = GetResource(resourceId))
        resource->GetFile().Close();
}

void VRSResourceManager::RemoveResource(uint32_t resourceId) {
    VRSResource* resource = GetResource(resourceId);
    resources.erase(std::remove_if(resources.begin(), resources.end(),
                                   [resource](const auto& held) { return held.get() == resource; }),
                    resources.end());
}

bool VRSResourceManager::OpenResource(uint32_t resourceId) {
    VRSResource* resource = GetResource(resourceId);
    return resource && resource->Open();
}

void VRSResourceManager::CloseResource(uint32_t resourceId) {
    if (VRSResource* resource = GetResource(resourceId))
        resource->Close();
}

bool VRSResourceManager::GetResourceData(uint32_t resourceId, const uint8_t*& data, uint32_t& size) {
    VRSResource* resource = GetResource(resourceId);
    VRSResourceBlock* current = resource ? resource->GetCurrentBlock() : nullptr;
    uint32_t offset = 0;
    return GetBlockData(current ? current->GetId() : 0, data, size, offset);
}

bool VRSResourceManager::LockBlock(uint32_t blockId) {
    VRSResourceBlock* block = FindBlock(blockId);
    return block && block->Lock();
}

void VRSResourceManager::UnlockBlock(uint32_t blockId) {
    if (VRSResourceBlock* block = FindBlock(blockId))
        block->Unlock();
}

bool VRSResourceManager::GetBlockData(uint32_t blockId, const uint8_t*& data, uint32_t& size, uint32_t& offset) {
    VRSResourceBlock* block = FindBlock(blockId);
    data = nullptr;
    size = 0;
    offset = 0;
    if (!block || !block->IsLoaded())
        return false;
    data = block->GetData();
    size = block->GetSize();
    offset = block->GetOffset();
    return true;
}

int32_t VRSResourceManager::GetResourceType(uint32_t resourceId) {
    VRSResource* resource = GetResource(resourceId);
    return resource ? resource->GetFile().GetType() : NoType;
}

uint32_t VRSResourceManager::GetResourceSize(uint32_t resourceId) {
    VRSResource* resource = GetResource(resourceId);
    return resource ? resource->GetSize() : 0;
}

int32_t VRSResourceManager::GetPictureKey(uint32_t resourceId) {
    VRSResource* resource = GetResource(resourceId);
    return resource ? resource->GetFile().GetPictureKey() : -1;
}

VRSResourceFile* VRSResourceManager::GetFile(uint32_t resourceId) {
    VRSResource* resource = GetResource(resourceId);
    return resource ? &resource->GetFile() : nullptr;
}

bool VRSResourceManager::RecomputeBudget() {
    budget = MeasureBudget();
    EvictWhile([this] { return bytesInUse > budget; }, true, true);
    return false;
}

uint32_t VRSResourceManager::BudgetFor(int64_t freeMemory) {
    return uint32_t(std::clamp<int64_t>(freeMemory * 2 / 3, MinimumBudget, MaximumBudget));
}

uint32_t VRSResourceManager::MeasureBudget() { return BudgetFor(MeasureFreeMemory()); }

// On the NT platform the memory a process can still take: what it holds,
// plus the physical memory, less the page file already in use.
int64_t VRSResourceManager::MeasureFreeMemory() const {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT)
        return int64_t(bytesInUse) + int64_t(status.ullTotalPhys) + int64_t(status.ullAvailPageFile) -
               int64_t(status.ullTotalPageFile);
    return int64_t(status.ullAvailPhys);
}

VRSResourceMemory VRSResourceManager::Alloc(uint32_t bytes, bool forceGlobal) {
    budget = MeasureBudget();
    EvictWhile([&] { return bytesInUse + bytes > budget; }, true, true);
    EvictWhile([this] { return allocationCount >= MaxAllocations; }, true, true);
    VRSResourceMemory memory = bytes <= LargestSmall && !forceGlobal ? AllocateSmall(bytes) : AllocateGlobal(bytes);
    ++allocationCount;
    bytesInUse += bytes;
    return memory;
}

VRSResourceMemory VRSResourceManager::AllocateSmall(uint32_t bytes) {
    EvictWhile([this] { return smallCount >= MaxSmall; }, false, true);
    VRSResourceMemory memory;
    memory.data = new uint8_t[bytes];
    ++smallCount;
    return memory;
}

VRSResourceMemory VRSResourceManager::AllocateGlobal(uint32_t bytes) {
    EvictWhile([this] { return largeCount >= MaxLarge; }, true, false);
    VRSResourceMemory memory;
    // A movable block of 0 bytes is allocated discarded and cannot be locked.
    memory.globalHandle = GlobalAlloc(GMEM_MOVEABLE, std::max<uint32_t>(bytes, 1));
    memory.data = memory.globalHandle ? static_cast<uint8_t*>(GlobalLock(memory.globalHandle)) : nullptr;
    if (!memory.data) {
        if (memory.globalHandle)
            GlobalFree(memory.globalHandle);
        throw VRSNewFailException(bytes);
    }
    ++largeCount;
    return memory;
}

void VRSResourceManager::Free(const VRSResourceMemory& memory, uint32_t bytes) {
    if (!memory.data)
        return;
    bytesInUse -= std::min<uint64_t>(bytes, bytesInUse);
    if (memory.globalHandle) {
        GlobalUnlock(memory.globalHandle);
        GlobalFree(memory.globalHandle);
        --largeCount;
    } else {
        delete[] memory.data;
        --smallCount;
    }
    --allocationCount;
}

void VRSResourceManager::DropAllBlocks(VRSResource& resource) { resource.DropBlocks(); }

bool VRSResourceManager::IsUsedByActivePage(const VRSResource& resource) const {
    return std::any_of(activePages.begin(), activePages.end(),
                       [&](const ActivePage& active) { return Contains(resource.GetUsers(), active.page); });
}

bool VRSResourceManager::IsWanted(const VRSResource& resource) const {
    for (const ActivePage& active : activePages)
        for (const VRSObjectCode& wanted : active.wanted)
            if (Contains(resource.GetUsers(), wanted))
                return true;
    return false;
}

bool VRSResourceManager::Evict(bool large, bool small) {
    for (int pass = 0; pass < 3; ++pass) {
        if (VRSResourceBlock* best = FindEvictable(pass, large, small)) {
            best->Unload();
            return true;
        }
    }
    return false;
}

// Pass 0 looks at the resources of pages neither shown nor wanted, pass 1
// at those not shown, pass 2 at all. Among equal stamps the first met wins;
// a block used at the last tick is never taken.
VRSResourceBlock* VRSResourceManager::FindEvictable(int pass, bool large, bool small) {
    uint32_t threshold = TickTime();
    VRSResourceBlock* best = nullptr;
    for (const auto& resource : resources) {
        if ((pass < 2 && IsUsedByActivePage(*resource)) || (pass == 0 && IsWanted(*resource)))
            continue;
        resource->ForEachBlockNewestFirst([&](VRSResourceBlock& block) {
            const bool isLarge = block.GetSize() > LargestSmall;
            if (!block.IsLoaded() || block.GetLockCount() != 0 || !(isLarge ? large : small))
                return;
            // By signed difference: the clock wraps.
            if (int32_t(block.GetUseStamp() - threshold) < 0) {
                best = &block;
                threshold = block.GetUseStamp();
            }
        });
    }
    return best;
}

void VRSResourceManager::AddUser(uint32_t resourceId, const VRSObjectCode& code) {
    if (VRSResource* resource = GetResource(resourceId))
        resource->AddUser(code);
}

void VRSResourceManager::AddActivePage(const VRSObjectCode& pageCode) {
    auto found = std::find_if(activePages.begin(), activePages.end(),
                              [&](const ActivePage& active) { return active.page == pageCode; });
    if (found != activePages.end())
        ++found->views;
    else
        activePages.push_back(ActivePage{pageCode, {}});
}

void VRSResourceManager::RemoveActivePage(const VRSObjectCode& pageCode) {
    auto found = std::find_if(activePages.begin(), activePages.end(),
                              [&](const ActivePage& active) { return active.page == pageCode; });
    if (found == activePages.end() || --found->views > 0)
        return;
    activePages.erase(found);
    ClearPreloadOrder();
}

// An empty code (all 0, as an unset stored code reads) or none names no page:
// it would take a slot and match users of that code.
void VRSResourceManager::MarkWanted(const VRSObjectCode& pageCode, const VRSObjectCode& code) {
    if (code == VRSObjectCode(0, 0, 0) || code.IsNone())
        return;
    for (ActivePage& active : activePages) {
        if (active.page == pageCode) {
            if (active.wanted.size() < MaxWanted)
                active.wanted.push_back(code);
            return;
        }
    }
}

bool VRSResourceManager::IsPreloadCandidate(VRSResource& resource) {
    const int32_t type = resource.GetFile().GetType();
    return (type == PictureFile || type == ImageSequence || type == ImageSequenceAlternate) &&
           (IsUsedByActivePage(resource) || IsWanted(resource));
}

// Whether the new resource goes before the one already in the order: the
// resources of the pages shown first, then by the first priority (signed),
// the second (unsigned), and between two stored resources by slot.
bool VRSResourceManager::PreloadsBefore(VRSResource& resource, VRSResource& other) {
    if (IsUsedByActivePage(resource) && !IsUsedByActivePage(other))
        return true;
    if (other.GetPriority1() != resource.GetPriority1())
        return other.GetPriority1() > resource.GetPriority1();
    if (other.GetPriority2() != resource.GetPriority2())
        return other.GetPriority2() > resource.GetPriority2();
    auto* own = dynamic_cast<VRSInternalResourceFile*>(&resource.GetFile());
    auto* others = dynamic_cast<VRSInternalResourceFile*>(&other.GetFile());
    return own && others && uint32_t(others->GetIdentifier().id) > uint32_t(own->GetIdentifier().id);
}

void VRSResourceManager::BuildPreloadOrder() {
    preloadOrder.clear();
    for (const auto& resource : resources) {
        if (!IsPreloadCandidate(*resource))
            continue;
        auto before = std::find_if(preloadOrder.begin(), preloadOrder.end(), [&](uint32_t id) {
            VRSResource* other = GetResource(id);
            return other && PreloadsBefore(*resource, *other);
        });
        preloadOrder.insert(before, resource->GetId());
    }
}

bool VRSResourceManager::PreloadStep() {
    if (preloading)
        return false;
    preloading = true;
    try {
        const bool loaded = PreloadFirstFitting();
        preloading = false;
        return loaded;
    } catch (...) {
        preloading = false;
        throw;
    }
}

bool VRSResourceManager::PreloadFirstFitting() {
    for (size_t index = 0; index < preloadOrder.size();) {
        const uint32_t id = preloadOrder[index];
        VRSResource* resource = GetResource(id);
        if (!resource || resource->IsLoaded() || !Fits(resource->GetSize())) {
            ++index;
            continue;
        }
        if (resource->Open()) {
            resource->Close();
            return true;
        }
        // Tried again on every idle pass it would keep the loop from waiting.
        preloadOrder.erase(preloadOrder.begin() + index);
    }
    return false;
}

// The room left in the budget (none once it is used up), and, when that is
// not enough, what evicting the loaded resources nobody needs would free.
bool VRSResourceManager::Fits(uint32_t size) {
    uint64_t room = bytesInUse < budget ? budget - bytesInUse : 0;
    if (room > size)
        return true;
    for (const auto& resource : resources) {
        if (resource->IsInUse() || IsUsedByActivePage(*resource) || IsWanted(*resource) || !resource->IsLoaded())
            continue;
        room += resource->GetSize();
        if (room > size)
            return true;
    }
    return false;
}

int32_t VRSResourceManager::ResourceTypeFromExtension(const char* name) {
    const size_t length = std::strlen(name);
    if (length <= 3)
        return OrdinaryFile;
    for (const Extension& extension : Extensions)
        if (VRSLetterCase::EqualIgnoringCase(name + length - 3, 3, extension.letters, 3))
            return extension.type;
    return OrdinaryFile;
}
