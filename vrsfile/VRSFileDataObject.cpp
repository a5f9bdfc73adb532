#include "vrsfile/VRSFileDataObject.h"

VRSFileDataObject::VRSFileDataObject() : VRSCodedObject(0, 0) {}

VRSFileDataObject::VRSFileDataObject(VRSClassCode classCode, int32_t instance) : VRSCodedObject(classCode, instance) {}

VRSFileDataObject::~VRSFileDataObject() = default;

void VRSFileDataObject::Read(VRSCompiledFile&) {}

bool VRSFileDataObject::Validate() {
    return true;
}
