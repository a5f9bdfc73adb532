#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "core/app/VRSUpdateController.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSObjectAction.h"
#include "objects/motion/VRSPlayerAnimationController.h"
#include "objects/pictures/VRSPlayerFrame.h"
#include "tests/support/AnimationRecordWriter.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestDrawnObject.h"
#include "tests/support/TestObjectView.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestPublication.h"

namespace {

using Controller = VRSAnimationController;
using Entry = Controller::VRSAnimationPath::Entry;

constexpr uint32_t Begin = 1000;
const VRSObjectCode ControllerCode(0, 9, 1);
constexpr VRSRect Page{0, 0, 100, 60};

// Where the object is at a time after the start, and whether it still
// moves (and its object knows it).
struct Seen {
    uint32_t after;
    VRSRect rect;
    bool running = true;
};

// One object on a page of 100 x 60 with a controller as its child, on a
// clock the test moves; the controller's record is the test's to set. The
// page instance is given its rect as the run view gives it.
class AnimationSteps : public testing::Test {
protected:
    void Place(const VRSRect& rect, VRSRecursiveObjectContainer* parent = nullptr) {
        object = TestDrawnObject::Add(parent ? *parent : view.instance, "object", rect, log, RGB(255, 0, 0));
        controller = new VRSPlayerAnimationController(ControllerCode.GetClassCode(), ControllerCode.instance);
        object->InsertAfter(controller, nullptr);
    }
    Controller::VRSAnimationControllerProperties& Record() { return *controller->GetProperties(); }
    void StartAt(uint32_t time) {
        clock.Set(time);
        view.instance.SetRect(Page);
        view.Show();
        controller->Start();
    }
    // The update controller's pass at that time.
    void UpdateAt(uint32_t time) {
        clock.Set(time);
        player.GetUpdateController()->Run();
    }
    void Expect(const std::vector<Seen>& seen) {
        for (const Seen& s : seen) {
            UpdateAt(Begin + s.after);
            EXPECT_EQ(object->GetRect(), s.rect) << "at " << s.after << " ms";
            EXPECT_EQ(controller->IsRunning(), s.running) << "at " << s.after << " ms";
            EXPECT_EQ(object->GetAnimation() == controller, s.running) << "the object told, at " << s.after << " ms";
        }
    }

    std::vector<std::string> log;
    TestClock clock{Begin};
    TestPlayer player;
    TestObjectView view{{.page = Page}};
    TestDrawnObject* object = nullptr;
    Controller* controller = nullptr;
};

} // namespace

// The position on a path at a time, by the segments' times: interpolated
// and truncated toward zero, the end point reached when the last segment's
// time is, and the last point once the time is past.
TEST(AnimationPath, PositionsByTheTimeElapsed) {
    Controller::VRSAnimationPath path;
    for (const Entry& entry : {Entry{0, 0, 0}, Entry{100, 0, 1000}, Entry{100, 100, 500}})
        path.Append(entry);
    const struct {
        uint32_t elapsed;
        int32_t x, y;
        bool underWay;
    } cases[] = {
        {0, 0, 0, true},       {500, 50, 0, true},     {999, 99, 0, true},     {1000, 100, 0, true},
        {1250, 100, 50, true}, {1499, 100, 99, true}, {1500, 100, 100, false}, {9000, 100, 100, false},
    };
    for (const auto& c : cases) {
        int32_t x = -1, y = -1;
        EXPECT_EQ(path.PositionAt(c.elapsed, x, y), c.underWay) << c.elapsed << " ms";
        EXPECT_EQ(x, c.x) << c.elapsed << " ms";
        EXPECT_EQ(y, c.y) << c.elapsed << " ms";
    }
}

