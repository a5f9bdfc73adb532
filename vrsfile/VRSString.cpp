#include "vrsfile/VRSString.h"

#include "foundation/KTLittleEndian.h"
#include "vrsfile/VRSCompiledFile.h"

// The length is checked against what is left of the record before anything
// is allocated for it. A length the record cannot hold reads the rest of the
// record, as a short read of the characters would, so the fields after it
// take their missing-field defaults.
void VRSString::Read(VRSCompiledFile& file) {
    Clear();
    uint8_t lengthField[4];
    try {
        file.ReadExact(lengthField, 4);
    } catch (const VRSFileNonFatalException&) {
        return;
    }
    const int32_t length = static_cast<int32_t>(LoadLittleEndian32(lengthField));
    if (length == 0)
        return;
    if (length < 0 || uint32_t(length) > file.GetDataRemaining()) {
        file.Seek(0, KTFile::SeekEnd);
        throw VRSFileIncompleteReadException();
    }
    // The stored length is the string's length, as stored. The characters
    // are read straight into the string's buffer.
    char* text = PrepareText(length);
    try {
        file.ReadExact(text, uint32_t(length));
    } catch (...) {
        Clear();
        throw;
    }
}

void VRSString::ReadRequired(VRSCompiledFile& file) {
    if (file.GetDataRemaining() < sizeof(int32_t))
        throw VRSFileIncompleteReadException();
    Read(file);
}
