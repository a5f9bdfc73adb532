#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "core/behaviour/VRSActionCodes.h"
#include "core/tree/VRSObjectFlags.h"
#include "tests/objects/HotSpotTestBase.h"
#include "tests/support/TestDrawnObject.h"

namespace {

using Codes = std::vector<int32_t>;
using H = HotSpotTestBase;

constexpr uint16_t KeyF1 = VK_F1;
constexpr int32_t KeyF1Action = 1001;

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Grey = RGB(192, 192, 192);
constexpr COLORREF Light = RGB(255, 255, 0);
constexpr COLORREF Dark = RGB(0, 0, 128);
constexpr COLORREF Red = RGB(255, 0, 0);

// A button over (2, 2, 14, 10) whose events answer F1.
ButtonFields Button(uint16_t flags = 0x11) {
    ButtonFields fields;
    GraphicalFields& graphical = fields.hotSpot.graphical;
    graphical.left = 2, graphical.top = 2, graphical.right = 14, graphical.bottom = 10;
    graphical.triggers = {{StoredTrigger::Keyboard, KeyF1, KeyF1Action}};
    fields.flags = flags;
    fields.lightColour = Light;
    fields.darkColour = Dark;
    return fields;
}

class ButtonTest : public HotSpotTestBase {};

struct LookCase {
    const char* name;
    std::vector<HotSpotTestBase::Step> steps;
    VRSButton::Look look;
};

const LookCase lookCases[] = {
    {"AtStart", {}, VRSButton::Up},
    {"EnterHovers", {{H::Move, 5, 5}}, VRSButton::Hover},
    {"LeaveLooksUp", {{H::Move, 5, 5}, {H::Move, 20, 5}}, VRSButton::Up},
    {"DownPresses", {{H::Move, 5, 5}, {H::LeftDown, 5, 5}}, VRSButton::Pressed},
    {"UpHovers", {{H::LeftDown, 5, 5}, {H::LeftUp, 5, 5}}, VRSButton::Hover},
    {"PressedAndMovedOffLooksUp", {{H::LeftDown, 5, 5}, {H::Move, 20, 5}}, VRSButton::Up},
    {"RightDownPresses", {{H::RightDown, 5, 5}}, VRSButton::Pressed},
    {"RightUpHovers", {{H::RightDown, 5, 5}, {H::RightUp, 5, 5}}, VRSButton::Hover},
    {"AnAnsweredKeyPresses", {{H::KeyDown, KeyF1}}, VRSButton::Pressed},
    {"ItsReleaseLooksUp", {{H::KeyDown, KeyF1}, {H::KeyUp, KeyF1}}, VRSButton::Up},
    {"AnotherKeyDoesNotPress", {{H::KeyDown, 'B'}}, VRSButton::Up},
    {"AnotherKeysReleaseLeavesItPressed", {{H::KeyDown, KeyF1}, {H::KeyUp, 'B'}}, VRSButton::Pressed},
};

class ButtonLooks : public ButtonTest, public testing::WithParamInterface<LookCase> {};

} // namespace

TEST_P(ButtonLooks, FollowThePointerAndTheKeys) {
    VRSPlayerButton* button = AddButton(Button());
    Show();
    for (const Step& step : GetParam().steps)
        Send(step);
    EXPECT_EQ(button->GetLook(), GetParam().look);
}

