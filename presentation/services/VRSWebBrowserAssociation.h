#pragma once
#include <cstdint>

#include "foundation/KTString.h"

struct HKEY__;

// The system's program for web pages, as the ".htm" association names it:
// the file type of ".htm" under the classes root, and the program of that
// type's open command. Both the launch manager and a page's browser object
// open addresses through it when they hand them to the system.
class VRSWebBrowserAssociation {
public:
    // The longest registry value taken, in characters; a longer one counts
    // as missing.
    static constexpr int32_t MaxValueLength = 1024;

    // The program of the association; false when ".htm" has none.
    static bool FindProgram(KTString& program);
    // The program an open command names: its quoted path, else the text up
    // to its first blank; what follows (options, "%1") is dropped, the
    // program is cut at its first "%" and loses the blanks at its end.
    // False when nothing is left.
    static bool ProgramFromCommand(const KTString& command, KTString& program);
    // The default value of the key under root, bounded and terminated; false
    // when the key or the value is missing, the value is not a text, or it
    // is longer than MaxValueLength. Nothing is created.
    static bool ReadDefaultValue(HKEY__* root, const KTString& subKey, KTString& value);
    // The address as the program's one argument: cut at its first blank and
    // enclosed in double quotes, the backslashes at its end doubled so that
    // the last cannot escape the closing quote. False for an empty address,
    // for one that begins with "-" (the program would take it for an
    // option) and for one that holds a double quote or a control character,
    // which would let it add arguments of its own.
    static bool AddressArgument(const KTString& address, KTString& argument);
    // The same for the whole address, blanks and all.
    static bool QuotedArgument(const KTString& address, KTString& argument);
};
