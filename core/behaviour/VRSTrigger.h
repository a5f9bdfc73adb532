#pragma once
#include "vrsfile/VRSFileDataObject.h"

// What happened to an object (a mouse gesture, a key, a drop, another
// object's media starting or ending, the page being shown). Stored triggers
// sit in the event maps of property records, each read in its folder keyed
// by its class code; at run time an object builds a trigger for what
// happened and every map entry whose stored trigger matches it runs its event.
class VRSTrigger : public VRSFileDataObject {
public:
    using VRSFileDataObject::VRSFileDataObject;
    VRSTrigger(const VRSTrigger& other) = default;
    ~VRSTrigger() override = default;

    // Asked of the stored trigger with the run-time one; false for a trigger
    // of another class.
    virtual bool Matches(const VRSTrigger& other) const = 0;
    // A new trigger of the same class and data, owned by the caller.
    virtual VRSTrigger* Clone() const = 0;
};
