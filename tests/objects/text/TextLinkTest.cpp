#include <gtest/gtest.h>

#include <vector>

#include "core/app/VRSApp.h"
#include "core/behaviour/VRSMouseTrigger.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "objects/text/VRSPlayerText.h"
#include "tests/objects/controls/HotSpotTestBase.h"
#include "tests/support/TextRecordWriter.h"

namespace {

using G = VRSMouseTrigger;

// Each link's trigger sends the gesture's code plus 100 times the link's id.
std::vector<StoredTrigger> LinkTriggers(int32_t id) {
    std::vector<StoredTrigger> triggers;
    for (uint16_t gesture : {G::LeftDown, G::LeftUp, G::LeftDoubleClick, G::RightDown, G::RightUp, G::Enter, G::Leave})
        triggers.push_back({StoredTrigger::Mouse, gesture, 100 * id + gesture});
    return triggers;
}

constexpr int32_t TextRightDown = 4;

// "one" (link 1) starts the only line; "two" (link 2) ends it; below the
// line lies no character. The box is wide enough to hold the text on one
// line, and tall enough to leave room below it.
class TextLinkTest : public HotSpotTestBase {
protected:
    VRSPlayerText* AddLinkedText() {
        TextFields fields;
        fields.rtf = "{\\rtf1 {\\id1 one} and {\\id2 two}}";
        fields.linkIds = {1, 2};
        fields.linkTriggers = {LinkTriggers(1), LinkTriggers(2)};
        fields.hotSpot.graphical.right = BoxWidth, fields.hotSpot.graphical.bottom = 30;
        fields.hotSpot.graphical.triggers = {{StoredTrigger::Mouse, G::RightDown, TextRightDown}};
        return Read<VRSPlayerText>(4, 1, [&](FolderWriter& folder) { WriteTextRecord(folder, fields); });
    }
    // The text shown lies on one line, above BelowY.
    static void ExpectOneLineAboveBelowY(VRSText& text) {
        ASSERT_EQ(text.GetLines().size(), 1u);
        EXPECT_LE(text.GetLines()[0].GetBottom(), BelowY);
    }
    static constexpr int32_t BoxWidth = 120, OnOneX = 3, LineY = 5, BelowY = 28;
};

// Where a probe lies against the laid-out run of link 1, on the line's
// middle row. OnFirstRun: the middle of the line's first run (the field's
// value); FarRight: the box's last column; Below: under the link's middle,
// below the last line.
enum class Place { FirstPixel, LastPixel, JustBefore, JustAfter, Middle, OnFirstRun, FarRight, Below };

constexpr int32_t HitBoxWidth = 200, HitBoxHeight = 30;
// A box that breaks "ab cd efghij" after "cd ".
constexpr int32_t WrappingBoxWidth = 50;

struct HitCase {
    const char* name;
    const char* rtf;
    const char* variable; // the value of "Who"; null: empty
    Place probe;
    bool inside;
    int32_t boxWidth = HitBoxWidth;
};

// The variable field's name "[Who]" is five characters; its values are
// longer and shorter than that.
const HitCase HitCases[] = {
    {"FirstCharactersLeftEdge", "{\\rtf1 ab{\\id1 cd}ef}", nullptr, Place::FirstPixel, true},
    {"LastCharactersRightEdge", "{\\rtf1 ab{\\id1 cd}ef}", nullptr, Place::LastPixel, true},
    {"LeftOfTheLink", "{\\rtf1 ab{\\id1 cd}ef}", nullptr, Place::JustBefore, false},
    {"RightOfTheLink", "{\\rtf1 ab{\\id1 cd}ef}", nullptr, Place::JustAfter, false},
    {"RightEdgeOfALinkEndingTheText", "{\\rtf1 ab{\\id1 cd}}", nullptr, Place::LastPixel, true},
    {"RightOfALinkEndingTheText", "{\\rtf1 ab{\\id1 cd}}", nullptr, Place::JustAfter, false},
    {"FarRightOfALinkEndingTheText", "{\\rtf1 ab{\\id1 cd}}", nullptr, Place::FarRight, false},
    {"RightOfALinkEndingItsParagraph", "{\\rtf1 ab{\\id1 cd}\\par ef}", nullptr, Place::JustAfter, false},
    {"RightEdgeOfALinkEndingAWrappedLine", "{\\rtf1 ab {\\id1 cd }efghij}", nullptr, Place::LastPixel, true,
     WrappingBoxWidth},
    {"RightOfALinkEndingAWrappedLine", "{\\rtf1 ab {\\id1 cd }efghij}", nullptr, Place::JustAfter, false,
     WrappingBoxWidth},
    {"FarRightOfALinkEndingAWrappedLine", "{\\rtf1 ab {\\id1 cd }efghij}", nullptr, Place::FarRight, false,
     WrappingBoxWidth},
    {"BelowALinkOnTheLastLine", "{\\rtf1 ab{\\id1 cd}ef}", nullptr, Place::Below, false},
    {"AfterALongerValue", "{\\rtf1 {\\id-1 [Who]}x{\\id1 cd}ef}", "a longer value", Place::Middle, true},
    {"OnALongerValue", "{\\rtf1 {\\id-1 [Who]}x{\\id1 cd}ef}", "a longer value", Place::JustBefore, false},
    {"OnALongerValuesMiddle", "{\\rtf1 {\\id-1 [Who]}x{\\id1 cd}ef}", "a longer value", Place::OnFirstRun, false},
    {"AfterAShorterValue", "{\\rtf1 {\\id-1 [Who]}x{\\id1 cd}ef}", "w", Place::Middle, true},
    {"RightOfItAfterAShorterValue", "{\\rtf1 {\\id-1 [Who]}x{\\id1 cd}ef}", "w", Place::JustAfter, false},
    {"AfterAnEmptyField", "{\\rtf1 {\\id-1 [Who]}x{\\id1 cd}ef}", nullptr, Place::LastPixel, true},
};

// The laid-out run that carries the tag id.
const KTRichTextRun* TaggedRun(VRSText& text, uint32_t id) {
    for (const KTRichTextRun* run = text.GetLines()[0].firstRun; run; run = run->next) {
        const auto ids = run->style->GetTagIds();
        if (ids.isSet && ids.value.Contains(id))
            return run;
    }
    return nullptr;
}

} // namespace

