/*
 * Checks how pointer input on a player text is shared between the text and its hypertext links. A
 * test writes a text record, reads it back as a VRSPlayerText, shows the page and sends it steps.
 * Fired() gives the trigger codes sent since its last call, so a call whose result is unused just
 * clears them. Link states and the cursor requested from the view are read as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/behaviour/VRSMouseTrigger.h"
#include "objects/VRSPlayerText.h"
#include "tests/objects/HotSpotTestBase.h"
#include "tests/support/TextRecordWriter.h"

namespace {

using G = VRSMouseTrigger;

// Each link's trigger sends the gesture's code plus 100 times the link's id.
std::vector<StoredTrigger> LinkTriggers(int32_t id) {
    std::vector<StoredTrigger> triggers;
    // RightDown is 4, so link 2 sends 204 for it: the hundreds name the link, the rest the
    // gesture.
    for (uint16_t gesture : {G::LeftDown, G::LeftUp, G::RightDown, G::Enter, G::Leave})
        triggers.push_back({StoredTrigger::Mouse, gesture, 100 * id + gesture});
    return triggers;
}

// Below 100, so it cannot be taken for a link's code such as 104.
constexpr int32_t TextRightDown = 4;

// "one" (link 1) starts the only line; "two" (link 2) ends it; below the
// line lies no character.
class TextLinkTest : public HotSpotTestBase {
protected:
    VRSPlayerText* AddLinkedText() {
        TextFields fields;
        fields.rtf = "{\\rtf1 {\\id1 one} and {\\id2 two}}";
        fields.linkIds = {1, 2};
        fields.linkTriggers = {LinkTriggers(1), LinkTriggers(2)};
        // BelowY, 28, is still above the bottom edge at 30, so going there from a link does not
        // leave the text.
        fields.hotSpot.graphical.right = 40, fields.hotSpot.graphical.bottom = 30;
        fields.hotSpot.graphical.triggers = {{StoredTrigger::Mouse, G::RightDown, TextRightDown}};
        return Read<VRSPlayerText>(4, 1, [&](FolderWriter& folder) { WriteTextRecord(folder, fields); });
    }
    static constexpr int32_t OnOneX = 3, LineY = 5, BelowY = 28;
};

} // namespace

TEST_F(TextLinkTest, ARightClickFiresBothLinksAndTheText) {
    AddLinkedText();
    Show();
    Fired();
    // The point is on neither link, yet both answer, in the order of the record and ahead of the
    // text's own trigger.
    Send({RightDown, OnOneX, BelowY});
    EXPECT_EQ(Fired(), (std::vector<int32_t>{104, 204, TextRightDown}));
}

TEST_F(TextLinkTest, PressMoveOffAndReleaseFireLeaveAndNoUp) {
    VRSPlayerText* text = AddLinkedText();
    Show();
    Send({Move, OnOneX, LineY});
    EXPECT_EQ(Fired(), std::vector<int32_t>{107});
    EXPECT_TRUE(text->IsLinkHovered());
    Send({LeftDown, OnOneX, LineY});
    EXPECT_EQ(Fired(), std::vector<int32_t>{101});
    Send({Move, OnOneX, BelowY});
    EXPECT_EQ(Fired(), std::vector<int32_t>{108});
    EXPECT_FALSE(text->IsLinkHovered());
    // The release comes after the leave and off the link, so link 1's up code, 102, is not sent.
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
    // A failed lookup must end the test here, since first is null until GetAt sets it.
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
    fields.hotSpot.graphical.right = 40, fields.hotSpot.graphical.bottom = 30;
    Read<VRSPlayerText>(4, 1, [&](FolderWriter& folder) { WriteTextRecord(folder, fields); });
    Show();
    const auto requested = [this](int32_t x, int32_t y) {
        Send({Move, x, y});
        view.Update();
        return std::string(view.GetViewCursor().GetRequested().path.CStr());
    };
    // No button is down: being over a link is enough for the held cursor.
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
    // 45 is right of the text's edge at 40, so a move that was not ignored would change the state.
    Send({Move, 45, BelowY});
    EXPECT_EQ(text->GetPointerState(), VRSHotSpot::RightHeld);
}
