#pragma once
#include <cstdint>

#include "core/tree/VRSClassRegistry.h"
#include "foundation/KTAutoPtr.h"
#include "foundation/VRSCodedObject.h"
#include "foundation/VRSFileException.h"
#include "foundation/VRSObjectCode.h"

class VRSCompiledFile;

// Reads the children of the current folder whose number is not stored: it
// lists the keys of the keyed child folders in file order and makes each
// child through the class registry. Objects are keyed by their whole code and
// must be VRSFileObjects; records are keyed by their class code and must be
// VRSFileDataObjects. Each child reads itself from its own folder, which the
// search finds as the entry just listed (equal keys one after another).
//
// A child that has children reads them with a reader of its own, so readers
// nest as deep as the file's folders do. A file could nest them until the
// stack runs out; nesting deeper than MaxNesting readers is taken for a
// damaged file.
class VRSKeyedChildReader {
public:
    enum class Kind { Objects, Records };

    static constexpr int MaxNesting = 64;

    // Raises VRSFileCorruptFileException when MaxNesting readers are
    // already listing.
    VRSKeyedChildReader(VRSCompiledFile& file, Kind kind,
                        VRSClassRegistry& registry = VRSClassRegistry::Instance());
    ~VRSKeyedChildReader();
    VRSKeyedChildReader(const VRSKeyedChildReader&) = delete;
    VRSKeyedChildReader& operator=(const VRSKeyedChildReader&) = delete;

    // Makes the child of the next key into `child`. Keys that are none, codes
    // the registry does not know and objects not of the kind's base class
    // (deleted) are passed over. False, with `child` empty, when no key is left.
    bool Next(KTAutoPtr<VRSCodedObject>& child);

    // The child's Read with the publication file, then its Validate.
    bool ReadAndValidate(VRSCodedObject& child);

    // Every child, by the whole convention: made by Next, read and validated;
    // one that validates and is an Expected is handed to handOver(Expected*),
    // which takes it over; one of another class is deleted. A child whose
    // Validate fails, or whose Read or Validate raises
    // VRSFileNonFatalException, is deleted and the listing goes on; every
    // other exception ends it and reaches the caller. Returns the number of
    // children dropped for failing to read or validate (skipped records).
    template <class Expected, class HandOver>
    int32_t ReadAll(HandOver&& handOver) {
        int32_t skipped = 0;
        KTAutoPtr<VRSCodedObject> child;
        while (Next(child)) {
            if (!ReadAndValidateGuarded(*child)) {
                ++skipped;
                continue;
            }
            if (Expected* expected = dynamic_cast<Expected*>(child.Get())) {
                handOver(expected);
                child.Release();
            }
        }
        return skipped;
    }

private:
    // False when the child failed to validate or its record was cut short.
    bool ReadAndValidateGuarded(VRSCodedObject& child);

    VRSCompiledFile& file;
    Kind kind;
    VRSClassRegistry& registry;
    bool listing = false;
};
