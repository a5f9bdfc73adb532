#pragma once
#include <cstdint>
#include <vector>

#include "foundation/VRSObjectCode.h"
#include "vrsfile/VRSString.h"

class VRSCompiledFile;

// The stored parameters of a page transition, kept as read until effects can
// be made from them: the effect's name (empty: no transition) and its
// property record as the class code and data bytes of the record's folder.
class VRSStoredTransition {
public:
    static constexpr VRSClassCode NoRecord = 0xFFFFFFFF;

    // Reads the next entry of the current folder: the name in its data, then
    // the record in the first keyed child, whose key is the record's class
    // code. Never raises: a missing entry or a damaged record means no
    // transition (an empty name).
    void Read(VRSCompiledFile& file);

    bool IsNone() const { return name.IsEmpty(); }
    const VRSString& GetName() const { return name; }
    VRSClassCode GetRecordClass() const { return recordClass; }
    const std::vector<uint8_t>& GetRecordData() const { return recordData; }

private:
    void ReadRecord(VRSCompiledFile& file);

    VRSString name;
    VRSClassCode recordClass = NoRecord;
    std::vector<uint8_t> recordData;
};
