#pragma once
#include <cstdint>

// What a screen saver's command line asks: the mode letter that follows the
// first character of the first argument (its slash or hyphen), upper-cased,
// and the window given after it ("/p 1234" or "/p:1234": the preview's
// parent, "/c:1234": the settings' owner). Mode 0 when there is no letter.
struct VRSSaverCommandLine {
    static constexpr char FullScreen = 'S';
    static constexpr char Preview = 'P';
    static constexpr char Settings = 'C';
    static constexpr char PasswordChange = 'A';

    char mode = 0;
    // The handle's number as given; 0 when none is.
    uintptr_t window = 0;

    static VRSSaverCommandLine Parse(const char* commandLine);
};
