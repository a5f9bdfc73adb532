#include "presentation/services/VRSWebBrowserAssociation.h"

#include <windows.h>

#include <cstring>

namespace {

const char* const HtmlExtension = ".htm";
const char* const OpenCommand = "\\shell\\open\\command";

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

} // namespace

bool VRSWebBrowserAssociation::FindProgram(KTString& program) {
    KTString fileType;
    if (!ReadDefaultValue(HKEY_CLASSES_ROOT, KTString(HtmlExtension), fileType) || fileType.IsEmpty())
        return false;
    KTString commandKey = fileType;
    commandKey += OpenCommand;
    KTString command;
    return ReadDefaultValue(HKEY_CLASSES_ROOT, commandKey, command) && ProgramFromCommand(command, program);
}

// The program is taken before anything is cut from the command, so that a
// quoted path holding "-" or "%" stays whole.
bool VRSWebBrowserAssociation::ProgramFromCommand(const KTString& command, KTString& program) {
    const char* text = command.CStr();
    const char* start = text;
    const char* end;
    if (*text == '"') {
        start = text + 1;
        end = std::strchr(start, '"');
    } else {
        end = std::strchr(start, ' ');
    }
    if (!end)
        end = text + command.GetLength();
    if (const void* percent = std::memchr(start, '%', size_t(end - start)))
        end = static_cast<const char*>(percent);
    while (end > start && end[-1] == ' ')
        --end;
    program = KTString(start, int32_t(end - start));
    return !program.IsEmpty();
}

bool VRSWebBrowserAssociation::ReadDefaultValue(HKEY root, const KTString& subKey, KTString& value) {
    HKEY key;
    if (RegOpenKeyExA(root, subKey.CStr(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // One byte beyond the longest value taken: a longer value that is
    // stored without its terminator still shows as too long.
    char data[MaxValueLength + 1];
    DWORD size = sizeof data;
    DWORD type = REG_NONE;
    const LONG result = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    const size_t length = strnlen(data, size);
    if (length > size_t(MaxValueLength))
        return false;
    value = KTString(data, int32_t(length));
    return true;
}

bool VRSWebBrowserAssociation::AddressArgument(const KTString& address, KTString& argument) {
    const char* text = address.CStr();
    const char* blank = std::strchr(text, ' ');
    return QuotedArgument(blank ? KTString(text, int32_t(blank - text)) : address, argument);
}

bool VRSWebBrowserAssociation::QuotedArgument(const KTString& address, KTString& argument) {
    const char* text = address.CStr();
    const int32_t length = address.GetLength();
    if (length == 0 || text[0] == '-')
        return false;
    for (int32_t i = 0; i < length; ++i)
        if (text[i] == '"' || IsControl(text[i]))
            return false;
    argument = KTString("\"");
    argument += address;
    // The command line's rule: backslashes before a quote stand for half as
    // many, and an odd one makes the quote part of the argument.
    for (int32_t i = length; i > 0 && text[i - 1] == '\\'; --i)
        argument += "\\";
    argument += "\"";
    return true;
}