INSTANTIATE_TEST_SUITE_P(Table, ButtonLooks, testing::ValuesIn(lookCases),
                         [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, AnAnsweredKeyFiresItsTriggerOnceWhileHeld) {
    AddButton(Button());
    Show();
    Send({H::KeyDown, KeyF1});
    EXPECT_EQ(Fired(), Codes{KeyF1Action});
    Send({H::KeyUp, KeyF1});
    EXPECT_EQ(Fired(), Codes{});
}

namespace {

struct Probe {
    int x, y;
    COLORREF colour;
};

struct BevelCase {
    const char* name;
    uint16_t flags;
    bool pressed;
    std::vector<Probe> probes;
};

// The child of the button lies over (6, 5, 8, 7); a press moves it by the
// bevel width.
const BevelCase bevelCases[] = {
    {"Up",
     0x11,
     false,
     {{1, 1, White}, {2, 2, Black}, {13, 9, Black}, {7, 2, Black}, {2, 6, Black},
      {3, 3, Light}, {11, 3, Light}, {4, 4, Light}, {10, 4, Light}, {3, 7, Light}, {4, 6, Light},
      {12, 3, Dark}, {3, 8, Dark}, {12, 8, Dark}, {11, 7, Dark}, {4, 7, Dark}, {11, 4, Dark},
      {5, 5, Grey}, {10, 6, Grey}, {6, 5, Red}, {7, 6, Red}, {8, 7, Dark}}},
    {"PressedSwapsTheEdgesAndMovesTheContent",
     0x11,
     true,
     {{2, 2, Black}, {13, 9, Black}, {3, 3, Dark}, {4, 6, Dark}, {12, 8, Light}, {11, 4, Light},
      {5, 5, Grey}, {6, 5, Grey}, {8, 7, Red}, {9, 8, Red}, {10, 9, Black}}},
    {"BevelWithoutOutline", 0x01, false, {{2, 2, Light}, {13, 9, Dark}, {4, 4, Grey}, {6, 5, Red}}},
    {"NoBevelDrawsTheChildrenAlone", 0x00, false, {{2, 2, White}, {5, 5, White}, {6, 5, Red}}},
    {"OffsetPictureMovesTheContentWhenPressed", 0x0A, true, {{6, 5, White}, {8, 7, Red}, {2, 2, White}}},
};

class ButtonPixels : public ButtonTest, public testing::WithParamInterface<BevelCase> {};

} // namespace

TEST_P(ButtonPixels, OfTheBevel) {
    const BevelCase& c = GetParam();
    VRSPlayerButton* button = AddButton(Button(c.flags));
    std::vector<std::string> log;
    TestDrawnObject::Add(*button, "child", {6, 5, 8, 7}, log, Red);
    view.Show();
    if (c.pressed)
        Deliver(*button, VRSActionCode::LeftButtonDown, 12, 4);
    view.Present();
    for (const Probe& probe : c.probes)
        EXPECT_EQ(view.Pixel(probe.x, probe.y), probe.colour)
            << "at (" << probe.x << ", " << probe.y << ") got " << std::hex << view.Pixel(probe.x, probe.y);
}

INSTANTIATE_TEST_SUITE_P(Table, ButtonPixels, testing::ValuesIn(bevelCases),
                         [](const testing::TestParamInfo<BevelCase>& info) { return std::string(info.param.name); });

// Pictures other than tiled ones leave parts of the rect uncovered; a bevel
// or pictures make the button draw something of its own.
TEST_F(ButtonTest, FlagsOfItsLooks) {
    const struct {
        uint16_t flags;
        uint8_t layout;
        uint8_t transparency;
        bool masked;
    } cases[] = {
        {0x11, 1, 0, false}, {0x02, 2, 0, false}, {0x02, 1, 0, true}, {0x02, 0, 0, true},
        {0x02, 3, 0, true},  {0x02, 2, 1, true},  {0x01, 0, 1, false},
    };
    int32_t instance = 1;
    for (const auto& c : cases) {
        ButtonFields fields = Button(c.flags);
        fields.hotSpot.graphical.layout = c.layout;
        fields.hotSpot.graphical.transparency = c.transparency;
        VRSPlayerButton* button = AddButton(fields, instance++);
        button->ResetFlags();
        button->ComputeFlags();
        const uint32_t mask = VRSObjectFlags::NotOpaque | VRSObjectFlags::NeedsMask;
        EXPECT_EQ((button->GetFlags() & mask) == mask, c.masked)
            << "flags " << c.flags << " layout " << int(c.layout) << " transparency " << int(c.transparency);
        EXPECT_FALSE(button->IsEmpty(false));
    }
    EXPECT_TRUE(AddButton(Button(0x00), instance)->IsEmpty(false));
}

// The record nests the hot-spot record in its own entry.
TEST_F(ButtonTest, ReadsItsRecord) {
    ButtonFields fields = Button(0x1F);
    fields.hotSpot.passThrough = 0x03;
    fields.upPicture = {4, 1, 5};
    fields.hoverPicture = {4, 0, 6};
    fields.faceColour = 0x010203;
    fields.bevelWidth = 4;
    VRSButton::VRSButtonProperties& record = AddButton(fields)->GetButtonProperties();
    EXPECT_EQ(record.buttonFlags, 0x1F);
    EXPECT_EQ(record.upPicture, VRSObjectCode(4, 1, 5));
    EXPECT_EQ(record.pressedPicture, VRSObjectCode::None());
    EXPECT_EQ(record.hoverPicture, VRSObjectCode(4, 0, 6));
    EXPECT_EQ(record.faceColour, 0x010203u);
    EXPECT_EQ(record.lightColour, Light);
    EXPECT_EQ(record.darkColour, Dark);
    EXPECT_EQ(record.bevelWidth, 4);
    EXPECT_EQ(record.passThrough, 0x03);
    EXPECT_EQ(record.designRect, VRSRect(2, 2, 14, 10));
    EXPECT_EQ(record.GetEventMap().GetCount(), 1);

    const VRSButton::VRSButtonProperties made;
    EXPECT_EQ(made.buttonFlags, 0x11);
    EXPECT_EQ(made.upPicture, VRSObjectCode::None());
    EXPECT_EQ(made.faceColour, Grey);
    EXPECT_EQ(made.lightColour, White);
    EXPECT_EQ(made.darkColour, Black);
    EXPECT_EQ(made.bevelWidth, 2);
}
