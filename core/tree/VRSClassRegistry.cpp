#include "core/tree/VRSClassRegistry.h"

#include "foundation/KTListCursor.h"

VRSClassRegistry& VRSClassRegistry::Instance() {
    static VRSClassRegistry registry;
    return registry;
}

void VRSClassRegistry::RegisterClassFactory(uint16_t category, uint16_t classIndex, Factory factory) {
    entries.Append(Entry{category, classIndex, factory});
}

VRSCodedObject* VRSClassRegistry::Create(VRSClassCode classCode, int32_t instance) {
    const VRSObjectCode wanted = VRSObjectCode::FromClassCode(classCode, instance);
    KTListCursor<KTList<Entry, 1>> cursor(entries);
    Entry entry{};
    for (bool more = cursor.First(entry); more; more = cursor.Next(entry)) {
        if (entry.category == wanted.category && entry.classIndex == wanted.classIndex)
            return entry.factory(classCode, instance);
    }
    return nullptr;
}
