#include <gtest/gtest.h>

#include <windows.h>

#include "graphics/VRSFontSmoothingOff.h"

namespace {

void SetSystemSmoothing(bool on) { SystemParametersInfoA(SPI_SETFONTSMOOTHING, on, nullptr, 0); }

} // namespace

TEST(FontSmoothingOff, SwitchesItOffAndPutsBackWhatItFoundWhenWhatItGuardsRaises) {
    const bool found = VRSFontSmoothingOff::IsSystemSmoothing();
    for (bool on : {true, false}) {
        SetSystemSmoothing(on);
        try {
            const VRSFontSmoothingOff off;
            EXPECT_FALSE(VRSFontSmoothingOff::IsSystemSmoothing());
            throw 1;
        } catch (int) {
        }
        EXPECT_EQ(VRSFontSmoothingOff::IsSystemSmoothing(), on);
    }
    SetSystemSmoothing(found);
}
