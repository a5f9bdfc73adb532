#include "core/VRSPasswordList.h"

#include "foundation/KTAutoPtr.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

constexpr uint32_t StoredLengthSize = 4;

} // namespace

VRSPasswordList::~VRSPasswordList() { RemoveAll(); }

void VRSPasswordList::RemoveAll() {
    Password* password = nullptr;
    while (passwords.GetAt(password, 0)) {
        passwords.RemoveValue(password);
        delete password;
    }
}

const VRSPasswordList::Password* VRSPasswordList::GetAt(int32_t index) const {
    Password* password = nullptr;
    return passwords.GetAt(password, index) ? password : nullptr;
}

// Every password takes at least the length of its text, so a count larger
// than the record can hold ends at the record's end instead of making
// thousands of empty passwords.
void VRSPasswordList::Read(VRSCompiledFile& file) {
    RemoveAll();
    uint16_t count = 0;
    ReadOptionalField(file, count, 0);
    for (uint16_t i = 0; i < count; ++i) {
        if (file.GetDataRemaining() < StoredLengthSize)
            throw VRSFileIncompleteReadException();
        KTAutoPtr<Password> password(new Password);
        ReadField(file, password->text);
        ReadCodes(file, *password);
        passwords.Append(password.Release());
    }
}

void VRSPasswordList::ReadCodes(VRSCompiledFile& file, Password& password) {
    const VRSObjectCode end(0, 0, 0);
    VRSObjectCode code;
    while (ReadOptional([&] { ReadField(file, code); }) && code != end)
        password.codes.Append(code);
}
