/*
 * Holds a publication's chapter passwords as owned heap objects and decides whether one of them
 * opens a given chapter. Reading and copying both gather the new passwords in a vector of unique
 * pointers, which frees them if something throws, and TakeInOrder then hands them to the list. A
 * chapter check tries the text kept in the variable first and asks the user only when that fails;
 * both tries go through Check, which rests on FindPassword.
 */
#include "core/state/VRSPasswordList.h"

#include <memory>
#include <vector>

#include "core/app/VRSApp.h"
#include "core/state/VRSPasswordPrompt.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "foundation/KTListCursor.h"
#include "foundation/VRSLetterCase.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSPasswordList::~VRSPasswordList() { RemoveAll(); }

void VRSPasswordList::RemoveAll() {
    Password* password = nullptr;
    while (passwords.GetAt(password, 0)) {
        // Taken out of the list before it is deleted, so the list never holds a pointer to a freed
        // password.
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
    // The old passwords go before the first field is read, so a read that fails does not bring
    // them back.
    RemoveAll();
    uint16_t count = 0;
    ReadOptionalField(file, count, 0);
    std::vector<std::unique_ptr<Password>> read;
    try {
        for (uint16_t i = 0; i < count; ++i) {
            auto password = std::make_unique<Password>();
            password->text.ReadRequired(file);
            ReadCodes(file, *password);
            read.push_back(std::move(password));
        }
    } catch (...) {
        // Passwords read whole before the failure are kept: with a count of 3 and a record ending
        // before the third text, the first two stay and the exception still reaches the caller.
        TakeInOrder(read);
        throw;
    }
    TakeInOrder(read);
}

void VRSPasswordList::ReadCodes(VRSCompiledFile& file, Password& password) {
    const VRSObjectCode end(0, 0, 0);
    VRSObjectCode code;
    // The closing all-zero code is consumed but not appended, so the next password's text is read
    // from the right place.
    while (ReadOptional([&] { ReadField(file, code); }) && code != end)
        password.codes.Append(code);
}

void VRSPasswordList::CopyFrom(const VRSPasswordList& other) {
    if (&other == this)
        return;
    std::vector<std::unique_ptr<Password>> copies;
    KTListCursor<Passwords> walk(other.passwords);
    Password* password = nullptr;
    for (bool more = walk.First(password); more; more = walk.Next(password)) {
        copies.push_back(std::make_unique<Password>());
        copies.back()->text = password->text;
        KTListCursor<decltype(password->codes)> codeWalk(password->codes);
        VRSObjectCode code;
        for (bool moreCodes = codeWalk.First(code); moreCodes; moreCodes = codeWalk.Next(code))
            copies.back()->codes.Append(code);
    }
    // Dropped only once every copy exists, so running out of memory in the loop above leaves this
    // list as it was.
    RemoveAll();
    TakeInOrder(copies);
}

void VRSPasswordList::TakeInOrder(std::vector<std::unique_ptr<Password>>& taken) {
    for (std::unique_ptr<Password>& password : taken)
        passwords.Append(password.release());
}

const VRSPasswordList::Password* VRSPasswordList::FindPassword(const KTString& text) const {
    KTListCursor<Passwords> walk(passwords);
    Password* password = nullptr;
    // The first match wins: of two passwords "Key" and "KEY", the chapters listed only under the
    // second stay closed.
    for (bool more = walk.First(password); more; more = walk.Next(password))
        if (VRSLetterCase::EqualIgnoringCase(password->text, text))
            return password;
    return nullptr;
}

bool VRSPasswordList::Check(const KTString& text, const VRSObjectCode& chapterCode) const {
    const Password* password = FindPassword(text);
    return password && password->codes.Contains(chapterCode);
}

bool VRSPasswordList::CheckChapter(const VRSObjectCode& chapterCode, bool askAtChapter) const {
    VRSApp* app = VRSGetApp();
    VRSVariableList* variables = app ? app->GetVariables() : nullptr;
    // Without an application or its variables the stored text counts as empty. A variable made by
    // this lookup is empty too, and the empty text can match a password with an empty text, which
    // opens its chapters without a question.
    const KTString stored = variables ? variables->FindOrCreate(VariableName).GetString() : KTString();
    if (Check(stored, chapterCode))
        return true;
    // The cast of a null application gives null as well, so app is not null past the next test.
    auto* prompt = dynamic_cast<VRSPasswordPrompt*>(app);
    if (!askAtChapter || !prompt)
        return false;
    const KTString typed = prompt->AskPassword();
    // A cancelled dialog returns the empty text, which must be refused before Check could match it
    // to an empty password.
    if (typed.IsEmpty() || !Check(typed, chapterCode))
        return false;
    // Looked up again: an action delivered while the dialog ran may have
    // cleared the variables.
    if (VRSVariableList* now = app->GetVariables())
        now->FindOrCreate(VariableName).SetString(typed);
    return true;
}
