#pragma once
#include <memory>

#include "core/publication/VRSFXProperties.h"
#include "vrsfile/VRSFileDataObject.h"
#include "vrsfile/VRSString.h"

class VRSCompiledFile;

// The stored parameters of a transition (of a page, or of an object's show
// or hide): the effect's name, empty for no transition, and its property
// record, owned, or none. Copies clone the record.
class VRSFXParams : public VRSFileDataObject {
public:
    static constexpr VRSClassCode NoRecord = 0xFFFFFFFF;

    VRSFXParams() = default;
    // Parameters made at run time rather than read.
    explicit VRSFXParams(const VRSString& name, std::unique_ptr<VRSFXProperties> properties = nullptr);
    VRSFXParams(const VRSFXParams& other);
    VRSFXParams& operator=(const VRSFXParams& other);
    ~VRSFXParams() override;

    // Reads the next entry of the current folder: the name in its data, then
    // the record from the first keyed child, whose key is the record's class
    // code, made through the class registry. A class the registry does not
    // know loses only the record; a missing entry or a record that lacks a
    // field means no transition (an empty name). Never raises, and closes
    // every folder it opened.
    void Read(VRSCompiledFile& file) override;
    // The other's name and a clone of its record.
    void Assign(const VRSFXParams& other);

    bool IsNone() const { return name.IsEmpty(); }
    const VRSString& GetName() const { return name; }
    // Null without a record.
    const VRSFXProperties* GetProperties() const { return properties.get(); }

private:
    void ReadRecord(VRSCompiledFile& file);

    VRSString name;
    std::unique_ptr<VRSFXProperties> properties;
};
