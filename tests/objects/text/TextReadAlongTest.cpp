#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSSynchronizationObjectAction.h"
#include "objects/text/VRSPlayerText.h"
#include "tests/objects/controls/HotSpotTestBase.h"
#include "tests/support/TextRecordWriter.h"

namespace {

// Three words, each of its own tag id, read along with a sound.
class TextReadAlongTest : public HotSpotTestBase {
protected:
    VRSPlayerText* AddReadAlongText(uint32_t textFlags, bool visibleAtStart = true) {
        TextFields fields;
        fields.hotSpot.graphical.visibleAtStart = visibleAtStart;
        fields.rtf = "{\\rtf1 {\\id7 one} {\\id8 two} {\\id9 three}}";
        fields.textFlags = textFlags;
        fields.readAlongTagIds = {7, 8, 9};
        fields.readAlongEndTimes = {500, 1200, 2000};
        fields.readAlongSound = SoundStored;
        fields.hotSpot.graphical.right = 40, fields.hotSpot.graphical.bottom = 30;
        return Read<VRSPlayerText>(4, 1, [&](FolderWriter& folder) { WriteTextRecord(folder, fields); });
    }

    // The sound's start notice, as the sound broadcasts it.
    void SoundStarted(VRSText& text) {
        VRSSynchronizationObjectAction notice;
        notice.SetActionCode(VRSActionCode::ObjectStarted);
        notice.SetSource(SoundCode);
        notice.SetReceiverCode(text.GetCode());
        VRSActionContext context(player, &view);
        text.ReceiveAction(notice, context);
    }

    // The words the highlight marks now.
    static std::string Highlighted(VRSText& text) {
        std::string out;
        for (const KTRichTextRun* run = text.GetFirstRun(); run; run = run->next)
            if (text.FindTagEffectStyle(*run))
                out += run->GetText();
        return out;
    }

    std::vector<int32_t> SoundHeard() {
        Tick();
        std::vector<int32_t> codes = sound.received;
        sound.received.clear();
        return codes;
    }

    static constexpr StoredCode SoundStored{1, 30, 5};
    const VRSObjectCode SoundCode{1, 30, 5};
    TestReceiver sound{SoundCode, view.GetCode(), pageCode};
};

struct StepCheck {
    uint32_t time;
    const char* highlighted;
};

// The player delivers on its grid of ticks.
const StepCheck Steps[] = {
    {0, "one"}, {400, "one"}, {500, "two"}, {1100, "two"}, {1200, "three"}, {1900, "three"}, {2000, ""},
};

} // namespace

TEST_F(TextReadAlongTest, StepsFollowTheirEndTimesFromTheSoundsStart) {
    VRSPlayerText* text = AddReadAlongText(VRSText::VRSTextProperties::ReadAlongWhenShown | 1);
    Show();
    EXPECT_EQ(SoundHeard(), std::vector<int32_t>{VRSActionCode::Play});
    EXPECT_EQ(Highlighted(*text), "") << "waiting for the sound";
    SoundStarted(*text);
    for (const StepCheck& step : Steps) {
        clock.Set(step.time);
        Tick();
        EXPECT_EQ(Highlighted(*text), step.highlighted) << step.time;
    }
    EXPECT_FALSE(text->IsReadAlongRunning());
}

// A text hidden at the page's start reads along once it is shown, not before.
TEST_F(TextReadAlongTest, AHiddenTextReadsAlongWhenShownOnly) {
    VRSPlayerText* text = AddReadAlongText(VRSText::VRSTextProperties::ReadAlongWhenShown | 1, false);
    Show();
    EXPECT_EQ(SoundHeard(), std::vector<int32_t>{});
    EXPECT_FALSE(text->IsReadAlongRunning());
    Deliver(*text, VRSActionCode::Show, 0, 0);
    EXPECT_EQ(SoundHeard(), std::vector<int32_t>{VRSActionCode::Play});
    EXPECT_TRUE(text->IsReadAlongRunning());
}

namespace {

struct ShowCase {
    const char* name;
    bool visibleAtStart;
    bool hiddenFirst;
    int32_t depth;
    bool plays;
};

// Depth 1 is a show as a container's child: it shows only a child visible
// at start, through a show of depth 0.
const ShowCase ShowCases[] = {
    {"AVisibleTextShownAgain", true, false, 0, false},
    {"AVisibleTextShownAsAChild", true, false, 1, false},
    {"AHiddenChildHiddenAtStart", false, false, 1, false},
    {"AHiddenChildVisibleAtStart", true, true, 1, true},
    {"AHiddenText", false, false, 0, true},
};

} // namespace

class TextReadAlongShowTest : public TextReadAlongTest, public testing::WithParamInterface<ShowCase> {};

// Only the show that makes the text visible starts its read-along, once.
TEST_P(TextReadAlongShowTest, OnlyBecomingVisibleStartsTheReadAlong) {
    const ShowCase& c = GetParam();
    VRSPlayerText* text = AddReadAlongText(VRSText::VRSTextProperties::ReadAlongWhenShown | 1, c.visibleAtStart);
    Show();
    if (c.hiddenFirst)
        text->Hide(0);
    SoundHeard();
    text->Show(c.depth);
    EXPECT_EQ(SoundHeard(), c.plays ? std::vector<int32_t>{VRSActionCode::Play} : std::vector<int32_t>{});
    EXPECT_EQ(text->IsReadAlongRunning(), c.visibleAtStart || c.plays);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextReadAlongShowTest, testing::ValuesIn(ShowCases),
                         [](const testing::TestParamInfo<ShowCase>& info) { return info.param.name; });

// A step due while the player was busy runs late, and the next one, whose
// end time has passed too, at once after it.
TEST_F(TextReadAlongTest, AStepWhoseTimeHasPassedIsDueAtOnce) {
    VRSPlayerText* text = AddReadAlongText(1);
    Show();
    Deliver(*text, VRSActionCode::Play, 0, 0);
    SoundStarted(*text);
    clock.Set(1500);
    Tick();
    Tick();
    EXPECT_EQ(Highlighted(*text), "three");
}

TEST_F(TextReadAlongTest, HidingStopsTheSoundEvenWhenIdle) {
    VRSPlayerText* text = AddReadAlongText(1);
    Show();
    SoundHeard();
    Deliver(*text, VRSActionCode::Hide, 0, 0);
    EXPECT_EQ(SoundHeard(), std::vector<int32_t>{VRSActionCode::Stop});
}

TEST_F(TextReadAlongTest, ARestartClearsTheHighlightAndPlaysAgain) {
    VRSPlayerText* text = AddReadAlongText(1);
    Show();
    Deliver(*text, VRSActionCode::Play, 0, 0);
    SoundStarted(*text);
    ASSERT_EQ(Highlighted(*text), "one");
    SoundHeard();
    Deliver(*text, VRSActionCode::Play, 0, 0);
    EXPECT_EQ(Highlighted(*text), "");
    EXPECT_EQ(SoundHeard(), std::vector<int32_t>{VRSActionCode::Play});
    EXPECT_EQ(text->GetReadAlongStep(), -1);
    SoundStarted(*text);
    EXPECT_EQ(Highlighted(*text), "one");
}