class TextLinkHitTest : public TextLinkTest, public testing::WithParamInterface<HitCase> {};

// The run under the pointer decides, as the text shows it: a pointer on the
// link's characters enters it and clicks it; one beside or below them, even
// where no other character lies, does neither.
TEST_P(TextLinkHitTest, APointerOnALinksCharactersEntersIt) {
    const HitCase& c = GetParam();
    VRSVariable& who = VRSGetApp()->GetVariables()->FindOrCreate(KTString("Who"));
    who.SetString(KTString(c.variable ? c.variable : ""));
    TextFields fields;
    fields.rtf = c.rtf;
    fields.linkIds = {1};
    fields.linkTriggers = {LinkTriggers(1)};
    fields.hotSpot.graphical.right = c.boxWidth, fields.hotSpot.graphical.bottom = HitBoxHeight;
    VRSPlayerText* text = Read<VRSPlayerText>(4, 1, [&](FolderWriter& folder) { WriteTextRecord(folder, fields); });
    Show();
    const KTRichTextRun* link = TaggedRun(*text, 1);
    ASSERT_NE(link, nullptr);
    if (c.boxWidth == WrappingBoxWidth) {
        ASSERT_EQ(link->next, text->GetLines()[1].firstRun) << "the link ends the first line";
    }
    const KTRichTextRun* first = text->GetLines()[0].firstRun;
    const int32_t x = c.probe == Place::OnFirstRun   ? first->x + first->width / 2
                      : c.probe == Place::FirstPixel ? link->x
                      : c.probe == Place::LastPixel  ? link->x + link->width - 1
                      : c.probe == Place::JustBefore ? link->x - 1
                      : c.probe == Place::JustAfter  ? link->x + link->width
                      : c.probe == Place::FarRight   ? c.boxWidth - 1
                                                     : link->x + link->width / 2;
    const int32_t lastBottom = text->GetLines().back().GetBottom();
    const int32_t y = c.probe == Place::Below ? lastBottom + 4 : link->y + link->height / 2;
    ASSERT_LT(y, HitBoxHeight);
    Fired();
    Send({Move, x, y});
    EXPECT_EQ(Fired(), c.inside ? std::vector<int32_t>{107} : std::vector<int32_t>{}) << "x " << x << ", y " << y;
    Send({LeftDown, x, y});
    Send({LeftUp, x, y});
    EXPECT_EQ(Fired(), c.inside ? (std::vector<int32_t>{101, 102}) : std::vector<int32_t>{})
        << "x " << x << ", y " << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, TextLinkHitTest, testing::ValuesIn(HitCases),
                         [](const testing::TestParamInfo<HitCase>& info) { return info.param.name; });

