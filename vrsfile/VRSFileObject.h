#pragma once
#include "foundation/VRSCodedObject.h"

class VRSCompiledFile;

// A thing of the object tree (publication, chapter, page, page object,
// receiver) that reads itself from the publication inside the folder keyed by
// its whole code, and says after reading whether it is fit to keep.
class VRSFileObject : public VRSCodedObject {
public:
    VRSFileObject(VRSClassCode classCode, int32_t instance);
    ~VRSFileObject() override;

    virtual void Read(VRSCompiledFile& file);
    virtual bool Validate();
};
