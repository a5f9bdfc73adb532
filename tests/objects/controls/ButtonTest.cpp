#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSKeyboardObjectAction.h"
#include "core/tree/VRSObjectFlags.h"
#include "core/tree/VRSResourceObject.h"
#include "tests/objects/controls/HotSpotTestBase.h"
#include "tests/support/MissingPictures.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/TempFile.h"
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

struct BevelCase {
    const char* name;
    uint16_t flags;
    bool pressed;
    std::vector<Probe> probes;
    int16_t bevelWidth = 2;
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
    // The bevel inside the outline, (3, 3, 13, 9), is at most 3 wide: half
    // its height. Its edges then meet in the middle and leave no face.
    {"AWideBevelStopsAtHalfTheSmallerSide",
     0x11,
     false,
     {{2, 2, Black}, {3, 3, Light}, {5, 5, Light}, {9, 5, Light}, {12, 8, Dark}, {10, 6, Dark}, {6, 5, Red}},
     30000},
    {"AWideBevelPressedMovesTheContentByAsMuch",
     0x11,
     true,
     {{2, 2, Black}, {3, 3, Dark}, {12, 8, Light}, {9, 8, Red}, {10, 9, Red}, {11, 9, Black}},
     30000},
    // A negative width draws no edges and leaves the face inside the outline.
    {"ANegativeBevelIsNone",
     0x11,
     false,
     {{2, 2, Black}, {13, 9, Black}, {3, 3, Grey}, {12, 8, Grey}, {6, 5, Red}},
     -3},
    {"ANegativeBevelPressedMovesNothing", 0x11, true, {{2, 2, Black}, {3, 3, Grey}, {6, 5, Red}, {8, 7, Grey}}, -3},
};

class ButtonPixels : public ButtonTest, public testing::WithParamInterface<BevelCase> {};

} // namespace

