#include <gtest/gtest.h>

#include <vector>

#include <windows.h>

#include "graphics/VRSDrawContext.h"
#include "presentation/effects/VRSMaskBitmap.h"
#include "tests/support/EffectProbe.h"
#include "tests/support/TestPlayer.h"

namespace {

constexpr int32_t BitmapError = 9;

} // namespace

// The canvas draws on the mask alone; what it fills turns white, what it
// clears black, and the same canvas serves every call.
TEST(MaskBitmap, TheCanvasFillsAndClearsTheMask) {
    VRSMaskBitmap mask(8, 4);
    ASSERT_NE(mask.GetDC(), nullptr);
    VRSDrawContext& canvas = mask.GetCanvas();
    EXPECT_EQ(&canvas, &mask.GetCanvas());
    canvas.ClearMask({0, 0, 8, 4});
    canvas.FillMask({2, 1, 5, 3});
    EXPECT_EQ(MaskPicture(mask), "........\n"
                                 "..###...\n"
                                 "..###...\n"
                                 "........\n");
}

// A bitmap Windows will not make is reported; the mask is made all the
// same, and drawing on it does nothing.
TEST(MaskBitmap, ABitmapThatCannotBeMadeIsReported) {
    TestPlayer player;
    // A player made earlier in the same process leaves its timer's class
    // registered, which the new one reports.
    player.errors.clear();
    VRSMaskBitmap mask(1 << 20, 1 << 20);
    EXPECT_EQ(player.errors, std::vector<int32_t>{BitmapError});
    EXPECT_EQ(mask.GetDC(), nullptr);
    mask.GetCanvas().FillMask({0, 0, 4, 4});
}
