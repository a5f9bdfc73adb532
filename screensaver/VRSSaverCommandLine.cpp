#include "screensaver/VRSSaverCommandLine.h"

#include <cctype>

namespace {

const char* SkipSeparators(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == ':')
        ++text;
    return text;
}

} // namespace

VRSSaverCommandLine VRSSaverCommandLine::Parse(const char* commandLine) {
    VRSSaverCommandLine parsed;
    if (!commandLine)
        return parsed;
    const char* text = commandLine;
    while (*text == ' ' || *text == '\t')
        ++text;
    // A missing or one-character argument has no letter.
    if (!text[0] || !text[1] || text[1] == ' ' || text[1] == '\t')
        return parsed;
    parsed.mode = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    for (text = SkipSeparators(text + 2); std::isdigit(static_cast<unsigned char>(*text)); ++text)
        parsed.window = parsed.window * 10 + static_cast<uintptr_t>(*text - '0');
    return parsed;
}
