/*
 * Checks two static functions that give a publication's path, one from the player's command line
 * and one from its module name, by running small tables of inputs and expected results through
 * them.
 */
#include <gtest/gtest.h>

#include "core/app/VRSPlayerApp.h"

// Quotes come off only as a pair around the text, so a pair with nothing between gives an empty
// path.
TEST(PublicationPath, FromCommandLine) {
    const struct {
        const char* commandLine;
        const char* path;
    } cases[] = {
        {"C:\\pubs\\demo.vrs", "C:\\pubs\\demo.vrs"},
        {"\"C:\\My Pubs\\demo.vrs\"", "C:\\My Pubs\\demo.vrs"},  // from a file association
        {"C:\\My Pubs\\demo.vrs", "C:\\My Pubs\\demo.vrs"},      // spaces, no quotes: not split
        {"\"C:\\a.vrs", "\"C:\\a.vrs"},                           // an unpaired quote stays
        {"a.vrs -x", "a.vrs -x"},                                 // no splitting at all
        {"\"\"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(VRSPlayerApp::PathFromCommandLine(c.commandLine).CStr(), c.path) << c.commandLine;
}

// The last four characters give way to .vrs: of a.exe only the a is kept.
TEST(PublicationPath, FromModuleName) {
    const struct {
        const char* module;
        const char* path;
    } cases[] = {
        {"C:\\Program Files\\VRS\\player.exe", "C:\\Program Files\\VRS\\player.vrs"},
        {"C:\\x\\VRSPLAY.scr", "C:\\x\\VRSPLAY.vrs"},
        {"a.exe", "a.vrs"},
        {"a.ex", ""},  // four characters or fewer: no path
        {"abc", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(VRSPlayerApp::DefaultPublicationPath(c.module).CStr(), c.path) << c.module;
}