TEST_F(TextLinkTest, DoubleClicksAndRightReleasesFireOnEveryLink) {
    AddLinkedText();
    Show();
    Fired();
    Send({LeftDouble, OnOneX, BelowY});
    EXPECT_EQ(Fired(), (std::vector<int32_t>{103, 203}));
    Send({RightUp, OnOneX, BelowY});
    EXPECT_EQ(Fired(), (std::vector<int32_t>{105, 205}));
}

TEST_F(TextLinkTest, ARightClickFiresBothLinksAndTheText) {
    AddLinkedText();
    Show();
    Fired();
    Send({RightDown, OnOneX, BelowY});
    EXPECT_EQ(Fired(), (std::vector<int32_t>{104, 204, TextRightDown}));
}

TEST_F(TextLinkTest, PressMoveOffAndReleaseFireLeaveAndNoUp) {
    VRSPlayerText* text = AddLinkedText();
    Show();
    ExpectOneLineAboveBelowY(*text);
    Send({Move, OnOneX, LineY});
    EXPECT_EQ(Fired(), std::vector<int32_t>{107});
    EXPECT_TRUE(text->IsLinkHovered());
    Send({LeftDown, OnOneX, LineY});
    EXPECT_EQ(Fired(), std::vector<int32_t>{101});
    Send({Move, OnOneX, BelowY});
    EXPECT_EQ(Fired(), std::vector<int32_t>{108});
    EXPECT_FALSE(text->IsLinkHovered());
    Send({LeftUp, OnOneX, BelowY});
    EXPECT_EQ(Fired(), std::vector<int32_t>{});
}

TEST_F(TextLinkTest, AReleaseOnThePressedLinkFiresItsUpAndHovers) {
    VRSPlayerText* text = AddLinkedText();
    Show();
    Send({Move, OnOneX, LineY});
    Send({LeftDown, OnOneX, LineY});
    Fired();
    Send({LeftUp, OnOneX, LineY});
    EXPECT_EQ(Fired(), std::vector<int32_t>{102});
    VRSText::VRSHypertextLink* first = nullptr;
    ASSERT_TRUE(text->GetTextProperties().links.GetAt(first, 0));
    EXPECT_EQ(first->state, VRSText::VRSHypertextLink::Hovered);
}

// The view asks the objects for their cursors at its update after a move.
TEST_F(TextLinkTest, OverALinkTheTextAsksForItsHeldCursor) {
    TextFields fields;
    fields.rtf = "{\\rtf1 {\\id1 one} and}";
    fields.linkIds = {1};
    fields.hotSpot.cursor = "over.cur";
    fields.hotSpot.heldCursor = "held.cur";
    fields.hotSpot.graphical.right = BoxWidth, fields.hotSpot.graphical.bottom = 30;
    VRSPlayerText* text = Read<VRSPlayerText>(4, 1, [&](FolderWriter& folder) { WriteTextRecord(folder, fields); });
    Show();
    ExpectOneLineAboveBelowY(*text);
    const auto requested = [this](int32_t x, int32_t y) {
        Send({Move, x, y});
        view.Update();
        return std::string(view.GetViewCursor().GetRequested().path.CStr());
    };
    EXPECT_EQ(requested(OnOneX, LineY), "held.cur");
    EXPECT_EQ(requested(OnOneX, BelowY), "over.cur");
}

// Moves with the right button held neither enter nor leave the text.
TEST_F(TextLinkTest, MovesWithTheRightButtonHeldAreIgnored) {
    VRSPlayerText* text = AddLinkedText();
    Show();
    Send({Move, OnOneX, BelowY});
    Send({RightDown, OnOneX, BelowY});
    Fired();
    Send({Move, BoxWidth + 5, BelowY});
    EXPECT_EQ(text->GetPointerState(), VRSHotSpot::RightHeld);
}
