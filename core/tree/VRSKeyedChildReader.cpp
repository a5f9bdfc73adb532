#include "core/tree/VRSKeyedChildReader.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"
#include "vrsfile/VRSFileDataObject.h"
#include "vrsfile/VRSFileObject.h"

namespace {

// Readers alive on the one thread, the outermost first.
int activeReaders = 0;

} // namespace

VRSKeyedChildReader::VRSKeyedChildReader(VRSCompiledFile& file, Kind kind, VRSClassRegistry& registry)
    : file(file), kind(kind), registry(registry) {
    if (activeReaders >= MaxNesting)
        throw VRSFileCorruptFileException();
    ++activeReaders;
}

VRSKeyedChildReader::~VRSKeyedChildReader() {
    --activeReaders;
}

bool VRSKeyedChildReader::Next(KTAutoPtr<VRSCodedObject>& child) {
    child.Reset();
    const int keyLength = kind == Kind::Objects ? VRSObjectKeyLength : VRSRecordKeyLength;
    VRSObjectCode key;
    while (listing ? ReadNextKey(file, key, keyLength) : ReadFirstKey(file, key, keyLength)) {
        listing = true;
        if (key.IsNone())
            continue;
        child.Reset(registry.Create(key.GetClassCode(), key.instance));
        if (!child)
            continue;
        const bool ofKind = kind == Kind::Objects ? dynamic_cast<VRSFileObject*>(child.Get()) != nullptr
                                                  : dynamic_cast<VRSFileDataObject*>(child.Get()) != nullptr;
        if (ofKind)
            return true;
        child.Reset();
    }
    listing = true;
    return false;
}

bool VRSKeyedChildReader::ReadAndValidate(VRSCodedObject& child) {
    if (kind == Kind::Objects) {
        VRSFileObject& object = dynamic_cast<VRSFileObject&>(child);
        object.Read(file);
        return object.Validate();
    }
    VRSFileDataObject& record = dynamic_cast<VRSFileDataObject&>(child);
    record.Read(file);
    return record.Validate();
}

bool VRSKeyedChildReader::ReadAndValidateGuarded(VRSCodedObject& child) {
    try {
        return ReadAndValidate(child);
    } catch (const VRSFileNonFatalException&) {
        return false;
    }
}
