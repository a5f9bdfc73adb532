#pragma once
#include <cstdint>

#include "foundation/KTList.h"
#include "foundation/VRSCodedObject.h"
#include "foundation/VRSObjectCode.h"

// The process-wide factory from class code to constructor. Readers read a
// class code from a folder key and ask the registry for a new object of that
// class; the caller owns what it gets and checks its class at run time.
// Filled once at start-up (RegisterPlayerClasses), then only read.
class VRSClassRegistry {
public:
    // Makes a new object for (class code, instance), owned by the caller.
    using Factory = VRSCodedObject* (*)(VRSClassCode classCode, int32_t instance);

    struct Entry {
        uint16_t category;   // low half of the class code
        uint16_t classIndex; // high half of the class code
        Factory factory;
    };

    // The one registry of the process, made on first use.
    static VRSClassRegistry& Instance();

    VRSClassRegistry() = default;
    VRSClassRegistry(const VRSClassRegistry&) = delete;
    VRSClassRegistry& operator=(const VRSClassRegistry&) = delete;
    virtual ~VRSClassRegistry() = default;

    // Appends an entry; the first entry of a code is the one Create uses.
    void RegisterClassFactory(uint16_t category, uint16_t classIndex, Factory factory);

    // The factory of the first entry whose category is the low 16 bits of the
    // class code and whose class index is its high 16 bits, called with the
    // class code and instance; null when no entry matches.
    virtual VRSCodedObject* Create(VRSClassCode classCode, int32_t instance);

    int32_t GetCount() const { return entries.GetCount(); }

private:
    KTList<Entry, 1> entries;
};

// Factory of a class whose constructor takes the class code and instance.
template <class T>
VRSCodedObject* CreateWithCode(VRSClassCode classCode, int32_t instance) {
    return new T(classCode, instance);
}

// Factory of a class whose constructor sets its own code and ignores both.
template <class T>
VRSCodedObject* CreateFixed(VRSClassCode, int32_t) {
    return new T();
}
