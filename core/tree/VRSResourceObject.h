#pragma once
#include <cstdint>

#include "core/tree/VRSObject.h"
#include "foundation/KTString.h"

class VRSResourceManager;

// The base of the resource objects: a child of a page object that names the
// picture, sound, video or text its parent shows. While its page instance
// is shown it holds the resource manager's id of that resource (registered
// with the object's page as a user); its parent locks the resource around
// every read of its data. The kinds (an outside file, a slot of the
// publication file) say how the resource is registered.
class VRSResourceObject : public VRSObject {
public:
    // What the records of both kinds hold besides their identifier: the
    // second key of the preload order, and whether the record was read from
    // the publication (or copied from one that was). Their heads read no
    // events.
    class VRSResourceObjectProperties : public VRSObjectObjectProperties {
    public:
        // The priority and the read flag; the kinds copy their identifier too.
        void CopyFrom(const VRSObjectProperties& other) override;

        int32_t preloadPriority = 0;
        uint16_t readFlag = 0;
    };

    using VRSObject::VRSObject;
    // The copy holds no resource and no locks.
    VRSResourceObject(const VRSResourceObject& other) : VRSObject(other) {}
    // Lets go of every lock.
    ~VRSResourceObject() override;

    // The object's page shows: the resource is registered for it.
    void BeginPageInstance(VRSPageInstance& instance, bool active) override;
    // Lets go of every lock and of the resource, then detaches.
    void EndPageInstance(bool active) override;

    // Registers the resource (with `blockSize`, 0 for none, for its first
    // block), after letting go of every lock, and makes the object's page
    // one of its users. The id, 0 when nothing was registered.
    uint32_t Load(uint32_t blockSize);
    // Registers the resource for a page about to be shown, without keeping it.
    void LoadFor(const VRSObjectCode& pageCode);

    // Opens the resource on the parent's behalf; false when it cannot be
    // loaded (a missing file), and nothing is then held.
    bool Lock();
    // Closes it once; without a lock, nothing.
    void Unlock();
    void UnlockAll();
    // The resource's bytes, while it is locked; false otherwise.
    bool GetData(const uint8_t*& data, uint32_t& size) const;

    uint32_t GetResourceId() const { return resourceId; }
    int32_t GetLockCount() const { return lockCount; }
    // The resource type code of the identifier.
    virtual int32_t GetIdentifierKind() const = 0;
    // The full path of an outside file; false for a stored resource and for
    // a path that does not resolve.
    virtual bool GetFilePath(KTString& path) const { return false; }

protected:
    // The first key of the preload order: a resource whose record was read
    // from the publication (or copied from one) comes before one made at run time.
    static int32_t FirstPreloadKey(const VRSResourceObjectProperties& record) { return record.readFlag ? 4 : 5; }
    // Registers the resource with the manager; its id, or 0.
    virtual uint32_t RegisterResource(VRSResourceManager& manager, uint32_t blockSize) = 0;

private:
    uint32_t resourceId = 0;
    int32_t lockCount = 0;
};
