#pragma once
#include "foundation/VRSCodedObject.h"

class VRSCompiledFile;

// A data record of the publication (properties, actions, triggers, events,
// conditions, identifiers) that reads itself inside the folder keyed by its
// class code, or from the next keyless entry when it has no identity of its own.
class VRSFileDataObject : public VRSCodedObject {
public:
    // Code {0, 0, 0}.
    VRSFileDataObject();
    VRSFileDataObject(VRSClassCode classCode, int32_t instance);
    VRSFileDataObject(const VRSFileDataObject& other) = default;
    VRSFileDataObject& operator=(const VRSFileDataObject& other) = default;
    ~VRSFileDataObject() override;

    virtual void Read(VRSCompiledFile& file);
    virtual bool Validate();
};