TEST_P(ButtonPixels, OfTheBevel) {
    const BevelCase& c = GetParam();
    ButtonFields fields = Button(c.flags);
    fields.bevelWidth = c.bevelWidth;
    VRSPlayerButton* button = AddButton(fields);
    std::vector<std::string> log;
    TestDrawnObject::Add(*button, "child", {6, 5, 8, 7}, log, Red);
    view.Show();
    if (c.pressed)
        Deliver(*button, VRSActionCode::LeftButtonDown, 12, 4);
    view.Present();
    ExpectProbes(view, c.probes);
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

namespace {

constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Magenta = RGB(255, 0, 255);

// The slots of the pictures' publication; 0 stands for no picture.
constexpr int32_t NoSlot = 0, RedSlot = 1, GreenSlot = 2, BlueSlot = 3, CutSlot = 4, UnusedSlot = 5, KeyedSlot = 6;
constexpr int32_t FirstPictureInstance = 10;

std::vector<uint8_t> PictureSlots() {
    PublicationWriter pub;
    ResourceSlot(pub, RedSlot, SolidDib(4, 4, Red));
    ResourceSlot(pub, GreenSlot, SolidDib(4, 4, Green));
    ResourceSlot(pub, BlueSlot, SolidDib(4, 4, Blue));
    const std::vector<uint8_t> picture = SolidDib(4, 4, Red);
    ResourceSlot(pub, CutSlot, std::vector<uint8_t>(picture.begin(), picture.end() - 1));
    // Red, then the colour key.
    ResourceSlot(pub, KeyedSlot, PackedDib(2, 1, 24, {0, 0, 255, 255, 0, 255}));
    return pub.Build();
}

// The slots of the up, pressed and hover pictures.
struct LookSlots {
    int32_t up = NoSlot, pressed = NoSlot, hover = NoSlot;
};

// Buttons whose pictures are stored resources of a publication that the
// player reads its resources from.
class ButtonPictureTest : public ButtonTest {
protected:
    ButtonPictureTest() : slots(PictureSlots()) {
        player.UsePublication(slots.Path());
        resources = &player.InstallResourceManager(100000);
    }

    // The button of the fields, with a stored resource object of the slot
    // and type for each look that has a slot, the pressed one inside a child
    // hot spot; its pictures tiled unless the fields say otherwise.
    VRSPlayerButton* AddPictured(ButtonFields fields, const LookSlots& looks,
                                 int32_t type = VRSResourceManager::PictureFile, int32_t instance = 1) {
        StoredCode* codes[] = {&fields.upPicture, &fields.pressedPicture, &fields.hoverPicture};
        const int32_t slotOf[] = {looks.up, looks.pressed, looks.hover};
        for (int32_t i = 0; i < 3; ++i)
            if (slotOf[i] != NoSlot)
                *codes[i] = {4, 1, FirstPictureInstance + i};
        return Read<VRSPlayerButton>(2, instance, [&](FolderWriter& folder) {
            WriteButtonRecord(folder, fields);
            HotSpotFields inner;
            inner.graphical.right = 1, inner.graphical.bottom = 1;
            FolderWriter& child = folder.Object(1, 7, 1);
            WriteHotSpotRecord(child, inner);
            for (int32_t i = 0; i < 3; ++i)
                if (slotOf[i] != NoSlot)
                    (i == 1 ? child : folder).Object(4, 1, FirstPictureInstance + i).Data().I32(slotOf[i]).U8(type);
        });
    }

    static ButtonFields Tiled(uint16_t flags) {
        ButtonFields fields = Button(flags);
        fields.hotSpot.graphical.layout = VRSLayoutTile;
        return fields;
    }

    // How many locks the resource of the look's picture object holds.
    int32_t OpenCount(VRSButton& button, int32_t look) {
        auto* object = static_cast<VRSResourceObject*>(
            button.FindChild(MakeClassCode(4, 1), FirstPictureInstance + look, true));
        VRSResource* resource = object ? resources->GetResource(object->GetResourceId()) : nullptr;
        return resource ? resource->GetOpenCount() : 0;
    }

    // Hands the button the step's action as the view would. The view is not
    // given the page for input, as a window-less view then lays it out to
    // nothing and draws nothing.
    void DeliverStep(VRSButton& button, const Step& step) {
        switch (step.input) {
        case H::Move:
            Deliver(button, VRSActionCode::MouseMoved, step.x, step.y);
            break;
        case H::LeftDown:
            Deliver(button, VRSActionCode::LeftButtonDown, step.x, step.y);
            break;
        case H::LeftUp:
            Deliver(button, VRSActionCode::LeftButtonUp, step.x, step.y);
            break;
        case H::KeyDown:
        case H::KeyUp: {
            VRSKeyboardObjectAction action;
            action.SetActionCode(step.input == H::KeyDown ? VRSActionCode::KeyDown : VRSActionCode::KeyUp);
            action.SetReceiverCode(button.GetCode());
            action.SetKey(uint16_t(step.x));
            VRSActionContext context(player, &view);
            button.ReceiveAction(action, context);
            break;
        }
        default:
            FAIL() << "no such step for a button's pictures";
        }
    }

    TempFile slots;
    TestResourceManager* resources = nullptr;
};

const LookSlots AllLooks{RedSlot, GreenSlot, BlueSlot};

struct PictureCase {
    const char* name;
    LookSlots looks;
    std::vector<HotSpotTestBase::Step> steps;
    COLORREF shown;
};

// Red is up, green pressed and blue hover; white is the page. A tiled
// picture covers the button, so what is behind it is not drawn again: each
// case for a look without a picture of its own comes from another look.
const PictureCase pictureCases[] = {
    {"UpAtStart", AllLooks, {}, Red},
    {"HoverUnderThePointer", AllLooks, {{H::Move, 5, 5}}, Blue},
    {"PressedWhileHeld", AllLooks, {{H::Move, 5, 5}, {H::LeftDown, 5, 5}}, Green},
    {"HoverAgainAfterTheRelease", AllLooks, {{H::Move, 5, 5}, {H::LeftDown, 5, 5}, {H::LeftUp, 5, 5}}, Blue},
    {"UpAgainWhenThePointerLeaves", AllLooks, {{H::Move, 5, 5}, {H::Move, 20, 5}}, Red},
    {"PressedWhileAnAnsweredKeyIsHeld", AllLooks, {{H::KeyDown, KeyF1}}, Green},
    {"UpAgainWhenTheKeyIsLetGo", AllLooks, {{H::KeyDown, KeyF1}, {H::KeyUp, KeyF1}}, Red},
    {"PressedWithoutAPressedPictureShowsTheUpOne",
     {RedSlot, NoSlot, BlueSlot},
     {{H::Move, 5, 5}, {H::LeftDown, 5, 5}},
     Red},
    {"PressedWithADamagedPressedPictureShowsTheUpOne",
     {RedSlot, CutSlot, BlueSlot},
     {{H::Move, 5, 5}, {H::LeftDown, 5, 5}},
     Red},
    {"HoverWithoutAHoverPictureShowsTheUpOne",
     {RedSlot, GreenSlot, NoSlot},
     {{H::LeftDown, 5, 5}, {H::LeftUp, 5, 5}},
     Red},
    {"UpWithoutAnUpPictureShowsNothing", {NoSlot, GreenSlot, BlueSlot}, {}, White},
    {"HoverWithoutAnUpPictureStillShowsItsOwn", {NoSlot, GreenSlot, BlueSlot}, {{H::Move, 5, 5}}, Blue},
};

class ButtonPictures : public ButtonPictureTest, public testing::WithParamInterface<PictureCase> {};

} // namespace

// The page is drawn before each step and again after it: a change of look
// redraws the button.
TEST_P(ButtonPictures, ShowThePictureOfTheLook) {
    VRSPlayerButton* button = AddPictured(Tiled(0x02), GetParam().looks);
    view.Show();
    view.Present();
    for (const Step& step : GetParam().steps) {
        DeliverStep(*button, step);
        view.Present();
    }
    ExpectProbes(view, {{2, 2, GetParam().shown}, {13, 9, GetParam().shown}, {14, 9, White}, {1, 2, White}});
}

INSTANTIATE_TEST_SUITE_P(Table, ButtonPictures, testing::ValuesIn(pictureCases),
                         [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

namespace {

struct PlacementCase {
    const char* name;
    uint16_t flags;
    VRSImageLayout layout;
    bool pressed;
    std::vector<Probe> probes;
};

// A 4 x 4 picture, red up and green pressed, in the button over (2, 2, 14,
// 10) with a bevel width of 2: the edges inside the outline are two pixels
// wide, the face lies over (5, 5, 11, 7). A centred picture covers (6, 4, 10, 8).
const PlacementCase placementCases[] = {
    {"CentredOnTheBevel", 0x13, VRSLayoutCentre, false,
     {{2, 2, Black}, {3, 3, Light}, {6, 4, Red}, {9, 7, Red}, {10, 8, Dark}, {5, 5, Grey}}},
    {"PressedMovesWithTheContentAndTheEdgesSwap", 0x13, VRSLayoutCentre, true,
     {{2, 2, Black}, {3, 3, Dark}, {6, 5, Grey}, {7, 5, Grey}, {8, 6, Green}, {11, 8, Green}, {12, 8, Light}}},
    // Up and left of the rect, from (1, -1), cut by the rect.
    {"OffsetWithoutABevel", 0x0A, VRSLayoutOrigin, false,
     {{2, 2, Red}, {4, 2, Red}, {5, 2, White}, {2, 3, White}, {1, 2, White}}},
    {"OffsetPressedMovesIntoTheRect", 0x0A, VRSLayoutOrigin, true,
     {{4, 4, Green}, {7, 7, Green}, {3, 3, White}, {8, 8, White}, {2, 2, White}}},
    {"OffsetIgnoredWithABevel", 0x0B, VRSLayoutOrigin, false, {{2, 2, Red}, {5, 5, Red}, {6, 6, Grey}}},
};

class ButtonPicturePlacement : public ButtonPictureTest, public testing::WithParamInterface<PlacementCase> {};

} // namespace

TEST_P(ButtonPicturePlacement, FollowsTheFlags) {
    const PlacementCase& c = GetParam();
    ButtonFields fields = Button(c.flags);
    fields.hotSpot.graphical.layout = uint8_t(c.layout);
    VRSPlayerButton* button = AddPictured(fields, {RedSlot, GreenSlot, NoSlot});
    view.Show();
    if (c.pressed)
        Deliver(*button, VRSActionCode::LeftButtonDown, 12, 4);
    view.Present();
    ExpectProbes(view, c.probes);
}

INSTANTIATE_TEST_SUITE_P(Table, ButtonPicturePlacement, testing::ValuesIn(placementCases),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

class ButtonPictureMissing : public ButtonPictureTest, public testing::WithParamInterface<MissingPictureCase> {};

} // namespace

// A picture that cannot be had leaves the bevel and its face, in every look.
TEST_P(ButtonPictureMissing, LeavesTheBevelAndItsFace) {
    VRSPlayerButton* button = AddPictured(Tiled(0x13), {GetParam().slot, NoSlot, NoSlot}, GetParam().type);
    if (!GetParam().namesAChild)
        button->GetButtonProperties().upPicture = VRSObjectCode(4, 1, 99);
    view.Show();
    view.Present();
    ExpectProbes(view, {{2, 2, Black}, {5, 5, Grey}, {8, 6, Grey}});
    for (const Step& step : {Step{H::Move, 5, 5}, Step{H::LeftDown, 5, 5}}) {
        DeliverStep(*button, step);
        view.Present();
        const COLORREF topLeft = step.input == H::LeftDown ? Dark : Light;
        ExpectProbes(view, {{2, 2, Black}, {3, 3, topLeft}, {5, 5, Grey}, {8, 6, Grey}});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ButtonPictureMissing,
                         testing::ValuesIn(MissingPictureCases(RedSlot, CutSlot, UnusedSlot)),
                         [](const testing::TestParamInfo<MissingPictureCase>& info) {
                             return std::string(info.param.name);
                         });

// Only with both flags do the transparent pixels of the up picture let the
// press through: the keyed picture's even columns are red, its odd ones the key.
TEST_F(ButtonPictureTest, TheUpPictureCanDecideWhatIsHit) {
    const struct {
        uint16_t flags;
        int32_t x;
        bool hit;
    } cases[] = {{0x06, 2, true}, {0x06, 3, false}, {0x02, 3, true}, {0x04, 3, true}, {0x06, 20, false}};
    std::vector<VRSPlayerButton*> buttons;
    int32_t instance = 1;
    for (const auto& c : cases) {
        ButtonFields fields = Tiled(c.flags);
        fields.hotSpot.graphical.transparency = VRSTransparencyColourKey;
        fields.hotSpot.graphical.colourKey = Magenta;
        buttons.push_back(AddPictured(fields, {KeyedSlot, NoSlot, NoSlot}, VRSResourceManager::PictureFile,
                                      instance++));
    }
    Show();
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->HitTest(cases[i].x, 5), cases[i].hit)
            << "flags " << cases[i].flags << " at x " << cases[i].x;
}

// The pictures hold their resources from the page start, or the show, to
// the hide or the end of the page instance.
TEST_F(ButtonPictureTest, ThePicturesHoldTheirResourcesOnlyWhileShown) {
    VRSPlayerButton* button = AddPictured(Tiled(0x02), AllLooks);
    Show();
    const auto expectLocks = [&](int32_t count, const char* when) {
        for (int32_t look = 0; look < 3; ++look)
            EXPECT_EQ(OpenCount(*button, look), count) << when << ", picture " << look;
    };
    expectLocks(1, "shown");
    EXPECT_FALSE(button->CanDrawAtDepth(8)) << "24-bit pictures at 8 bits";
    EXPECT_TRUE(button->CanDrawAtDepth(24));
    button->Hide(0);
    expectLocks(0, "hidden");
    EXPECT_TRUE(button->CanDrawAtDepth(8)) << "hidden, it has no pictures";
    button->Show(0);
    expectLocks(1, "shown again");
    button->EndPageInstance(false);
    expectLocks(0, "after the page instance");
}

// A button hidden at start makes its pictures at the page start; its show
// keeps them rather than make them again: the up picture still shows when
// its code no longer names a resource object by then.
TEST_F(ButtonPictureTest, AShowKeepsThePicturesMadeAtThePageStart) {
    ButtonFields fields = Tiled(0x02);
    fields.hotSpot.graphical.visibleAtStart = 0;
    VRSPlayerButton* button = AddPictured(fields, AllLooks);
    view.Show();
    ASSERT_FALSE(button->IsVisible());
    EXPECT_EQ(OpenCount(*button, 0), 1) << "made at the page start";
    button->GetButtonProperties().upPicture = VRSObjectCode(4, 1, 99);
    button->Show(0);
    EXPECT_EQ(OpenCount(*button, 0), 1);
    view.Present();
    ExpectProbes(view, {{2, 2, Red}, {13, 9, Red}});
}

// Without the pictures flag the button makes no pictures, whatever its codes.
TEST_F(ButtonPictureTest, WithoutThePicturesFlagItHoldsNone) {
    VRSPlayerButton* button = AddPictured(Tiled(0x11), AllLooks);
    view.Show();
    for (int32_t look = 0; look < 3; ++look)
        EXPECT_EQ(OpenCount(*button, look), 0) << "picture " << look;
    EXPECT_TRUE(button->CanDrawAtDepth(8));
    view.Present();
    ExpectProbes(view, {{5, 5, Grey}});
}
