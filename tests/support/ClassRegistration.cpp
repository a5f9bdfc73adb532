#include "tests/support/ClassRegistration.h"

#include "foundation/KTAutoPtr.h"

void RegisterOnce(uint16_t category, uint16_t classIndex, VRSClassRegistry::Factory factory) {
    KTAutoPtr<VRSCodedObject> probe(VRSClassRegistry::Instance().Create(MakeClassCode(category, classIndex), 0));
    if (!probe)
        VRSClassRegistry::Instance().RegisterClassFactory(category, classIndex, factory);
}
