#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/KTList.h"
#include "foundation/KTString.h"
#include "foundation/VRSObjectCode.h"
#include "vrsfile/VRSString.h"

class VRSCompiledFile;

// The chapter passwords of a publication: each password opens the chapters
// whose codes it lists. Stored inline in the publication's property record.
// The password last accepted lives in the variable CHAPTER_PASSWORD, so one
// password opens every chapter its list names for the rest of the run.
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
    // Replaces the passwords by copies of the other list's, in order.
    void CopyFrom(const VRSPasswordList& other);
    void RemoveAll();

    // The first password whose text matches: equal ignoring the case of A to
    // Z; a password with an empty text matches only the empty text.
    const Password* FindPassword(const KTString& text) const;
    // Whether the first password matching the text lists the chapter.
    bool Check(const KTString& text, const VRSObjectCode& chapterCode) const;
    // Whether the chapter may be entered: the password in CHAPTER_PASSWORD
    // opens it, or else, when `askAtChapter`, the user types one that does
    // (an empty entry never does), which then goes into CHAPTER_PASSWORD.
    bool CheckChapter(const VRSObjectCode& chapterCode, bool askAtChapter) const;

    int32_t GetCount() const { return passwords.GetCount(); }
    // The password at a zero-based position in stored order; null past the end.
    const Password* GetAt(int32_t index) const;

    static constexpr const char* VariableName = "CHAPTER_PASSWORD";

private:
    using Passwords = KTList<Password*, 1>;

    static void ReadCodes(VRSCompiledFile& file, Password& password);
    // Appends the passwords in their order and takes them over.
    void TakeInOrder(std::vector<std::unique_ptr<Password>>& taken);

    // Walked through its cursor, which a const search claims too.
    mutable Passwords passwords;
};
