#pragma once
#include <cstdint>

#include "foundation/KTList.h"
#include "foundation/VRSObjectCode.h"
#include "foundation/VRSString.h"

class VRSCompiledFile;

// The chapter passwords of a publication: each password opens the chapters
// whose codes it lists. Stored inline in the publication's property record.
class VRSPasswordList {
public:
    struct Password {
        VRSString text;
        KTList<VRSObjectCode, 1> codes;
    };

    VRSPasswordList() = default;
    VRSPasswordList(const VRSPasswordList&) = delete;
    VRSPasswordList& operator=(const VRSPasswordList&) = delete;
    ~VRSPasswordList();

    // Replaces the passwords by the stored list of the current record: a u16
    // count (a record that ends before it holds none), then per password its
    // text and the codes of its chapters up to and including an all-zero
    // code. A record that ends inside a code list ends that list; one that
    // ends before a password's text raises VRSFileIncompleteReadException.
    void Read(VRSCompiledFile& file);
    void RemoveAll();

    int32_t GetCount() const { return passwords.GetCount(); }
    // The password at a zero-based position in stored order; null past the end.
    const Password* GetAt(int32_t index) const;

private:
    static void ReadCodes(VRSCompiledFile& file, Password& password);

    KTList<Password*, 1> passwords;
};
