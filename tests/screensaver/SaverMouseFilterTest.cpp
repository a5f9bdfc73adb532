#include <gtest/gtest.h>

#include <vector>

#include "screensaver/VRSSaverMouseFilter.h"

namespace {

// What each move does: eaten (true) or passed on (false).
std::vector<bool> Feed(VRSSaverMouseFilter& filter, const std::vector<uint32_t>& moves) {
    std::vector<bool> eaten;
    for (uint32_t move : moves)
        eaten.push_back(filter.Eats(move));
    return eaten;
}

struct MouseCase {
    const char* name;
    std::vector<uint32_t> moves;
    std::vector<bool> eaten;
};

class SaverMouseFilter : public testing::TestWithParam<MouseCase> {};

TEST_P(SaverMouseFilter, EatsMovesUntilThePointerLeavesItsFirstPlace) {
    VRSSaverMouseFilter filter;
    EXPECT_EQ(Feed(filter, GetParam().moves), GetParam().eaten);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaverMouseFilter,
    testing::Values(MouseCase{"UnchangedPlaceIsEaten", {0x50005, 0x50005, 0x50005}, {true, true, true}},
                    MouseCase{"MoveAwayThenPasses", {0x50005, 0x90009, 0x90009}, {true, true, false}},
                    MouseCase{"PlaceZeroCountsAsNoneSeen",
                              {0, 0x90009, 0x90009, 0x50005, 0x50005},
                              {true, true, true, true, false}}),
    [](const testing::TestParamInfo<MouseCase>& info) { return info.param.name; });

TEST(SaverMouseFilter, IgnoresAgainFromThePlaceLastSeen) {
    VRSSaverMouseFilter filter;
    Feed(filter, {0x50005, 0x90009});
    filter.IgnoreAgain();
    EXPECT_EQ(Feed(filter, {0x70007, 0x70007}), (std::vector<bool>{true, false}))
        << "the place first seen is the one the pointer must leave";
}

TEST(SaverMouseFilter, RestartForgetsThePlace) {
    VRSSaverMouseFilter filter;
    Feed(filter, {0x50005, 0x90009, 0x90009});
    filter.Restart();
    EXPECT_EQ(Feed(filter, {0x70007, 0x70007, 0x80008, 0x80008}), (std::vector<bool>{true, true, true, false}));
}

} // namespace
