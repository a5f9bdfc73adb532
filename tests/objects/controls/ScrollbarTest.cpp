/*
 * Tests a vertical scroll bar from its stored record to the actions it exchanges with a scrolled
 * target. The first tests read records alone; the later ones build a bar with child parts in the
 * view, feed it presses, moves and target reports, and compare part rects, stored ratios and the
 * actions that arrive. Page steps are posted and need a tick to arrive, while thumb drags are sent
 * within the call. The target here just records, so the thumb moves by a drag or by a report that
 * the test hands to the bar itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/app/VRSTimer.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSScrollbarObjectAction.h"
#include "objects/controls/VRSPlayerScrollbar.h"
#include "tests/objects/controls/HotSpotTestBase.h"
#include "core/resources/VRSResourceManager.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/ScrollbarRecordWriter.h"
#include "tests/support/TempFile.h"

namespace {

using Record = VRSScrollbar::VRSScrollbarProperties;

// The class indexes must match the classes the records are written for: 16 a scroll bar, 2 a
// button and 7 a hot spot, as in the calls to Read. The bar finds its parts by these codes, so
// buttons of one class differ by instance.
const VRSObjectCode BarCode(1, 16, 1);
const VRSObjectCode UpCode(1, 2, 11);
const VRSObjectCode DownCode(1, 2, 12);
const VRSObjectCode TrackCode(1, 7, 13);
const VRSObjectCode ThumbCode(1, 7, 14);
const VRSObjectCode TargetCode(1, 4, 1);

StoredCode Stored(const VRSObjectCode& code) { return {code.category, code.classIndex, code.instance}; }

// Rects are compared as text so that the tables can hold them as strings and a failure prints the
// four numbers. An unplaced rect keeps its negative sides, as "0,0,-1,-1".
std::string RectText(const VRSRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Record

bool ReadBar(const ScrollbarFields& fields, Record& record, uint32_t version = 0x00040000) {
    // The bar is the one object in the slot: its record names parts that have no child records,
    // and the codes are still read as stored.
    PublicationWriter writer(version);
    WriteScrollbarRecord(writer.Slot(0).Object(BarCode.category, BarCode.classIndex, BarCode.instance), fields);
    return ReadObjectRecord(writer, BarCode, record);
}

// Values chosen to differ from those a cut record falls back to, so that a field lost in reading
// shows up: vertical 0 against 1, page 0.25 against 0.10, position 0.75 against 0, frame 1 against
// 0, proportional thumb 0 against 1.
ScrollbarFields FullRecord() {
    ScrollbarFields f;
    f.target = {1, 4, 3};
    f.vertical = 0;
    f.upButton = {1, 2, 4};
    f.downButton = {1, 2, 5};
    f.thumb = {1, 7, 6};
    f.track = {1, 7, 7};
    f.pageRatio = 0.25;
    f.positionRatio = 0.75;
    f.frame = 1;
    f.proportionalThumb = 0;
    f.hotSpot.autoRepeat = 1;
    return f;
}

// One line per record, in the order the cut cases list: target, vertical, up, down, thumb, track,
// page, position, frame, proportional, repeat. The object codes are shown by instance alone, which
// is why FullRecord gives each of them another instance.
std::string Fields(const Record& r) {
    char text[200];
    std::snprintf(text, sizeof text, "%d %u %d %d %d %d %.2f %.2f %d %d repeat %d", r.target.instance, r.vertical,
                  r.upButton.instance, r.downButton.instance, r.thumb.instance, r.track.instance, r.pageRatio,
                  r.positionRatio, r.frame, r.proportionalThumb, int(r.autoRepeat));
    return text;
}

// The number of the bar's own fields that are written, and the Fields text expected after reading
// them. Auto repeat belongs to the hot spot part of the record, which the cut does not touch, so
// it stays 1 in each row.
struct CutCase {
    int storedFields;
    const char* fields;
};

// Every field is optional: a record cut after each takes the missing values
// of the rest.
const CutCase CutCases[] = {
    {0, "0 1 0 0 0 0 0.10 0.00 0 1 repeat 1"},  {1, "3 1 0 0 0 0 0.10 0.00 0 1 repeat 1"},
    {2, "3 0 0 0 0 0 0.10 0.00 0 1 repeat 1"},  {4, "3 0 4 5 0 0 0.10 0.00 0 1 repeat 1"},
    {6, "3 0 4 5 6 7 0.10 0.00 0 1 repeat 1"},  {7, "3 0 4 5 6 7 0.25 0.00 0 1 repeat 1"},
    {9, "3 0 4 5 6 7 0.25 0.75 1 1 repeat 1"},  {10, "3 0 4 5 6 7 0.25 0.75 1 0 repeat 1"},
};

} // namespace

TEST(ScrollbarRecord, EachFieldCutOffTakesItsMissingValue) {
    for (const CutCase& c : CutCases) {
        ScrollbarFields fields = FullRecord();
        fields.storedFields = c.storedFields;
        Record record;
        // ASSERT rather than EXPECT: a record that was not read would make the comparison below
        // meaningless.
        ASSERT_TRUE(ReadBar(fields, record)) << c.storedFields;
        EXPECT_EQ(Fields(record), c.fields) << "cut after field " << c.storedFields;
    }
}

TEST(ScrollbarRecord, OldFormatsSkipFourCodesAfterTheDownButton) {
    // The version itself and its neighbours on both sides. Should writer and reader disagree on
    // where the boundary lies, the codes after the down button and the values behind them would be
    // read from the wrong place.
    for (uint32_t version : {ScrollbarFields::LegacyCodesVersion, ScrollbarFields::LegacyCodesVersion - 1,
                             ScrollbarFields::LegacyCodesVersion + 1}) {
        Record record;
        ASSERT_TRUE(ReadBar(FullRecord(), record, version)) << std::hex << version;
        EXPECT_EQ(Fields(record), "3 0 4 5 6 7 0.25 0.75 1 0 repeat 1") << std::hex << version;
    }
}

TEST(ScrollbarRecord, ACopyTakesEveryField) {
    Record read;
    ASSERT_TRUE(ReadBar(FullRecord(), read));
    Record copy;
    copy.CopyFrom(read);
    EXPECT_EQ(Fields(copy), Fields(read));
    // Cloning is checked on a bar that was never read from a file: its properties are filled by
    // CopyFrom, so the clone can have the values from nowhere but the bar.
    VRSPlayerScrollbar bar(MakeClassCode(1, 16), 1);
    bar.GetScrollbarProperties().CopyFrom(read);
    KTAutoPtr<VRSObject> clone(bar.Clone());
    EXPECT_EQ(Fields(static_cast<VRSPlayerScrollbar&>(*clone).GetScrollbarProperties()), Fields(read));
}

namespace {

// Which children a scroll bar is read with.
struct Parts {
    bool up = true;
    bool down = true;
    // When false, the up button is read as a child but hidden at start, which is a different case
    // from up being false. The layout table fills this struct by position, so the order of the
    // members matters.
    bool upShownAtStart = true;
    bool track = true;
    bool thumb = true;
};

// A scroll bar over a target receiver, with its buttons, track and thumb
// read as its children.
class ScrollbarTest : public HotSpotTestBase {
protected:
    // Records what reaches the target: scroll bar actions are copied whole into sent, because they
    // are looked at after the callback has returned, while times takes the code and clock time of
    // any action at all.
    ScrollbarTest() {
        target.onReceive = [this](VRSObjectAction& action, VRSActionContext&) {
            if (const auto* scroll = dynamic_cast<VRSScrollbarObjectAction*>(&action))
                sent.push_back(*scroll);
            times.push_back({action.GetActionCode(), int32_t(clock.Now())});
        };
    }

    // Overwrites the target, the part codes and the design rect, so callers set just the other
    // fields. The record names all four parts even when Parts leaves one out; that part is then a
    // code with no child behind it. Read places the bar at its design rect, which is the rect
    // given here.
    VRSPlayerScrollbar* AddBar(ScrollbarFields fields, const VRSRect& rect, const Parts& parts = {}) {
        fields.target = Stored(TargetCode);
        fields.upButton = Stored(UpCode);
        fields.downButton = Stored(DownCode);
        fields.track = Stored(TrackCode);
        fields.thumb = Stored(ThumbCode);
        GraphicalFields& graphical = fields.hotSpot.graphical;
        graphical.left = rect.left, graphical.top = rect.top, graphical.right = rect.right,
        graphical.bottom = rect.bottom;
        VRSPlayerScrollbar* bar = Read<VRSPlayerScrollbar>(16, 1, [&](FolderWriter& folder) {
            WriteScrollbarRecord(folder, fields);
            if (parts.up)
                WriteButtonRecord(folder.Object(UpCode.category, UpCode.classIndex, UpCode.instance),
                                  Button(parts.upShownAtStart));
            if (parts.down)
                WriteButtonRecord(folder.Object(DownCode.category, DownCode.classIndex, DownCode.instance),
                                  Button(true));
            for (const auto& [wanted, code] : {std::pair{parts.track, TrackCode}, std::pair{parts.thumb, ThumbCode}})
                if (wanted)
                    WriteHotSpotRecord(folder.Object(code.category, code.classIndex, code.instance), Part());
        });
        return bar;
    }

    // Buttons and hot spots get no rect of their own, so any place a part has later comes from the
    // bar's layout or from the test.
    static ButtonFields Button(bool shownAtStart) {
        ButtonFields fields;
        fields.hotSpot.graphical.visibleAtStart = shownAtStart;
        return fields;
    }
    static HotSpotFields Part() { return {}; }

    // A bar of (0, 0, 16, 182): buttons of 16 and a track of 150 at (0, 16).
    VRSPlayerScrollbar* ShownBar(double page, double position, uint8_t autoRepeat = 0) {
        // Takes the page ratio first and the position second, the reverse of Report. With buttons
        // of 16 at both ends, 182 - 32 leaves the track of 150 that the expected numbers in the
        // later tests are worked out from.
        ScrollbarFields fields;
        fields.pageRatio = page;
        fields.positionRatio = position;
        fields.hotSpot.autoRepeat = autoRepeat;
        VRSPlayerScrollbar* bar = AddBar(fields, VRSRect(0, 0, 16, 182));
        Show();
        bar->SetRect(VRSRect(0, 0, 16, 182));
        // Delivers what is still posted before the lists are cleared; otherwise the page start's
        // request to the target would stand ahead of the actions a test causes. The clock is not
        // advanced, so tests begin at time 0.
        Tick();
        sent.clear();
        times.clear();
        return bar;
    }

    // The part must have been read with the bar: FindPart gives null for a missing one, and the
    // result is used unchecked.
    VRSRect PartRect(VRSScrollbar& bar, const VRSObjectCode& code) { return bar.FindPart(code)->GetRect(); }

    // Plays the target telling the bar where it stands. The bar has to accept the report in each
    // case, even one whose flags are 0.
    void Report(VRSScrollbar& bar, uint16_t flags, double position, double page) {
        VRSScrollbarObjectAction report;
        report.SetActionCode(VRSActionCode::TargetScrolled);
        report.SetReceiverCode(bar.GetCode());
        report.SetScrollFlags(flags, 0);
        report.SetRatios(position, page);
        VRSActionContext context(player, &view);
        EXPECT_TRUE(bar.ReceiveAction(report, context));
    }

    TestReceiver target{TargetCode, view.GetCode(), pageCode};
    std::vector<VRSScrollbarObjectAction> sent;
    std::vector<Timed> times;
};

// The members after the defaulted ones are the expected rects, so each row has to spell out the
// whole list. An empty text skips the part, which is needed where Parts leaves it out and PartRect
// would have nothing to ask.
struct LayoutCase {
    const char* name;
    VRSRect rect;
    uint8_t frame = 0;
    uint32_t vertical = 1;
    double page = 0.1, position = 0.0;
    uint8_t proportional = 1;
    Parts parts = {};
    // Up, down, track, thumb; "" for a part not asked about.
    const char* up;
    const char* down;
    const char* track;
    const char* thumb;
};

// Right and bottom are exclusive. In the plain bar the track runs from 16 to 166, and a page of
// 0.2 gives a thumb of 150 x 0.2 = 30. At position 0.505 the offset is 120 x 0.505 + 0.5 = 61.1,
// cut to 61, so the top is 16 + 61 = 77.
const LayoutCase LayoutCases[] = {
    // 150 x 0.05 is 7: the thumb's minimum of 10 holds.
    {"MinimumThumb", {0, 0, 16, 182}, 0, 1, 0.05, 0.0, 1, {}, "0,0,16,16", "0,166,16,182", "0,16,16,166", "0,16,16,26"},
    {"ProportionalThumb", {0, 0, 16, 182}, 0, 1, 0.2, 0.0, 1, {}, "", "", "0,16,16,166", "0,16,16,46"},
    // Position 1: the thumb's bottom on the track's bottom.
    {"AtTheEnd", {0, 0, 16, 182}, 0, 1, 0.2, 1.0, 1, {}, "", "", "", "0,136,16,166"},
    // (150 - 30) x 0.5 + 0.5 is 60.5, truncated to 60.
    {"RoundedToNearest", {0, 0, 16, 182}, 0, 1, 0.2, 0.5, 1, {}, "", "", "", "0,76,16,106"},
    {"RoundedUp", {0, 0, 16, 182}, 0, 1, 0.2, 0.505, 1, {}, "", "", "", "0,77,16,107"},
    {"SquareThumb", {0, 0, 16, 182}, 0, 1, 0.5, 0.0, 0, {}, "", "", "", "0,16,16,32"},
    // Half the height under the buttons' widths: each button takes a quarter.
    {"ShortBar", {0, 0, 16, 40}, 0, 1, 0.1, 0.0, 1, {}, "0,0,16,10", "0,30,16,40", "0,10,16,30", ""},
    {"Framed", {0, 0, 18, 184}, 1, 1, 0.1, 0.0, 1, {}, "1,1,17,17", "1,167,17,183", "1,17,17,167", "1,17,17,32"},
    // A button hidden at start does not count: its room goes to the track.
    {"HiddenUpButton", {0, 0, 16, 182}, 0, 1, 0.1, 0.0, 1, {true, true, false}, "", "0,166,16,182", "0,0,16,166", ""},
    {"NoButtons", {0, 0, 16, 182}, 0, 1, 0.1, 0.0, 1, {false, false}, "", "", "0,0,16,182", ""},
    // A frame around a pixel leaves a rect turned inside out, with no
    // button to divide by; the thumb is held to the track, which has no room.
    {"FramedPixel", {0, 0, 1, 1}, 1, 1, 0.1, 0.0, 1, {false, false}, "", "", "1,1,0,0", "1,1,0,1"},
    // A track of 12 under a square thumb of 16, and one of 6 under the
    // minimum of 10: the thumb stays off the buttons.
    {"SquareThumbOverAShortTrack", {0, 0, 16, 24}, 0, 1, 0.5, 1.0, 0, {}, "0,0,16,6", "0,18,16,24", "0,6,16,18",
     "0,6,16,18"},
    {"MinimumThumbOverAShortTrack", {0, 0, 16, 12}, 0, 1, 0.1, 0.0, 1, {}, "0,0,16,3", "0,9,16,12", "0,3,16,9",
     "0,3,16,9"},
    // Horizontal: nothing is laid out; the parts are not placed.
    {"Horizontal", {0, 0, 16, 182}, 0, 0, 0.1, 0.0, 1, {}, "0,0,-1,-1", "", "0,0,-1,-1", "0,0,-1,-1"},
};

class ScrollbarLayout : public ScrollbarTest, public testing::WithParamInterface<LayoutCase> {};

} // namespace

TEST_P(ScrollbarLayout, PlacesItsPartsFromTopToBottom) {
    const LayoutCase& c = GetParam();
    ScrollbarFields fields;
    fields.frame = c.frame;
    fields.vertical = c.vertical;
    fields.pageRatio = c.page;
    fields.positionRatio = c.position;
    fields.proportionalThumb = c.proportional;
    // Neither Show nor a tick is needed: the parts already stand in their places when Read has set
    // the bar's rect.
    VRSPlayerScrollbar* bar = AddBar(fields, c.rect, c.parts);
    for (const auto& [expected, code] : {std::pair{c.up, UpCode}, std::pair{c.down, DownCode},
                                         std::pair{c.track, TrackCode}, std::pair{c.thumb, ThumbCode}})
        if (*expected) {
            EXPECT_EQ(RectText(PartRect(*bar, code)), expected) << code.instance;
        }
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, ScrollbarLayout, testing::ValuesIn(LayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollbarTest, PartsAreFoundAmongItsDirectChildrenByCode) {
    VRSPlayerScrollbar* bar = ShownBar(0.1, 0.0);
    EXPECT_EQ(bar->FindPart(ThumbCode)->GetCode(), ThumbCode);
    // A code that no child has, and the all-zero code, give null rather than some other part.
    EXPECT_EQ(bar->FindPart(VRSObjectCode(1, 7, 99)), nullptr);
    EXPECT_EQ(bar->FindPart(VRSObjectCode(0, 0, 0)), nullptr);
}

TEST_F(ScrollbarTest, APageStartAsksTheTargetForItsTop) {
    ScrollbarFields fields;
    AddBar(fields, VRSRect(0, 0, 16, 182));
    Show();
    // Show ends with a tick, so a request posted at page start has arrived by now. The ASSERT
    // guards front() against an empty list.
    ASSERT_FALSE(target.received.empty());
    EXPECT_EQ(target.received.front(), VRSActionCode::ScrollToTop);
}

namespace {

struct ReportCase {
    uint16_t flags;
    double position, page;
    double storedPosition, storedPage;
};

// A NaN fails each ordered comparison, so a clamp made of comparisons alone can let it through;
// the table expects it to be stored as 0.
const double NotANumber = std::numeric_limits<double>::quiet_NaN();

const ReportCase ReportCases[] = {
    {VRSScrollbarObjectAction::TargetPosition, 0.5, 0.2, 0.5, 0.2},
    {VRSScrollbarObjectAction::TargetPosition, 1.5, 3.0, 1.0, 1.0},
    {VRSScrollbarObjectAction::TargetPosition, -0.2, -1.0, 0.0, 0.0},
    // 0 / 0 from a target with nothing to scroll.
    {VRSScrollbarObjectAction::TargetPosition, NotANumber, NotANumber, 0.0, 0.0},
    {VRSScrollbarObjectAction::ThumbPosition, 0.25, 0.5, 0.25, 0.5},
    // Flags 0 change nothing.
    {0, 0.9, 0.9, 0.3, 0.1},
};

} // namespace

// Position and page are held to 0 through 1 before they are stored, and the thumb is placed from
// the stored values, not from the reported ones.
TEST_F(ScrollbarTest, ATargetsReportIsHeldToTheRangeAndPlacesTheThumb) {
    VRSPlayerScrollbar* bar = ShownBar(0.1, 0.3);
    for (const ReportCase& c : ReportCases) {
        // Written straight into the record, which places nothing: the thumb still stands where the
        // case before left it. That is why the case with flags 0 compares the ratios but not the
        // thumb.
        bar->GetScrollbarProperties().positionRatio = 0.3;
        bar->GetScrollbarProperties().pageRatio = 0.1;
        Report(*bar, c.flags, c.position, c.page);
        const Record& record = bar->GetScrollbarProperties();
        EXPECT_EQ(record.positionRatio, c.storedPosition) << c.position;
        EXPECT_EQ(record.pageRatio, c.storedPage) << c.page;
        // The layout's own rule, worked from the stored values. For position 0.25 and page 0.5 the
        // length is 75 and the top 16 + int(75 x 0.25 + 0.5) = 16 + 19 = 35. A page of 0 gives the
        // minimum of 10.
        const int32_t length = std::max(10, int32_t(150 * c.storedPage));
        const int32_t top = 16 + int32_t((150 - length) * c.storedPosition + 0.5);
        if (c.flags) {
            EXPECT_EQ(RectText(PartRect(*bar, ThumbCode)), RectText(VRSRect(0, top, 16, top + length))) << c.position;
        }
    }
}

namespace {

// The rows probe the edges: 75 is the last row above the thumb, 76 and 105 its first and last, 106
// the first below. Rows over the buttons count as well, as 0 and 181 show, while x 16 and y 182
// lie just outside the bar.
struct ClickCase {
    int32_t x, y;
    int32_t code; // 0: none posted
};

// The thumb at (0, 76, 16, 106) in a bar of (0, 0, 16, 182).
const ClickCase ClickCases[] = {
    {5, 0, VRSActionCode::TargetPageUp},    {5, 75, VRSActionCode::TargetPageUp},
    {5, 76, 0},                             {5, 105, 0},
    {5, 106, VRSActionCode::TargetPageDown}, {15, 181, VRSActionCode::TargetPageDown},
    {5, 182, 0},                            {16, 50, 0},
    {-1, 50, 0},
};

} // namespace

TEST_F(ScrollbarTest, AClickBesideTheThumbPostsAPageStep) {
    VRSPlayerScrollbar* bar = ShownBar(0.2, 0.5);
    for (const ClickCase& c : ClickCases) {
        sent.clear();
        // The result tells whether a step was posted. The thumb keeps its place after a step,
        // since no report follows, so all the cases can share one bar.
        EXPECT_EQ(bar->PageClick({c.x, c.y}), c.code != 0) << c.x << "," << c.y;
        EXPECT_TRUE(sent.empty()) << "posted, not sent";
        Tick();
        ASSERT_EQ(sent.size(), c.code ? 1u : 0u) << c.x << "," << c.y;
        if (!c.code)
            continue;
        EXPECT_EQ(sent[0].GetActionCode(), c.code);
        EXPECT_EQ(sent[0].GetScrollFlags(), c.code == VRSActionCode::TargetPageUp ? VRSScrollbarObjectAction::PageUp
                                                                                  : VRSScrollbarObjectAction::PageDown);
        // A page step carries no ratios: the flag alone gives the direction, and position and page
        // stay 0.
        EXPECT_EQ(sent[0].GetPosition(), 0.0);
        EXPECT_EQ(sent[0].GetPage(), 0.0);
        EXPECT_EQ(sent[0].GetViewCode(), view.GetCode());
    }
}

TEST_F(ScrollbarTest, WithoutAThumbNothingIsClicked) {
    ScrollbarFields fields;
    Parts parts;
    parts.thumb = false;
    VRSPlayerScrollbar* bar = AddBar(fields, VRSRect(0, 0, 16, 182), parts);
    Show();
    // With a thumb this point would count as below it, since the bar's last rows do. Without one
    // there is no above or below to choose between.
    EXPECT_FALSE(bar->PageClick({5, 170}));
}

namespace {

struct DragCase {
    int32_t toY; // from (5, 80) on the thumb at (0, 76, 16, 106)
    int32_t thumbTop;
    double position;
};

// The press at 80 is 4 below the thumb's top, and the drag keeps that distance: at 90 the top is
// 86, and the position (86 - 16) / (150 - 30) = 70 / 120. At 0 the top would be -4 and is held at
// 16; at 400 it is held at 166 - 30 = 136.
const DragCase DragCases[] = {
    {80, 76, 0.5},
    {90, 86, 70.0 / 120},
    {0, 16, 0.0},
    {140, 136, 1.0},
    {400, 136, 1.0},
};

} // namespace

TEST_F(ScrollbarTest, ADraggedThumbSendsItsPositionWithinTheTrack) {
    VRSPlayerScrollbar* bar = ShownBar(0.2, 0.5);
    for (const DragCase& c : DragCases) {
        // Puts the thumb back to 76 after the case before, so that the press at 80 hits it again
        // at the same distance from its top.
        Report(*bar, VRSScrollbarObjectAction::TargetPosition, 0.5, 0.2);
        sent.clear();
        EXPECT_TRUE(Deliver(*bar, VRSActionCode::LeftButtonDown, 5, 80));
        EXPECT_TRUE(bar->IsDraggingThumb());
        EXPECT_EQ(view.GetCaptureObject(), bar);
        Deliver(*bar, VRSActionCode::MouseMoved, 5, c.toY);
        EXPECT_EQ(PartRect(*bar, ThumbCode).top, c.thumbTop) << c.toY;
        // No tick has run since the move, so the action was sent within the call, unlike a page
        // step. Even the case that moves to the press point itself sends one.
        ASSERT_EQ(sent.size(), 1u) << "sent at once";
        EXPECT_EQ(sent[0].GetActionCode(), VRSActionCode::TargetScrollTo);
        EXPECT_EQ(sent[0].GetScrollFlags(), VRSScrollbarObjectAction::ThumbPosition);
        EXPECT_DOUBLE_EQ(sent[0].GetPosition(), c.position) << c.toY;
        EXPECT_EQ(sent[0].GetPage(), 0.0);
        // The bar stores the dragged position at once, without waiting for the target to report
        // it.
        EXPECT_DOUBLE_EQ(bar->GetScrollbarProperties().positionRatio, c.position);
        Deliver(*bar, VRSActionCode::LeftButtonUp, 5, c.toY);
        EXPECT_FALSE(bar->IsDraggingThumb());
        EXPECT_EQ(view.GetCaptureObject(), nullptr);
        Tick();
        EXPECT_EQ(sent.size(), 2u) << "the release moves the thumb too";
    }
}

// Dragging and layout compute the thumb's place from opposite sides, one from the mouse and one
// from the ratio. At position 1 both must give a top of 16 + 120 = 136, or the thumb would jump
// when the target answers a drag.
TEST_F(ScrollbarTest, ADragToTheEndAndTheTargetsReportLeaveTheThumbInPlace) {
    VRSPlayerScrollbar* bar = ShownBar(0.2, 0.0);
    Deliver(*bar, VRSActionCode::LeftButtonDown, 5, 20);
    Deliver(*bar, VRSActionCode::MouseMoved, 5, 400);
    const VRSRect dragged = PartRect(*bar, ThumbCode);
    EXPECT_EQ(dragged.bottom, PartRect(*bar, TrackCode).bottom);
    Report(*bar, VRSScrollbarObjectAction::TargetPosition, 1.0, 0.2);
    EXPECT_EQ(PartRect(*bar, ThumbCode), dragged);
}

TEST_F(ScrollbarTest, ADragEndsOnTheReleaseOfItsOwnButtonOrALostCapture) {
    VRSPlayerScrollbar* bar = ShownBar(0.2, 0.5);
    Deliver(*bar, VRSActionCode::RightButtonDown, 5, 80);
    Deliver(*bar, VRSActionCode::LeftButtonUp, 5, 90);
    EXPECT_TRUE(bar->IsDraggingThumb()) << "the left button did not begin it";
    Deliver(*bar, VRSActionCode::RightButtonUp, 5, 90);
    EXPECT_FALSE(bar->IsDraggingThumb());
    EXPECT_EQ(view.GetCaptureObject(), nullptr);
    // Row 86 lies on the thumb both at its old place, 76 to 106, and 10 lower, where the right
    // button's drag to 90 takes it, so this press begins a new drag either way.
    Deliver(*bar, VRSActionCode::LeftButtonDown, 5, 86);
    EXPECT_TRUE(bar->IsDraggingThumb());
    // Takes the capture away while the button is still down. The drag has to end with it, so the
    // move below must neither send nor drag.
    view.ReleaseCaptureObject(bar);
    EXPECT_FALSE(bar->IsDraggingThumb());
    sent.clear();
    Deliver(*bar, VRSActionCode::MouseMoved, 5, 120);
    EXPECT_TRUE(sent.empty());
}

TEST_F(ScrollbarTest, AHorizontalBarDragsNothingButStillClicks) {
    ScrollbarFields fields;
    fields.vertical = 0;
    VRSPlayerScrollbar* bar = AddBar(fields, VRSRect(0, 0, 16, 182));
    Show();
    // A horizontal bar does not place its parts, so the thumb is put under the press point by
    // hand; left unplaced, the press would miss it and the test would prove nothing about
    // dragging.
    bar->FindPart(ThumbCode)->SetRect(VRSRect(0, 76, 16, 106));
    sent.clear();
    Deliver(*bar, VRSActionCode::LeftButtonDown, 5, 80);
    Deliver(*bar, VRSActionCode::MouseMoved, 5, 120);
    EXPECT_TRUE(sent.empty());
    Deliver(*bar, VRSActionCode::LeftButtonUp, 5, 120);
    EXPECT_FALSE(bar->IsDraggingThumb());
    EXPECT_TRUE(bar->PageClick({5, 150}));
}

TEST_F(ScrollbarTest, AHeldClickBelowTheThumbStepsAtOnceAtTheFirstRepeatAndAtEachRepeat) {
    // The thumb covers 16 to 46, so the press at 150 lies below it. The target sends no report, so
    // that stays true and the repeat goes on until the release.
    VRSPlayerScrollbar* bar = ShownBar(0.2, 0.0, 1);
    Deliver(*bar, VRSActionCode::LeftButtonDown, 5, 150);
    Tick();
    RunUntil(800);
    Deliver(*bar, VRSActionCode::LeftButtonUp, 5, 150);
    // Runs on well past the release, so that a repeat left pending by it would arrive and show as
    // an extra entry.
    RunUntil(1500);
    // Each repeat is posted from the tick that delivers the one before, at
    // least a grid step ahead, and seen at the first tick from its due time.
    const auto period = int32_t(VRSTimer::Period);
    const auto delay = int32_t(std::max(VRSScrollbar::KeyboardRepeatDelay(), VRSScrollbar::TimerGrid));
    const int32_t down = VRSActionCode::TargetPageDown;
    std::vector<Timed> expected{{down, 0}, {down, 400}};
    // Rounds each due time up to a tick and counts the next from there, not from the due time.
    // With a period of 50 and a delay of 30, say, 430 would be seen at 450 and the next, due at
    // 480, at 500.
    for (int32_t due = 400 + delay; due <= 800; due = expected.back().time + delay)
        expected.push_back({down, (due + period - 1) / period * period});
    // A repeat due by 800 but seen at a later tick falls after the release and is not expected.
    if (expected.back().time > 800)
        expected.pop_back();
    EXPECT_EQ(times, expected);
}

TEST_F(ScrollbarTest, ARepeatStopsWhenThePressPointNoLongerLiesBesideTheThumb) {
    VRSPlayerScrollbar* bar = ShownBar(0.2, 0.0, 1);
    Deliver(*bar, VRSActionCode::LeftButtonDown, 5, 150);
    Tick();
    // Moves the thumb to 136 through 166, over the press point at 150, while the button stays
    // down. The step at time 0 has arrived already; the repeat due at 400 must find nothing to do
    // and not start again.
    Report(*bar, VRSScrollbarObjectAction::TargetPosition, 1.0, 0.2);
    RunUntil(1000);
    EXPECT_EQ(times.size(), 1u) << "the thumb now covers the press point";
}

namespace {

constexpr int32_t WidePictureSlot = 1, FlatPictureSlot = 2, TallPictureSlot = 3;

// Pictures of 32 x 16, of no height at all, and of 16 x 8.
std::vector<uint8_t> PicturesPublication() {
    PublicationWriter pub;
    ResourceSlot(pub, WidePictureSlot, SolidDib(32, 16, RGB(255, 0, 0)));
    ResourceSlot(pub, FlatPictureSlot, PackedDib(8, 0, 24, {}));
    ResourceSlot(pub, TallPictureSlot, SolidDib(16, 8, RGB(0, 0, 255)));
    return pub.Build();
}

// The stored picture of the slot as the object's resource child (4, 1, slot).
void WritePicture(FolderWriter& object, int32_t slot) {
    object.Object(4, 1, slot).Data().I32(slot).U8(VRSResourceManager::PictureFile);
}

} // namespace

// A picture stretched keeping its aspect gives a button, and an image in the
// thumb gives the thumb, the bar's width times the picture's width over its
// height; a picture of no height falls back to the other rule.
TEST_F(ScrollbarTest, PicturesKeepingTheirAspectSizeTheButtonsAndTheThumb) {
    TempFile file(PicturesPublication());
    // The pictures have to be available before the bar is read, because Read places it at once and
    // the sizes of the parts depend on them.
    player.UsePublication(file.Path());
    player.InstallResourceManager(1000);
    ScrollbarFields fields;
    fields.target = Stored(TargetCode);
    fields.upButton = Stored(UpCode);
    fields.downButton = Stored(DownCode);
    fields.track = Stored(TrackCode);
    fields.thumb = Stored(ThumbCode);
    // The bar's design rect is given here because AddBar is not used: it writes plain parts, with
    // no pictures as their children.
    fields.hotSpot.graphical.right = 16, fields.hotSpot.graphical.bottom = 182;
    VRSPlayerScrollbar* bar = Read<VRSPlayerScrollbar>(16, 1, [&](FolderWriter& folder) {
        WriteScrollbarRecord(folder, fields);
        for (const auto& [code, slot] : {std::pair{UpCode, WidePictureSlot}, std::pair{DownCode, FlatPictureSlot}}) {
            ButtonFields button;
            button.hotSpot.graphical.imageCode = {4, 1, slot};
            FolderWriter& child = folder.Object(code.category, code.classIndex, code.instance);
            WriteButtonRecord(child, button);
            WritePicture(child, slot);
        }
        WriteHotSpotRecord(folder.Object(TrackCode.category, TrackCode.classIndex, TrackCode.instance), {});
        FolderWriter& thumb = folder.Object(ThumbCode.category, ThumbCode.classIndex, ThumbCode.instance);
        WriteHotSpotRecord(thumb, {});
        HotSpotFields image;
        image.graphical.imageCode = {4, 1, TallPictureSlot};
        // The thumb has no picture of its own: it holds an image object, and the picture is that
        // object's child, one level further down than with the buttons.
        FolderWriter& imageChild = thumb.Object(1, 3, 1);
        WriteHotSpotRecord(imageChild, image);
        WritePicture(imageChild, TallPictureSlot);
    });
    // The up button is 16 x 32 / 16 = 32 high. The down button's picture has no height to divide
    // by, so it falls back to the square 16. That leaves the track 32 to 166, and the thumb is 16
    // x 16 / 8 = 32 long, whatever the page ratio.
    EXPECT_EQ(RectText(PartRect(*bar, UpCode)), "0,0,16,32");
    EXPECT_EQ(RectText(PartRect(*bar, DownCode)), "0,166,16,182");
    EXPECT_EQ(RectText(PartRect(*bar, TrackCode)), "0,32,16,166");
    EXPECT_EQ(RectText(PartRect(*bar, ThumbCode)), "0,32,16,64");
}
