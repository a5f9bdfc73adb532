#include "vrsfile/VRSFileObject.h"

VRSFileObject::VRSFileObject(VRSClassCode classCode, int32_t instance) : VRSCodedObject(classCode, instance) {}

VRSFileObject::~VRSFileObject() = default;

void VRSFileObject::Read(VRSCompiledFile&) {}

bool VRSFileObject::Validate() {
    return true;
}