TEST(AnimationPath, EdgeCasesOfItsPoints) {
    const struct {
        const char* name;
        std::vector<Entry> points;
        uint32_t elapsed;
        bool underWay;
        int32_t x, y;
    } cases[] = {
        {"no points: finished, nothing written", {}, 0, false, -1, -1},
        {"one point: finished there", {{7, 8, 100}}, 0, false, 7, 8},
        {"a last segment of 0 ms ends at its point", {{0, 0, 0}, {50, 50, 0}}, 0, false, 50, 50},
        {"a segment of 0 ms before others jumps to its point", {{0, 0, 0}, {50, 50, 0}, {60, 50, 10}}, 0, true, 50,
         50},
        // a x (P1 - P0) is 30000 x 2^25: beyond 32 bits.
        {"page-wide points over a minute, in 64 bits", {{-(1 << 24), 0, 0}, {1 << 24, -(1 << 24), 60000}}, 30000,
         true, 0, -(1 << 23)},
    };
    for (const auto& c : cases) {
        Controller::VRSAnimationPath path;
        for (const Entry& entry : c.points)
            path.Append(entry);
        int32_t x = -1, y = -1;
        EXPECT_EQ(path.PositionAt(c.elapsed, x, y), c.underWay) << c.name;
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
}

// The bounds {0, 0, 200, 100} seen from their centre: 0 degrees is up, 90
// right, 180 down, 270 left; other angles meet the edge their line crosses
// first, and angles are taken modulo 360.
TEST(AnimationEdgePoint, TheEdgeALineFromTheCentreMeets) {
    const VRSRect bounds{0, 0, 200, 100};
    const struct {
        int32_t angle;
        LONG x, y;
    } cases[] = {
        {0, 100, 0},    {90, 200, 50},  {180, 100, 100}, {270, 0, 50},   {30, 128, 0},   {60, 186, 0},
        {80, 200, 32},  {120, 186, 100}, {250, 0, 86},   {300, 13, 0},   {-90, 0, 50},   {450, 200, 50},
        {-360, 100, 0}, {32767, 106, 0}, {-32768, 92, 0},
    };
    for (const auto& c : cases) {
        const POINT edge = Controller::EdgePoint(bounds, {100, 50}, c.angle);
        EXPECT_EQ(edge.x, c.x) << c.angle << " degrees";
        EXPECT_EQ(edge.y, c.y) << c.angle << " degrees";
    }
}

// A centre beside the bounds meets no top point straight up: the side's
// point then lies at a tangent of 90 degrees, which stops at 32 bits.
TEST(AnimationEdgePoint, ATangentBeyond32BitsStopsAtItsEnd) {
    const POINT edge = Controller::EdgePoint({0, 0, 200, 100}, {300, 50}, 0);
    EXPECT_EQ(edge.x, 200);
    EXPECT_EQ(edge.y, std::numeric_limits<int32_t>::max());
}

// The centre of a 10 x 10 object follows the path; at 1500 ms the path is
// done, the object stays where the step before left it, and is told.
TEST_F(AnimationSteps, APathMovesTheObjectsCentre) {
    Place({40, 40, 50, 50});
    Record().path.Append({0, 0, 0});
    Record().path.Append({100, 0, 1000});
    Record().path.Append({100, 100, 500});
    StartAt(Begin);
    EXPECT_EQ(object->GetRect(), VRSRect(-5, -5, 5, 5)) << "the first step at once";
    Expect({{500, {45, -5, 55, 5}}, {1250, {95, 45, 105, 55}}, {1499, {95, 94, 105, 104}},
            {1500, {95, 94, 105, 104}, false}, {1600, {95, 94, 105, 104}, false}});
}

// An odd size puts its extra pixel right and below the centre.
TEST_F(AnimationSteps, AnOddSizeIsCentredWithItsExtraPixelAfter) {
    Place({0, 0, 11, 7});
    Record().path.Append({20, 20, 0});
    Record().path.Append({40, 20, 1000});
    StartAt(Begin);
    EXPECT_EQ(object->GetRect(), VRSRect(15, 17, 26, 24));
}

// A path without points finishes at its first step without a move.
TEST_F(AnimationSteps, APathWithoutPointsStopsAtOnce) {
    Place({10, 10, 20, 20});
    StartAt(Begin);
    EXPECT_FALSE(controller->IsRunning());
    EXPECT_EQ(object->GetRect(), VRSRect(10, 10, 20, 20));
    EXPECT_EQ(object->GetAnimation(), nullptr);
}

// Inside a frame the path and the bounds are the frame's: a fly-in at 270
// comes from just left of the frame.
TEST_F(AnimationSteps, InAFrameTheFramesRectBoundsTheFlight) {
    auto* frame = new VRSPlayerFrame(MakeClassCode(1, 1), 1);
    view.instance.InsertAfter(frame, nullptr);
    frame->SetRect({20, 10, 80, 50});
    Place({30, 10, 40, 20}, frame); // within the frame: its layout places it at (50, 20)
    Record().kind = Controller::FlyIn;
    Record().flyInAngle = 270;
    StartAt(Begin);
    EXPECT_EQ(object->GetRect(), VRSRect(10, 20, 20, 30));
    Expect({{500, {30, 20, 40, 30}}, {1000, {50, 20, 60, 30}, false}});
}

namespace {

// A motion of the object placed at `place` with the record's kind, speed,
// limit, angle (in and out) and time (in and out): where the first step at
// the start puts it, and where it is after.
struct MotionCase {
    const char* name;
    VRSRect place;
    uint8_t kind;
    int16_t speed;
    int16_t limit;
    int16_t angle;
    uint16_t ms;
    VRSRect first;
    std::vector<Seen> seen;
};

const MotionCase motionCases[] = {
    // Just beyond the right edge, level with its place, at the start; half
    // way at 500 ms; exactly in its place at the end.
    {"fly in at 90 from the right, ending in its place", {30, 20, 50, 30}, Controller::FlyIn, 1, -1, 90, 1000,
     {100, 20, 120, 30},
     {{500, {65, 20, 85, 30}}, {999, {31, 20, 51, 30}}, {1000, {30, 20, 50, 30}, false}}},
    // The end itself applies no position.
    {"fly out at 180 downward, to just below the bottom edge", {30, 20, 50, 30}, Controller::FlyOut, 1, -1, 180,
     400, {30, 20, 50, 30},
     {{200, {30, 40, 50, 50}}, {399, {30, 59, 50, 69}}, {400, {30, 59, 50, 69}, false}}},
    // 20 pixels right and down each 100 ms; the bottom is hit at 200, the
    // right and the top at 400: the third and last hit ends it, the object
    // told.
    {"bounce at speed 2 from the top left corner up to its limit of 3", {0, 0, 20, 20}, Controller::Bounce, 2, 3, 0,
     1000, {0, 0, 20, 20},
     {{100, {20, 20, 40, 40}},
      {150, {30, 30, 50, 50}},
      {200, {40, 40, 60, 60}},
      {300, {60, 20, 80, 40}},
      {400, {80, 0, 100, 20}, false},
      {500, {80, 0, 100, 20}, false}}},
    {"bounce without a limit", {0, 0, 20, 20}, Controller::Bounce, 2, -1, 0, 1000, {0, 0, 20, 20},
     {{100, {20, 20, 40, 40}},
      {200, {40, 40, 60, 60}},
      {300, {60, 20, 80, 40}},
      {400, {80, 0, 100, 20}},
      {500, {60, 20, 80, 40}},
      {600, {40, 40, 60, 60}},
      {700, {20, 20, 40, 40}}}},
    // Far beyond its bounds after four thousand million ms at speed 20, in
    // 64 bits: pushed back inside at the bottom right.
    {"bounce offsets in 64 bits", {0, 0, 20, 20}, Controller::Bounce, 20, -1, 0, 1000, {0, 0, 20, 20},
     {{10, {20, 20, 40, 40}}, {4000000000u, {80, 40, 100, 60}}}},
    // Down, hit at the bottom, up, hit at the top (the second and last),
    // down again, and back at its start when it would pass it.
    {"vertical bounce back at its start after its limit of 2", {0, 20, 20, 40}, Controller::VerticalBounce, 2, 2, 0,
     1000, {0, 20, 20, 40},
     {{100, {0, 40, 20, 60}},
      {200, {0, 20, 20, 40}},
      {300, {0, 0, 20, 20}},
      {400, {0, 20, 20, 40}},
      {500, {0, 20, 20, 40}, false}}},
    {"vertical bounce at speed -3 starting upward", {0, 20, 20, 40}, Controller::VerticalBounce, -3, -1, 0, 1000,
     {0, 20, 20, 40}, {{50, {0, 5, 20, 25}}, {100, {0, 0, 20, 20}}, {150, {0, 15, 20, 35}}}},
    {"horizontal bounce back at its start after its one hit", {40, 10, 60, 30}, Controller::HorizontalBounce, 2, 1,
     0, 1000, {40, 10, 60, 30},
     {{100, {60, 10, 80, 30}},
      {200, {80, 10, 100, 30}},
      {300, {60, 10, 80, 30}},
      {400, {40, 10, 60, 30}},
      {500, {40, 10, 60, 30}, false}}},
};

class AnimationMotions : public AnimationSteps, public testing::WithParamInterface<MotionCase> {};

} // namespace

TEST_P(AnimationMotions, MoveTheObjectOnTheClock) {
    const MotionCase& c = GetParam();
    Place(c.place);
    Record().kind = c.kind;
    Record().speed = c.speed;
    Record().bounceLimit = c.limit;
    Record().flyInAngle = Record().flyOutAngle = c.angle;
    Record().flyInMs = Record().flyOutMs = c.ms;
    StartAt(Begin);
    EXPECT_EQ(object->GetRect(), c.first) << "the first step at once";
    Expect(c.seen);
}

INSTANTIATE_TEST_SUITE_P(Table, AnimationMotions, testing::ValuesIn(motionCases),
                         [](const testing::TestParamInfo<MotionCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// Stopped by its object or by leaving the page, it asks never to run again
// until started anew; a start begins anew from where the object is.
TEST_F(AnimationSteps, StopAndTheEndOfThePageIdleItAndAStartBeginsAnew) {
    Place({0, 0, 20, 20});
    Record().kind = Controller::Bounce;
    Record().speed = 2;
    StartAt(Begin);
    UpdateAt(Begin + 100);
    controller->Stop();
    EXPECT_EQ(object->GetAnimation(), nullptr);
    UpdateAt(Begin + 200);
    EXPECT_EQ(object->GetRect(), VRSRect(20, 20, 40, 40));
    controller->Start();
    UpdateAt(Begin + 300);
    EXPECT_EQ(object->GetRect(), VRSRect(40, 40, 60, 60));
    view.instance.Deactivate();
    EXPECT_FALSE(controller->IsRunning());
    UpdateAt(Begin + 400);
    EXPECT_EQ(object->GetRect(), VRSRect(40, 40, 60, 60));
}

// Without speed a bounce stays where it is and asks for no more steps;
// a start with a speed moves it again.
TEST_F(AnimationSteps, ABounceOfSpeedZeroIsIdleUntilStartedWithASpeed) {
    for (uint8_t kind : {Controller::Bounce, Controller::VerticalBounce, Controller::HorizontalBounce}) {
        SCOPED_TRACE(int(kind));
        Place({40, 20, 60, 40});
        Record().kind = kind;
        Record().speed = 0;
        StartAt(Begin);
        uint32_t due = VRSUpdateController::DueNow;
        controller->OnUpdate(due);
        EXPECT_EQ(due, VRSUpdateController::NotDue);
        EXPECT_TRUE(controller->IsRunning());
        EXPECT_EQ(object->GetRect(), VRSRect(40, 20, 60, 40));
        Record().speed = 2;
        controller->Start();
        UpdateAt(Begin + 100);
        EXPECT_NE(object->GetRect(), VRSRect(40, 20, 60, 40));
        view.instance.Deactivate();
        view.instance.Remove(object, false);
        delete object;
    }
}

TEST_F(AnimationSteps, AControllerWhoseParentIsNoGraphicalObjectDoesNotStart) {
    controller = new VRSPlayerAnimationController(ControllerCode.GetClassCode(), ControllerCode.instance);
    view.instance.InsertAfter(controller, nullptr);
    StartAt(Begin);
    EXPECT_FALSE(controller->IsRunning());
}

// The copy for a second view carries the record, starts idle and is an
// update target of its own, which outlives the original.
TEST_F(AnimationSteps, ACopyCarriesTheRecordAndRunsOnItsOwn) {
    Place({0, 0, 20, 20});
    Record().kind = Controller::Bounce;
    Record().speed = 2;
    Record().path.Append({1, 2, 3, 4});
    StartAt(Begin);
    TestObjectView second({.page = Page});
    auto* copiedObject = static_cast<TestDrawnObject*>(object->Clone());
    second.instance.InsertAfter(copiedObject, nullptr);
    auto* copy = dynamic_cast<VRSPlayerAnimationController*>(copiedObject->GetAt(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsRunning());
    EXPECT_EQ(copy->GetProperties()->kind, Controller::Bounce);
    EXPECT_EQ(copy->GetProperties()->path.GetPoints(), Record().path.GetPoints());
    view.instance.DeleteObjects();
    second.instance.SetRect(Page);
    second.Show();
    copy->Start();
    UpdateAt(Begin + 100);
    EXPECT_EQ(copiedObject->GetRect(), VRSRect(20, 20, 40, 40));
}

// The record's folder is keyed {0,0,0} inside the controller's; its fields
// follow the path's points in its data block.
TEST(AnimationRecord, ReadsItsFolderKeyedByTheEmptyCode) {
    AnimationFields fields;
    fields.path = {{-5, 6, 0, 9}, {70, 80, 250, 1}};
    fields.kind = Controller::VerticalBounce;
    fields.speed = -4;
    fields.flyInAngle = 45;
    fields.flyOutAngle = -90;
    fields.bounceLimit = 7;
    fields.flyInMs = 1500;
    fields.flyOutMs = 600;
    PublicationWriter writer;
    WriteAnimationRecord(writer.Slot(0).Object(0, 9, 1), fields);
    Controller::VRSAnimationControllerProperties record;
    ASSERT_TRUE(ReadObjectRecord(writer, ControllerCode, record));
    EXPECT_EQ(record.path.GetPoints(), (std::vector<Entry>{{-5, 6, 0, 9}, {70, 80, 250, 1}}));
    EXPECT_EQ(record.kind, Controller::VerticalBounce);
    EXPECT_EQ(record.speed, -4);
    EXPECT_EQ(record.flyInAngle, 45);
    EXPECT_EQ(record.flyOutAngle, -90);
    EXPECT_EQ(record.bounceLimit, 7);
    EXPECT_EQ(record.flyInMs, 1500);
    EXPECT_EQ(record.flyOutMs, 600);
}

// Only the count may be missing; a record cut before a later field, or
// whose count claims more points than the block holds, fails with the
// file's failure, and the count alone allocates nothing.
TEST(AnimationRecord, ACutOrOverstatedRecordFails) {
    const struct {
        const char* name;
        int storedFields;
        std::optional<uint32_t> pathCount;
    } cases[] = {
        {"an empty block", 2, std::nullopt},
        {"cut after the points", 3, std::nullopt},
        {"cut before the last field", 9, std::nullopt},
        {"a count of 4 thousand million", 10, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        AnimationFields fields;
        fields.path = {{1, 2, 3, 4}};
        fields.storedFields = c.storedFields;
        fields.pathCount = c.pathCount;
        PublicationWriter writer;
        WriteAnimationRecord(writer.Slot(0).Object(0, 9, 1), fields);
        Controller::VRSAnimationControllerProperties record;
        EXPECT_FALSE(ReadObjectRecord(writer, ControllerCode, record)) << c.name;
        EXPECT_LE(record.path.GetPoints().size(), 3u) << c.name;
    }
}

// Points far beyond any page are held within the graphical record's limit.
TEST(AnimationRecord, PointsAreHeldWithinTheCoordinateLimit) {
    AnimationFields fields;
    fields.path = {{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}};
    PublicationWriter writer;
    WriteAnimationRecord(writer.Slot(0).Object(0, 9, 1), fields);
    Controller::VRSAnimationControllerProperties record;
    ASSERT_TRUE(ReadObjectRecord(writer, ControllerCode, record));
    constexpr int32_t limit = VRSGraphicalObject::VRSGraphicalObjectProperties::CoordinateLimit;
    EXPECT_EQ(record.path.GetPoints(), (std::vector<Entry>{{limit, -limit}}));
}
