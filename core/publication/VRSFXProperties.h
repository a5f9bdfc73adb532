#pragma once
#include <memory>

#include "vrsfile/VRSFileDataObject.h"

// The base of the property records of the transition effects: each record
// reads its fields from the folder keyed by its class code, and can be
// copied and compared as a whole.
class VRSFXProperties : public VRSFileDataObject {
public:
    using VRSFileDataObject::VRSFileDataObject;
    ~VRSFXProperties() override;

    // A new record of the same kind with the same fields.
    virtual std::unique_ptr<VRSFXProperties> Clone() const = 0;
    // True when the other record is of the same kind with equal fields.
    virtual bool Equals(const VRSFXProperties& other) const = 0;
};

// A record whose fields (a struct that compares with ==) copy and compare
// as a whole. Record is the record class itself, with its ClassCode.
template <class Record, class FieldSet>
class VRSFXRecord : public VRSFXProperties {
public:
    using Fields = FieldSet;

    VRSFXRecord() : VRSFXProperties(Record::ClassCode, 0) {}
    std::unique_ptr<VRSFXProperties> Clone() const override {
        return std::make_unique<Record>(static_cast<const Record&>(*this));
    }
    bool Equals(const VRSFXProperties& other) const override {
        const auto* same = dynamic_cast<const Record*>(&other);
        return same && same->fields == fields;
    }

    Fields fields;
};
