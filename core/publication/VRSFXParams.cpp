#include "core/publication/VRSFXParams.h"

#include <utility>

#include "core/tree/VRSClassRegistry.h"
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSFXParams::VRSFXParams(const VRSString& name, std::unique_ptr<VRSFXProperties> properties)
    : name(name), properties(std::move(properties)) {}

VRSFXParams::VRSFXParams(const VRSFXParams& other) : VRSFileDataObject(other) { Assign(other); }

VRSFXParams& VRSFXParams::operator=(const VRSFXParams& other) {
    if (this != &other)
        Assign(other);
    return *this;
}

VRSFXParams::~VRSFXParams() = default;

void VRSFXParams::Assign(const VRSFXParams& other) {
    properties.reset();
    name = other.name;
    if (other.properties)
        properties = other.properties->Clone();
}

// Unlike the other record readers, which let all but the non-fatal family
// through, this one swallows every exception: a transition that cannot be
// read only means that the page or object changes without one.
void VRSFXParams::Read(VRSCompiledFile& file) {
    name.Clear();
    properties.reset();
    try {
        VRSFolderScope entry(file);
        entry.Open(VRSObjectCode::None(), VRSNextEntryKeyLength, false, true);
        ReadField(file, name);
        ReadRecord(file);
    } catch (...) {
        name.Clear();
    }
}

void VRSFXParams::ReadRecord(VRSCompiledFile& file) {
    VRSObjectCode key;
    if (!ReadFirstKey(file, key, VRSRecordKeyLength) || key.GetClassCode() == NoRecord)
        return;
    std::unique_ptr<VRSCodedObject> made(VRSClassRegistry::Instance().Create(key.GetClassCode(), -1));
    auto* record = dynamic_cast<VRSFileDataObject*>(made.get());
    if (!record)
        return;
    record->Read(file);
    if (auto* transitionRecord = dynamic_cast<VRSFXProperties*>(record)) {
        made.release();
        properties.reset(transitionRecord);
    }
}
