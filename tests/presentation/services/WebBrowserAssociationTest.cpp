/*
 * Checks the steps between the registry's open command and a browser's command line: reading a
 * default value of bounded length, taking the program out of the command, and making an address
 * into one quoted argument. Two tests are plain tables of texts. The third writes values under a
 * scratch key of the current user, reads them back and deletes the key. Each function answers with
 * a bool and fills an output text, which is compared only after true.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "presentation/services/VRSWebBrowserAssociation.h"

namespace {

std::string Std(const KTString& text) { return std::string(text.CStr(), size_t(text.GetLength())); }

const char* const TestKey = "Software\\VRSTests\\Association";

} // namespace

TEST(WebBrowserAssociationTest, TheProgramOfAnOpenCommand) {
    const struct {
        // Without quotes, b-x.exe keeps its dash while the option after winebrowser is cut off. A
        // quote that is never closed takes the rest of the command, and blanks before a closing
        // quote are dropped.
        const char* command;
        const char* program; // null: none
    } cases[] = {
        // The quoted path is taken before anything is cut: "-" and blanks in it stay.
        {"\"C:\\Program Files\\Some-Browser\\b.exe\" -nohome", "C:\\Program Files\\Some-Browser\\b.exe"},
        {"\"C:\\Program Files\\Some-Browser\\b.exe\" -nohome \"%1\"", "C:\\Program Files\\Some-Browser\\b.exe"},
        {"\"C:\\B\\b.exe\"", "C:\\B\\b.exe"},
        {"\"C:\\B\\b.exe", "C:\\B\\b.exe"},
        {"\"C:\\B\\b.exe  \" -x", "C:\\B\\b.exe"},
        {"C:\\Browser\\b-x.exe %1", "C:\\Browser\\b-x.exe"},
        {"C:\\Browser\\b.exe%1", "C:\\Browser\\b.exe"},
        {"winebrowser -nohome", "winebrowser"},
        {"", nullptr},
        {"\"\" -nohome", nullptr},
        {"%1", nullptr},
    };
    for (const auto& c : cases) {
        KTString program("untouched");
        const bool found = VRSWebBrowserAssociation::ProgramFromCommand(KTString(c.command), program);
        EXPECT_EQ(found, c.program != nullptr) << c.command;
        if (found && c.program) {
            EXPECT_EQ(Std(program), c.program) << c.command;
        }
    }
}

TEST(WebBrowserAssociationTest, AnAddressBecomesOneQuotedArgumentOrIsRefused) {
    const struct {
        // The address ends at its first blank, so one that begins with a blank has nothing left
        // and is refused. A leading dash, which a program could read as an option, and control
        // characters are refused too. Backslashes at the end are doubled so that the last does not
        // escape the closing quote: one becomes two and two become four, while those inside the
        // path stay single.
        const char* address;
        const char* argument; // null: refused
    } cases[] = {
        {"http://example.com/", "\"http://example.com/\""},
        {"http://example.com/a b", "\"http://example.com/a\""},
        {"http://example.com/a\" -evil", nullptr},
        {"http://example.com/\ta", nullptr},
        {"http://example.com/\x7F", nullptr},
        {"", nullptr},
        {" http://example.com/", nullptr},
        {"-new-window http://example.com/", nullptr},
        {"C:\\pages\\", "\"C:\\pages\\\\\""},
        {"C:\\pages\\\\", "\"C:\\pages\\\\\\\\\""},
        {"C:\\a\\b.htm", "\"C:\\a\\b.htm\""},
    };
    for (const auto& c : cases) {
        KTString argument;
        const bool taken = VRSWebBrowserAssociation::AddressArgument(KTString(c.address), argument);
        EXPECT_EQ(taken, c.argument != nullptr) << c.address;
        if (taken && c.argument) {
            EXPECT_EQ(Std(argument), c.argument) << c.address;
        }
    }
}

// The values are written raw: with or without their terminator, and of the
// type given.
TEST(WebBrowserAssociationTest, RegistryValuesAreReadBoundedAndTerminated) {
    // The limit counts characters without the terminator: this length is read with or without one,
    // and a single character more is refused.
    const std::string longest(VRSWebBrowserAssociation::MaxValueLength, 'x');
    const std::string tooLong(VRSWebBrowserAssociation::MaxValueLength + 1, 'x');
    const struct {
        const char* name;
        // A std::string can hold null bytes. The explicit length 4 for abc includes its terminator
        // in the data.
        std::string bytes;
        DWORD type;
        bool read;
        std::string value;
    } cases[] = {
        {"terminated", std::string("abc", 4), REG_SZ, true, "abc"},
        {"without a terminator", "abc", REG_SZ, true, "abc"},
        {"empty", std::string(), REG_SZ, true, ""},
        {"of the longest length, terminated", longest + '\0', REG_SZ, true, longest},
        {"of the longest length, without a terminator", longest, REG_SZ, true, longest},
        {"one longer, terminated", tooLong + '\0', REG_SZ, false, ""},
        {"one longer, without a terminator", tooLong, REG_SZ, false, ""},
        {"much longer", std::string(5000, 'y') + '\0', REG_SZ, false, ""},
        {"not a text", std::string("\x01\x00\x00\x00", 4), REG_DWORD, false, ""},
    };
    for (const auto& c : cases) {
        HKEY key;
        // Opens the key again when it exists already, so each row overwrites the default value of
        // the row before.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, TestKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The null name selects the key's default value, and the size counts a terminator only
        // where the row holds one.
        RegSetValueExA(key, nullptr, 0, c.type, reinterpret_cast<const BYTE*>(c.bytes.data()), DWORD(c.bytes.size()));
        RegCloseKey(key);
        KTString value("untouched");
        EXPECT_EQ(VRSWebBrowserAssociation::ReadDefaultValue(HKEY_CURRENT_USER, KTString(TestKey), value), c.read)
            << c.name;
        if (c.read) {
            EXPECT_EQ(Std(value), c.value) << c.name;
        }
    }
    // The inner key goes first because RegDeleteKey does not delete a key that still has subkeys.
    // The parent may have been created along with it.
    RegDeleteKeyA(HKEY_CURRENT_USER, TestKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\VRSTests");
    KTString value;
    EXPECT_FALSE(VRSWebBrowserAssociation::ReadDefaultValue(HKEY_CURRENT_USER, KTString(TestKey), value))
        << "a missing key";
    // Opening must fail here, so the handle is never filled and needs no closing.
    HKEY created;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, TestKey, 0, KEY_READ, &created), ERROR_SUCCESS)
        << "reading creates nothing";
}
