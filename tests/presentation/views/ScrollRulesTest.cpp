/*
 * Checks the scrolling arithmetic as plain functions, with no window involved. Scroll bar requests
 * and wheel turns give a new bar position, while a mouse near a client edge gives first a
 * direction and then a step cut to what the page has left. Each test walks a table and goes on
 * after a failing row, whose name it prints.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "presentation/views/VRSScrollRules.h"

namespace {

using Bar = VRSScrollRules::Bar;

// A page of 1000 in a client of 399: the bar's page is the client + 1, and
// line and page requests stop at 1000 - 400 = 600.
constexpr Bar At(int32_t position) { return {1000, 400, position}; }

TEST(ScrollRules, EachBarRequestGivesItsPosition) {
    const struct {
        const char* name;
        Bar bar;
        int32_t request;
        // Used for SB_THUMBTRACK, and not limited there: 601 passes the 600 at which line and page
        // requests stop. SB_THUMBPOSITION ignores it.
        int32_t thumb;
        int32_t position;
    } cases[] = {
        {"line up", At(10), SB_LINEUP, 0, 9},
        {"line up at the top", At(0), SB_LINEUP, 0, 0},
        {"line down", At(10), SB_LINEDOWN, 0, 11},
        {"line down stops at maximum - page", At(600), SB_LINEDOWN, 0, 600},
        {"line down one before", At(599), SB_LINEDOWN, 0, 600},
        {"page up", At(500), SB_PAGEUP, 0, 100},
        {"page up stops at 0", At(300), SB_PAGEUP, 0, 0},
        {"page down", At(100), SB_PAGEDOWN, 0, 500},
        {"page down stops at maximum - page", At(300), SB_PAGEDOWN, 0, 600},
        {"the thumb goes where it is dragged", At(10), SB_THUMBTRACK, 601, 601},
        {"the thumb's end position is not used", At(10), SB_THUMBPOSITION, 300, 10},
        {"top", At(250), SB_TOP, 0, 0},
        {"bottom is where paging down ends", At(250), SB_BOTTOM, 0, 600},
        {"the end of a scroll keeps the position", At(250), SB_ENDSCROLL, 0, 250},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRSScrollRules::PositionFor(c.bar, c.request, c.thumb), c.position) << c.name;
}

TEST(ScrollRules, AWheelNotchScrolls20PixelsWithinTheBar) {
    const struct {
        const char* name;
        Bar bar;
        // Signed, with 120 for one notch, as Windows reports the wheel: 240 gives 2 * 20 = 40
        // pixels up, from 100 to 60. A delta of 5 either way is too small to move the bar.
        int16_t delta;
        int32_t position;
    } cases[] = {
        {"a notch away from the user scrolls up", At(100), 120, 80},
        {"a notch toward the user scrolls down", At(100), -120, 120},
        {"a delta of 5 does nothing", At(100), 5, 100},
        {"a delta of -5 does nothing", At(100), -5, 100},
        {"two notches at once", At(100), 240, 60},
        {"up stops at 0", At(10), 120, 0},
        {"down stops at maximum - page", At(590), -120, 600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRSScrollRules::WheelPosition(c.bar, c.delta), c.position) << c.name;
}

TEST(ScrollRules, TheEdgeZoneScrollsTowardTheEdgeTheMouseMovesTo) {
    const VRSRect client(0, 0, 640, 480);
    // Negative on both axes, as for a page scrolled past its start. An offset above 0 means a
    // centred page, which does not scroll on that axis.
    constexpr POINT Scrolled = {-100, -100};
    const struct {
        const char* name;
        POINT point, last, offset;
        // Starting needs a move toward the edge; once running, a move away inside the zone keeps
        // it going. From 635 to 630 gives 0 at first but 1 while running.
        bool running;
        // The axes are judged apart, so a corner gives 1, 1 and a centred axis gives 0 beside one
        // that scrolls.
        POINT direction;
    } cases[] = {
        {"moving right into the right zone", {630, 240}, {600, 240}, Scrolled, false, {1, 0}},
        {"moving left into the left zone", {10, 240}, {40, 240}, Scrolled, false, {-1, 0}},
        {"moving up into the top zone", {320, 5}, {320, 50}, Scrolled, false, {0, -1}},
        {"moving down into the bottom zone", {320, 470}, {320, 400}, Scrolled, false, {0, 1}},
        {"into a corner", {635, 475}, {600, 400}, Scrolled, false, {1, 1}},
        {"the zone's inner edge is outside it", {620, 240}, {600, 240}, Scrolled, false, {0, 0}},
        {"moving away from the edge inside the zone", {630, 240}, {635, 240}, Scrolled, false, {0, 0}},
        {"at rest in the zone", {630, 240}, {630, 240}, Scrolled, false, {0, 0}},
        {"running, any move inside the zone", {630, 240}, {635, 240}, Scrolled, true, {1, 0}},
        {"outside every zone", {320, 240}, {300, 200}, Scrolled, true, {0, 0}},
        {"a centred axis never starts", {630, 470}, {600, 400}, {20, -100}, false, {0, 1}},
        {"nor runs", {630, 470}, {600, 400}, {-100, 30}, true, {1, 0}},
        {"a page as wide as the client may start", {630, 240}, {600, 240}, {0, 0}, false, {1, 0}},
    };
    for (const auto& c : cases) {
        const POINT direction = VRSScrollRules::EdgeDirection(c.point, c.last, client, c.offset, c.running);
        EXPECT_EQ(direction.x, c.direction.x) << c.name;
        EXPECT_EQ(direction.y, c.direction.y) << c.name;
    }
}

TEST(ScrollRules, AnEdgeStepStopsAtThePagesEdges) {
    // A page of 0..1000 in a client of 640: the offset runs from -360 to 0.
    const struct {
        const char* name;
        // A positive step lowers the offset. At -350 the far limit, 640 - 1000 = -360, is 10 away,
        // so 20 becomes 10; at -10 the near limit of 0 cuts -20 to -10. With page and client both
        // 640 the limits meet at 0 and no step is left.
        int32_t step, offset, pageEnd, client;
        int32_t limited;
    } cases[] = {
        {"a whole step", 20, -100, 1000, 640, 20},
        {"back a whole step", -20, -100, 1000, 640, -20},
        {"toward the far edge, what is left", 20, -350, 1000, 640, 10},
        {"at the far edge", 20, -360, 1000, 640, 0},
        {"toward the near edge, what is left", -20, -10, 1000, 640, -10},
        {"at the near edge", -20, 0, 1000, 640, 0},
        {"a page as wide as the client never moves", 20, 0, 640, 640, 0},
        {"nor back", -20, 0, 640, 640, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRSScrollRules::LimitEdgeStep(c.step, c.offset, 0, c.pageEnd, c.client), c.limited) << c.name;
}

} // namespace
