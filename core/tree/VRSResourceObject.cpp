#include "core/tree/VRSResourceObject.h"

#include "core/app/VRSApp.h"
#include "core/resources/VRSResourceManager.h"

void VRSResourceObject::VRSResourceObjectProperties::CopyFrom(const VRSObjectProperties& other) {
    if (const auto* record = dynamic_cast<const VRSResourceObjectProperties*>(&other)) {
        preloadPriority = record->preloadPriority;
        readFlag = record->readFlag;
    }
}

VRSResourceObject::~VRSResourceObject() { UnlockAll(); }

void VRSResourceObject::BeginPageInstance(VRSPageInstance& instance, bool active) {
    VRSObject::BeginPageInstance(instance, active);
    Load(0);
}

void VRSResourceObject::EndPageInstance(bool active) {
    UnlockAll();
    resourceId = 0;
    VRSObject::EndPageInstance(active);
}

uint32_t VRSResourceObject::Load(uint32_t blockSize) {
    UnlockAll();
    VRSResourceManager* manager = VRSGetResourceManager();
    resourceId = manager ? RegisterResource(*manager, blockSize) : 0;
    if (resourceId)
        manager->AddUser(resourceId, GetPageCode());
    return resourceId;
}

void VRSResourceObject::LoadFor(const VRSObjectCode& pageCode) {
    VRSResourceManager* manager = VRSGetResourceManager();
    if (!manager)
        return;
    if (const uint32_t id = RegisterResource(*manager, 0))
        manager->AddUser(id, pageCode);
}

bool VRSResourceObject::Lock() {
    VRSResourceManager* manager = VRSGetResourceManager();
    if (!manager || !manager->OpenResource(resourceId))
        return false;
    ++lockCount;
    return true;
}

void VRSResourceObject::Unlock() {
    if (lockCount <= 0)
        return;
    if (VRSResourceManager* manager = VRSGetResourceManager())
        manager->CloseResource(resourceId);
    --lockCount;
}

void VRSResourceObject::UnlockAll() {
    while (lockCount > 0)
        Unlock();
}

bool VRSResourceObject::GetData(const uint8_t*& data, uint32_t& size) const {
    VRSResourceManager* manager = VRSGetResourceManager();
    data = nullptr;
    size = 0;
    return lockCount > 0 && manager && manager->GetResourceData(resourceId, data, size);
}
