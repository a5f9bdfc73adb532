/*
 * Checks how a manager turns an effect's name and optional record into an effect object. One test
 * walks a table of names and compares the class of what comes back, or expects null. The other
 * keeps the name fixed, varies the record, and reads duration and step count from the started
 * effect. Each effect lives in a unique_ptr for a single loop pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "presentation/effects/VRSPlayerFXManager.h"
#include "presentation/effects/VRSBlindFX.h"
#include "presentation/effects/VRSBlockFX.h"
#include "presentation/effects/VRSFadeFX.h"
#include "presentation/effects/VRSJigsawFX.h"
#include "presentation/effects/VRSPixelFX.h"
#include "presentation/effects/VRSScrollFX.h"
#include "presentation/effects/VRSShapeFX.h"
#include "presentation/effects/VRSSlideFX.h"
#include "presentation/effects/VRSZoomFX.h"

namespace {

struct LookUp {
    const char* name;
    const std::type_info* made; // null: none
};

const LookUp lookUps[] = {
    {"Fade", &typeid(VRSFadeFX)},     {"PIXEL", &typeid(VRSPixelFX)}, {"blind", &typeid(VRSBlindFX)},
    {"Scroll", &typeid(VRSScrollFX)}, {"sLiDe", &typeid(VRSSlideFX)}, {"Scroll/Wipe", nullptr},
    {"jigsaw", &typeid(VRSJigsawFX)}, {"BLOCK", &typeid(VRSBlockFX)},  {"Zoom", &typeid(VRSZoomFX)},
    {"shape", &typeid(VRSShapeFX)},
    {"", nullptr},                    {"Dissolve", nullptr},
};

} // namespace

// Names ignore case; the name shown to users finds nothing.
TEST(FXManager, FindsEffectsByTheirNameIgnoringCase) {
    VRSPlayerFXManager manager;
    for (const LookUp& lookUp : lookUps) {
        const std::unique_ptr<VRSFX> made =
            manager.CreateEffect(VRSFXParams(VRSString(lookUp.name)), nullptr, nullptr, nullptr);
        if (!lookUp.made) {
            EXPECT_EQ(made, nullptr) << lookUp.name;
            continue;
        }
        // An ASSERT, since the next line dereferences the pointer; a failure ends the test, and
        // later names go untried.
        ASSERT_NE(made, nullptr) << lookUp.name;
        // typeid of the dereferenced pointer gives the object's real class, so even a class
        // derived from the expected one would fail.
        EXPECT_EQ(typeid(*made), *lookUp.made) << lookUp.name;
    }
}

// The record of the effect's own kind sets it up; none, or one of another
// kind, gives the defaults.
TEST(FXManager, EffectsTakeTheirRecordOrTheDefaults) {
    VRSPlayerFXManager manager;
    auto fade = std::make_unique<VRSFadeFX::FadeFXProperties>();
    // 250 and 6 both differ from the defaults of 500 and 8, so a record that was ignored would
    // show.
    fade->fields = {250, 6, 0};
    const VRSFXParams withFade(VRSString("Fade"), std::move(fade));
    const VRSFXParams withPixel(VRSString("Fade"), std::make_unique<VRSPixelFX::PixelFXProperties>());
    const VRSFXParams withNone(VRSString("Fade"));
    struct Expected {
        const VRSFXParams* parameters;
        uint32_t duration;
        int32_t steps;
    };
    for (const Expected& expected : {Expected{&withFade, 250, 6}, Expected{&withPixel, 500, 8},
                                     Expected{&withNone, 500, 8}}) {
        std::unique_ptr<VRSFX> made = manager.CreateEffect(*expected.parameters, nullptr, nullptr, nullptr);
        // Casting a null pointer gives null again, so the check below catches a missing effect as
        // well as one that is not timed.
        auto* timed = dynamic_cast<VRSTimedFX*>(made.get());
        ASSERT_NE(timed, nullptr);
        timed->Start(false);
        EXPECT_EQ(timed->GetDuration(), expected.duration);
        EXPECT_EQ(timed->GetStepCount(), expected.steps);
    }
}
