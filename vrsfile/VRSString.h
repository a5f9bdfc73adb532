#pragma once
#include "foundation/KTString.h"

class VRSCompiledFile;

// A KTString as publications store it: a signed 32-bit little-endian length
// followed by that many characters, without a terminator.
class VRSString : public KTString {
public:
    using KTString::KTString;
    using KTString::operator=;

    // Replaces the text by the next one of the current record. A record that
    // ends before the length gives the empty string; one that ends inside the
    // characters, or a length below 0 or beyond the record, raises
    // VRSFileIncompleteReadException and leaves the string empty.
    virtual void Read(VRSCompiledFile& file);
    // As Read, for a text every record holds: a record that ends before the
    // length raises VRSFileIncompleteReadException too.
    void ReadRequired(VRSCompiledFile& file);
};
