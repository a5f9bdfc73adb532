#include <gtest/gtest.h>

#include "screensaver/VRSSaverCommandLine.h"

namespace {

struct CommandLineCase {
    const char* name;
    const char* commandLine;
    char mode;
    uintptr_t window;
};

class SaverCommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(SaverCommandLine, GivesTheModeLetterAndTheWindow) {
    const VRSSaverCommandLine parsed = VRSSaverCommandLine::Parse(GetParam().commandLine);
    EXPECT_EQ(parsed.mode, GetParam().mode);
    EXPECT_EQ(parsed.window, GetParam().window);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaverCommandLine,
    testing::Values(CommandLineCase{"SlashLower", "/s", 'S', 0}, CommandLineCase{"HyphenUpper", "-S", 'S', 0},
                    CommandLineCase{"PreviewWithWindow", "/p 1234", 'P', 1234},
                    CommandLineCase{"PreviewWithColon", "/P:77", 'P', 77},
                    CommandLineCase{"SettingsWithOwner", "/c:5", 'C', 5},
                    CommandLineCase{"PasswordChange", "  -a 99", 'A', 99},
                    CommandLineCase{"AnyFirstCharacter", "xs", 'S', 0}, CommandLineCase{"Empty", "", 0, 0},
                    CommandLineCase{"None", nullptr, 0, 0}, CommandLineCase{"OneCharacter", "/", 0, 0},
                    CommandLineCase{"OneCharacterThenMore", "/ s", 0, 0}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

} // namespace
