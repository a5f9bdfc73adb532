/*
 * Draws border objects on small in-memory pages and compares the resulting pixels with exact
 * colours, and checks the parts of a border that need no drawing. Most drawing tests build a tree
 * through AddBorder under a coloured parent, call Show and then Present on the view, and only then
 * read pixels. The border affects its parent as well as itself: rounded, elliptical and picture
 * styles cut the parent's shape, so what lies behind the parent decides what the corners show. The
 * other tests read stored records with missing trailing fields, clone a border, ask for its inner
 * rect, or read the flags that Show leaves on border and parent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "core/tree/VRSObjectFlags.h"
#include "objects/pictures/VRSPlayerBorder.h"
#include "tests/support/ColourMixing.h"
#include "tests/support/ColourText.h"
#include "tests/support/GraphicalRecordWriter.h"
#include "tests/support/MetafileRecorder.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestDrawnObject.h"
#include "tests/support/TestObjectView.h"
#include "tests/support/TestPublication.h"
#include "tests/support/TestResources.h"

namespace {

// Probes and legends compare colours for equality, so page, frame and line need colours that
// differ from one another; otherwise a cut corner could not be told from a drawn one.
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Grey = RGB(100, 120, 140);
constexpr COLORREF PageBlue = RGB(0, 0, 200);
constexpr COLORREF FrameRed = RGB(220, 0, 0);
constexpr COLORREF LineGreen = RGB(0, 180, 0);

// The fields are copied one by one into the border's record by AddBorder. A test names only those
// it cares about with designated initialisers, which have to follow the declaration order here.
struct BorderLook {
    uint32_t style;
    int16_t width;
    int16_t radius = 0;
    COLORREF colour1 = LineGreen;
    COLORREF colour2 = Black;
    // Opacity counts in 256ths: 256 is solid and 128 is halfway between the parent's colour and
    // the border's.
    uint16_t opacity = 256;
};

// Builds a border, fills its record and hangs it below the parent. The returned pointer is for
// inspection only: the callers do not delete it, since the border belongs to the tree once it is
// inserted.
VRSPlayerBorder* AddBorder(VRSRecursiveObjectContainer& parent, const VRSRect& rect, const BorderLook& look) {
    // Class (1, 9) with number 1 gives the code (1, 9, 1), the same one under which the record
    // tests store and read their object.
    auto* border = new VRSPlayerBorder(MakeClassCode(1, 9), 1);
    VRSBorder::VRSBorderProperties& record = *border->GetProperties();
    record.designRect = rect;
    record.style = look.style;
    record.width = look.width;
    record.radius = look.radius;
    record.colour1 = look.colour1;
    record.colour2 = look.colour2;
    record.edgeOpacity = look.opacity;
    // The design rect in the record and the rect the object occupies are separate values, so both
    // are set; the drawing and inner rect tests rely on the second without placing the border
    // again.
    border->SetRect(rect);
    // A null sibling puts the border after the children already present, so calls in sequence give
    // the drawing order from back to front.
    parent.InsertAfter(border, nullptr);
    return border;
}

// What the view shows over the rect, a character a pixel by the legend,
// '?' for any other colour.
std::string Shown(const TestObjectView& view, const VRSRect& rect, const std::vector<std::pair<COLORREF, char>>& legend) {
    // Rows end in a newline and right and bottom are exclusive, so {0, 10, 20, 11} gives a single
    // row of 20 characters. An empty rect gives an empty string.
    std::string picture;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            const COLORREF pixel = view.Pixel(x, y);
            // The first match wins, so a colour listed twice in a legend shows its earlier
            // character.
            const auto found = std::find_if(legend.begin(), legend.end(), [&](const auto& l) { return l.first == pixel; });
            picture += found == legend.end() ? '?' : found->second;
        }
        picture += '\n';
    }
    return picture;
}

// A blue page under a red frame of (5, 5, 35, 25), whose child border
// lies over the whole frame.
struct FramedBorder {
    // The page goes in first and the frame second, so the frame covers the page and blue inside
    // the frame's rect can only mean that the frame was cut there. Everything has to be in the
    // tree before Show, and the probes need Present to have run.
    explicit FramedBorder(const BorderLook& look) {
        TestDrawnObject::Add(view.instance, "page", {0, 0, 40, 30}, log, PageBlue);
        frame = TestDrawnObject::Add(view.instance, "frame", Frame, log, FrameRed);
        border = AddBorder(*frame, Frame, look);
        view.Show();
        view.Present();
    }

    // The frame is 30 by 20 pixels with its last column at 34 and last row at 24, hence the "right
    // - 1" and "bottom - 1" in the probes. Its centre is (20, 15).
    static constexpr VRSRect Frame{5, 5, 35, 25};
    TestObjectView view{{.page = {0, 0, 40, 30}}};
    std::vector<std::string> log;
    TestDrawnObject* frame;
    VRSPlayerBorder* border;
};

} // namespace

// Rounded corners cut the frame: the page shows through outside the
// rounding, the frame inside it, and the line follows the edges between
// the corners.
TEST(BorderCut, ARoundedOutlineLetsThePageShowThroughTheFramesCorners) {
    FramedBorder page({.style = VRSBorder::Outline, .width = 1, .radius = 10});
    const VRSRect& f = FramedBorder::Frame;
    // A radius of 10 brings the curve about 3 pixels in along the diagonal, since 10 - 10 / 1.414
    // is 2.9. The pixel 1 in from the corner is therefore outside and shows the page, while the
    // one 4 in is past the line and shows the frame.
    ExpectProbes(page.view, {{f.left, f.top, PageBlue},
                             {f.left + 1, f.top + 1, PageBlue},
                             {f.right - 1, f.top, PageBlue},
                             {f.left, f.bottom - 1, PageBlue},
                             {f.right - 2, f.bottom - 2, PageBlue},
                             {20, f.top, LineGreen},
                             {f.left, 15, LineGreen},
                             {f.right - 1, 15, LineGreen},
                             {20, f.bottom - 1, LineGreen},
                             {20, 15, FrameRed},
                             {f.left + 4, f.top + 4, FrameRed}});
    // Bits 0, 2 and 9 must all be set on the frame, not just one of them; the flag table further
    // down ties the same three to a cut parent.
    EXPECT_EQ(page.frame->GetFlags() & 0x0205u, 0x0205u);
}

// Width 0 draws no line and still rounds the frame's corners.
TEST(BorderCut, AWidthZeroRoundedOutlineDrawsNothingButCuts) {
    FramedBorder page({.style = VRSBorder::Outline, .width = 0, .radius = 10});
    const VRSRect& f = FramedBorder::Frame;
    // The legend leaves out the line colours, so a single pixel of line anywhere on the page would
    // come out as '?'. Printing the picture on failure shows where.
    const std::string shown = Shown(page.view, {0, 0, 40, 30}, {{PageBlue, 'b'}, {FrameRed, 'r'}});
    EXPECT_EQ(shown.find('?'), std::string::npos) << shown;
    ExpectProbes(page.view, {{f.left, f.top, PageBlue}, {f.right - 1, f.bottom - 1, PageBlue}, {20, 15, FrameRed},
                             {20, f.top + 1, FrameRed}, {f.left + 1, 15, FrameRed}});
}

// An ellipse leaves the frame inside it only.
TEST(BorderCut, AnEllipseCutsTheFrameToItsShape) {
    FramedBorder page({.style = VRSBorder::EllipseOutline, .width = 1});
    const VRSRect& f = FramedBorder::Frame;
    // The half axes are 15 and 10. The pixel 2 in from the corner has its centre 12.5 and 7.5 away
    // from the middle, and 0.69 + 0.56 is above 1, so it lies outside the ellipse and shows the
    // page.
    ExpectProbes(page.view, {{f.left + 2, f.top + 2, PageBlue}, {f.right - 3, f.bottom - 3, PageBlue},
                             {20, 15, FrameRed}, {20, f.top, LineGreen}, {f.left, 15, LineGreen}});
}

// Square outlines and edges cut nothing.
TEST(BorderCut, SquareStylesLeaveTheFrameWhole) {
    // The raised edges carry a radius of 10 on purpose of the check: that style must ignore it,
    // where an outline with the same radius would cut the corners.
    for (const BorderLook& look : {BorderLook{.style = VRSBorder::Outline, .width = 2},
                                   BorderLook{.style = VRSBorder::TripleBand, .width = 6},
                                   BorderLook{.style = VRSBorder::RaisedEdges, .width = 2, .radius = 10}}) {
        FramedBorder page(look);
        const VRSRect& f = FramedBorder::Frame;
        // The corner pixel belongs to the border here, and its colour depends on the style, so the
        // check only rules out the page.
        EXPECT_NE(page.view.Pixel(f.left, f.top), PageBlue) << look.style;
        EXPECT_EQ(page.view.Pixel(20, 15), FrameRed) << look.style;
    }
}

namespace {

// A grey parent of (0, 0, 8, 7) with the border over (1, 1, 7, 6).
struct EdgesPage {
    // With a width of 2 the border's 6 by 5 pixels leave an inside of 2 by 1, at (3, 3) and (4,
    // 3), where the parent must stay untouched.
    EdgesPage(uint32_t style, uint16_t opacity) {
        TestDrawnObject* parent = TestDrawnObject::Add(view.instance, "parent", {0, 0, 8, 7}, log, Grey);
        AddBorder(*parent, {1, 1, 7, 6},
                  {.style = style, .width = 2, .colour1 = White, .colour2 = Black, .opacity = opacity});
        view.Show();
        view.Present();
    }

    // Only pure white, black and the parent's grey have a character. A tinted pixel would show as
    // '?', so this picture suits full opacity and the tint test reads single pixels instead.
    std::string Picture() const { return Shown(view, {0, 0, 8, 7}, {{White, 'W'}, {Black, 'K'}, {Grey, '.'}}); }

    TestObjectView view{{.page = {0, 0, 8, 7}, .forceDIB = true}};
    std::vector<std::string> log;
};

} // namespace

// Two rings of one pixel: the top and left sides in the first colour, the
// right and bottom ones in the second (raised), or the other way (sunken).
TEST(BorderEdges, SolidAtFullOpacity) {
    // The corners where the two colours meet step diagonally: the outer ring's bottom row is black
    // from (1, 5) on, the inner ring's from (2, 4) on, so (1, 4) is still white. The right column
    // likewise owns the top right corner of its ring.
    EXPECT_EQ(EdgesPage(VRSBorder::RaisedEdges, 256).Picture(), "........\n"
                                                                ".WWWWWK.\n"
                                                                ".WWWWKK.\n"
                                                                ".WW..KK.\n"
                                                                ".WKKKKK.\n"
                                                                ".KKKKKK.\n"
                                                                "........\n");
    EXPECT_EQ(EdgesPage(VRSBorder::SunkenEdges, 256).Picture(), "........\n"
                                                                ".KKKKKW.\n"
                                                                ".KKKKWW.\n"
                                                                ".KK..WW.\n"
                                                                ".KWWWWW.\n"
                                                                ".WWWWWW.\n"
                                                                "........\n");
}

// Below full opacity each side tints the parent toward its colour; where a
// left or top strip meets a bottom or right one, both tints fall.
TEST(BorderEdges, TintedBelowFullOpacity) {
    const EdgesPage raised(VRSBorder::RaisedEdges, 128);
    // The expected colours come from the shared mixing helper with the border's own opacity, so a
    // change to how tints round has to be made in both places.
    const COLORREF lighter = Tinted(Grey, White, 128);
    const COLORREF darker = Tinted(Grey, Black, 128);
    const struct {
        int x, y;
        COLORREF expected;
    } probes[] = {
        {1, 3, lighter}, {3, 1, lighter}, {2, 3, lighter}, {6, 3, darker}, {3, 5, darker}, {4, 4, darker},
        {1, 5, Tinted(lighter, Black, 128)}, {6, 1, Tinted(lighter, Black, 128)}, {3, 3, Grey}, {0, 0, Grey},
        {7, 6, Grey},
    };
    for (const auto& p : probes)
        EXPECT_EQ(ColourText(raised.view.Pixel(p.x, p.y)), ColourText(p.expected)) << p.x << "," << p.y;
    const EdgesPage sunken(VRSBorder::SunkenEdges, 128);
    EXPECT_EQ(ColourText(sunken.view.Pixel(1, 3)), ColourText(darker));
    EXPECT_EQ(ColourText(sunken.view.Pixel(6, 3)), ColourText(lighter));
}

// Three bands of n / 3, n - 2 (n / 3) and n / 3 pixels; a shaded band of
// n - 1 rings from colour 1 toward colour 2.
TEST(BorderBands, TripleAndShaded) {
    TestObjectView view({.page = {0, 0, 20, 40}, .forceDIB = true});
    std::vector<std::string> log;
    TestDrawnObject* parent = TestDrawnObject::Add(view.instance, "parent", {0, 0, 20, 40}, log, Grey);
    AddBorder(*parent, {0, 0, 20, 20},
              {.style = VRSBorder::TripleBand, .width = 7, .colour1 = White, .colour2 = Black});
    AddBorder(*parent, {0, 20, 20, 40},
              {.style = VRSBorder::ShadedBand, .width = 5, .colour1 = RGB(0, 0, 0), .colour2 = RGB(200, 100, 40)});
    view.Show();
    view.Present();
    // Width 7 splits into 2, 3 and 2 pixels. The bands take 14 of the 20 columns and leave 6 grey
    // ones, and the right side mirrors the left. Row 10 is halfway down, clear of the top and
    // bottom bands.
    EXPECT_EQ(Shown(view, {0, 10, 20, 11}, {{White, 'W'}, {Black, 'K'}, {Grey, '.'}}), "WWKKKWW......WWKKKWW\n");
    // Ring i of 4 is 2 pixels wide from i in: pixel i shows ring i's colour.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(ColourText(view.Pixel(i, 30)), ColourText(RGB(200 * i / 4, 100 * i / 4, 40 * i / 4))) << i;
    // Each ring covers the second pixel of the one before it, but nothing covers the last. Ring 3
    // therefore shows at pixels 3 and 4, with 200 * 3 / 4 = 150 for red, and the full second
    // colour is not reached.
    EXPECT_EQ(ColourText(view.Pixel(4, 30)), ColourText(RGB(150, 75, 30)));
    EXPECT_EQ(ColourText(view.Pixel(5, 30)), ColourText(Grey));
}

// A record that ends before the border fields, as an old file's does,
// draws nothing.
TEST(BorderRecord, ARecordWithoutBorderFieldsDrawsNothing) {
    PublicationWriter writer;
    WriteGraphicalRecord(writer.Slot(0).Object(1, 9, 1), GraphicalFields{});
    TestObjectView view({.page = {0, 0, 12, 8}, .forceDIB = true});
    std::vector<std::string> log;
    TestDrawnObject* parent = TestDrawnObject::Add(view.instance, "parent", {0, 0, 12, 8}, log, Grey);
    // The border starts with a visible outline, so an untouched parent afterwards proves that the
    // read replaced the style rather than leaving the old one in place.
    VRSPlayerBorder* border = AddBorder(*parent, {1, 1, 11, 7}, {.style = VRSBorder::Outline, .width = 3});
    ASSERT_TRUE(ReadObjectRecord(writer, VRSObjectCode(1, 9, 1), *border->GetProperties()));
    // The read replaces the whole record including its design rect, so the border is put back over
    // the parent before it is shown.
    border->SetRect({1, 1, 11, 7});
    view.Show();
    view.Present();
    std::string untouched;
    for (int row = 0; row < 8; ++row)
        untouched += "............\n";
    EXPECT_EQ(Shown(view, {0, 0, 12, 8}, {{Grey, '.'}}), untouched);
    // Without a style and without children the border counts as empty; the flag cases show that a
    // drawn child is enough to change that.
    EXPECT_TRUE(border->IsEmpty(true));
}

namespace {

// The border fields written after the graphical record, `stored` of them.
struct RecordCase {
    const char* name;
    // Counts from the front: fields are stored in a fixed order with no tags, so a shorter record
    // can only lack its last ones. 3 means style, width and radius are present and both colours
    // are not.
    int stored;
    uint32_t style;
    int16_t width, radius;
    COLORREF colour1, colour2;
    uint16_t opacity;
    VRSObjectCode picture;
};

constexpr COLORREF Stored1 = RGB(1, 2, 3);
constexpr COLORREF Stored2 = RGB(4, 5, 6);

// The stored values differ from the defaults, so a field that was skipped or read from the wrong
// offset shows up. A missing width becomes 0 and missing colours black, but a missing opacity
// becomes 256, which keeps such a border solid.
const RecordCase recordCases[] = {
    {"Whole", 7, 101, 4, 9, Stored1, Stored2, 77, {4, 1, 3}},
    {"WithoutPicture", 6, 101, 4, 9, Stored1, Stored2, 77, {0, 0, 0}},
    {"WithoutOpacity", 5, 101, 4, 9, Stored1, Stored2, 256, {0, 0, 0}},
    {"StyleWidthAndRadius", 3, 101, 4, 9, Black, Black, 256, {0, 0, 0}},
    {"StyleAlone", 1, 101, 0, 0, Black, Black, 256, {0, 0, 0}},
    {"NoBorderFields", 0, 0, 0, 0, Black, Black, 256, {0, 0, 0}},
};

class BorderRecordFields : public testing::TestWithParam<RecordCase> {};

} // namespace

TEST_P(BorderRecordFields, MissingFieldsTakeTheirDefaults) {
    const RecordCase& c = GetParam();
    PublicationWriter writer;
    FolderWriter& object = writer.Slot(0).Object(1, 9, 1);
    GraphicalFields fields;
    // A new record has 1 here, so reading back 0 shows that the graphical part was read too and
    // that the border fields start right after it.
    fields.verticalMode = 0;
    WriteGraphicalRecord(object, fields);
    RecordWriter& data = object.Data();
    // The list order is the order in the record and the sizes matter as much: one byte for the
    // style, two each for width and radius, four for each colour, two for the opacity, then the
    // picture's code. The border fields are appended to the same record data, so the graphical
    // part has to be written first.
    const std::vector<std::function<void()>> writes = {
        [&] { data.U8(101); },       [&] { data.I16(4); },      [&] { data.I16(9); },
        [&] { data.U32(Stored1); },  [&] { data.U32(Stored2); }, [&] { data.U16(77); },
        [&] { data.Code(4, 1, 3); },
    };
    for (int i = 0; i < c.stored; ++i)
        writes[i]();
    // The constructor's own values are not the defaults for missing fields: a new record has width
    // 1 and a white first colour, while a record read without those fields must end with 0 and
    // black.
    VRSBorder::VRSBorderProperties record;
    ASSERT_TRUE(ReadObjectRecord(writer, VRSObjectCode(1, 9, 1), record));
    EXPECT_EQ(record.verticalMode, 0);
    EXPECT_EQ(record.style, c.style);
    EXPECT_EQ(record.width, c.width);
    EXPECT_EQ(record.radius, c.radius);
    EXPECT_EQ(ColourText(record.colour1), ColourText(c.colour1));
    EXPECT_EQ(ColourText(record.colour2), ColourText(c.colour2));
    EXPECT_EQ(record.edgeOpacity, c.opacity);
    EXPECT_TRUE(record.picture == c.picture);
}

// gtest accepts only ASCII letters, digits and underscores in these names and wants them unique
// within the suite, which limits what a table's name column may hold.
INSTANTIATE_TEST_SUITE_P(Table, BorderRecordFields, testing::ValuesIn(recordCases),
                         [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// A new record: no style, width 1, white on black, stretched both ways.
TEST(BorderRecord, StartsAsTheConstructorSets) {
    VRSBorder::VRSBorderProperties record;
    EXPECT_EQ(record.horizontalMode, 1);
    EXPECT_EQ(record.verticalMode, 1);
    EXPECT_EQ(record.style, 0u);
    EXPECT_EQ(record.width, 1);
    EXPECT_EQ(ColourText(record.colour1), ColourText(White));
    EXPECT_EQ(ColourText(record.colour2), ColourText(Black));
    EXPECT_EQ(record.edgeOpacity, 256);
}

// A copy, as a second view or a print makes it, draws the same border.
TEST(BorderCopy, KeepsItsRecord) {
    TestObjectView view({});
    VRSPlayerBorder* border =
        AddBorder(view.instance, {1, 2, 30, 20}, {.style = VRSBorder::SunkenEdges, .width = 3, .radius = 4});
    border->GetProperties()->picture = VRSObjectCode(4, 1, 8);
    // Clone hands over a new object that the caller owns. The reference casts below throw if the
    // clone has lost its real type, which fails the test.
    std::unique_ptr<VRSObject> copied(border->Clone());
    const auto& copy = dynamic_cast<VRSPlayerBorder&>(*copied);
    const VRSBorder::VRSBorderProperties& record = copy.GetBorderProperties();
    EXPECT_EQ(record.style, uint32_t(VRSBorder::SunkenEdges));
    EXPECT_EQ(record.width, 3);
    EXPECT_EQ(record.radius, 4);
    EXPECT_EQ(ColourText(record.colour1), ColourText(LineGreen));
    EXPECT_TRUE(record.picture == VRSObjectCode(4, 1, 8));
    EXPECT_EQ(record.designRect, VRSRect(1, 2, 30, 20));
    // The record has a clone of its own, returned as the base type; the width of 3 shows that the
    // border's part came along.
    std::unique_ptr<VRSObjectProperties> cloned(record.Clone());
    EXPECT_EQ(dynamic_cast<VRSBorder::VRSBorderProperties&>(*cloned).width, 3);
}

namespace {

// The inner rect is inset by the width, and a rounded style adds room for its corners: radius 10
// adds 3 pixels, so width 3 insets by 6, and radius 20 adds 6, so width 1 insets by 7. Styles that
// do not round, the edges and the unknown style 7, add nothing for a radius, while no style and
// the picture style leave the rect as it is.
struct InnerCase {
    const char* name;
    uint32_t style;
    int16_t width, radius;
    VRSRect inner;
};

// All on (0, 0, 100, 60).
const InnerCase innerCases[] = {
    // a = (96 + 1) / 2 = 48, d = (56 + 1) / 2 = 28: 48 - 33 and 28 - 19.
    {"EllipseShrinksByWidthThenByItsHalfAxes", 4, 2, 0, {17, 11, 83, 49}},
    {"NoStyleKeepsTheRect", 0, 5, 10, {0, 0, 100, 60}},
    {"PictureKeepsTheRect", 5, 5, 10, {0, 0, 100, 60}},
    {"OutlineByWidthThenByTheCorners", 1, 3, 10, {6, 6, 94, 54}},
    {"SquareTripleBandByWidth", 2, 6, 0, {6, 6, 94, 54}},
    {"ShadedBandRounded", 3, 1, 20, {7, 7, 93, 53}},
    {"EdgesIgnoreTheRadius", 100, 2, 10, {2, 2, 98, 58}},
    {"UnknownStyleByWidth", 7, 4, 10, {4, 4, 96, 56}},
};

class BorderInnerRect : public testing::TestWithParam<InnerCase> {};

} // namespace

TEST_P(BorderInnerRect, LiesInsideTheBorder) {
    const InnerCase& c = GetParam();
    TestObjectView view({});
    VRSPlayerBorder* border =
        AddBorder(view.instance, {0, 0, 100, 60}, {.style = c.style, .width = c.width, .radius = c.radius});
    VRSRect inner;
    // The answer comes from the border's rect and record alone, so the view does not have to be
    // shown first.
    border->GetInnerRect(inner);
    EXPECT_EQ(inner, c.inner);
}

INSTANTIATE_TEST_SUITE_P(Table, BorderInnerRect, testing::ValuesIn(innerCases),
                         [](const testing::TestParamInfo<InnerCase>& info) { return std::string(info.param.name); });

namespace {

struct FlagCase {
    const char* name;
    uint32_t style;
    int16_t radius;
    bool childDraws;
    // The cut depends on style and radius together: an outline or shaded band needs a radius above
    // 0, an ellipse or picture style cuts without one, and the edges do not cut even with one.
    bool parentCut, nothingToDraw;
};

const FlagCase flagCases[] = {
    {"SquareOutline", 1, 0, false, false, false},
    {"RoundedOutline", 1, 4, false, true, false},
    {"RoundedShadedBand", 3, 2, false, true, false},
    {"Ellipse", 4, 0, false, true, false},
    {"Picture", 5, 0, false, true, false},
    {"RoundedEdgesCutNothing", 100, 4, false, false, false},
    {"NoStyleNoChildren", 0, 0, false, false, true},
    {"NoStyleWithADrawnChild", 0, 0, true, false, false},
};

class BorderFlags : public testing::TestWithParam<FlagCase> {};

} // namespace

// The border is never opaque, always masked and never kept for moving; the
// parent it cuts is masked, not opaque and given a surface of its own.
TEST_P(BorderFlags, OfTheBorderAndItsParent) {
    const FlagCase& c = GetParam();
    TestObjectView view({});
    std::vector<std::string> log;
    TestDrawnObject* parent = TestDrawnObject::Add(view.instance, "parent", {0, 0, 20, 10}, log, Grey);
    VRSPlayerBorder* border =
        AddBorder(*parent, {0, 0, 20, 10}, {.style = c.style, .width = 1, .radius = c.radius});
    // The child hangs below the border, not beside it, and goes in before Show so that the flags
    // take it into account.
    if (c.childDraws)
        TestDrawnObject::Add(*border, "child", {2, 2, 4, 4}, log, Grey);
    view.Show();
    // Of the lowest three bits, 0 and 2 must be set and 1 must be clear, whatever the style.
    EXPECT_EQ(border->GetFlags() & 0x0007u, 0x0005u);
    // The parent is compared against all three bits at once, so for a case that cuts nothing
    // single bits may still be set; only the full combination is ruled out.
    EXPECT_EQ((parent->GetFlags() & 0x0205u) == 0x0205u, c.parentCut);
    EXPECT_EQ(parent->HasOwnSurface(), c.parentCut);
    // The flag and IsEmpty answer the same question by different routes and have to agree.
    EXPECT_EQ((border->GetFlags() & VRSObjectFlags::NothingToDraw) != 0, c.nothingToDraw);
    EXPECT_EQ(border->IsEmpty(true), c.nothingToDraw);
}

INSTANTIATE_TEST_SUITE_P(Table, BorderFlags, testing::ValuesIn(flagCases),
                         [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

// On the page itself, no graphical parent: nothing to cut, nothing fails.
TEST(BorderFlags, OnThePageCutsNothing) {
    TestObjectView view({});
    // Style 4 would cut a drawn parent, so this takes the path where the border looks for one and
    // finds only the page.
    VRSPlayerBorder* border = AddBorder(view.instance, {0, 0, 20, 10}, {.style = 4, .width = 1});
    view.Show();
    view.Present();
    EXPECT_EQ(border->GetFlags() & 0x0007u, 0x0005u);
}

namespace {

constexpr COLORREF Magenta = RGB(255, 0, 255);
constexpr int32_t OutlineSlot = 1;

// A black frame around a magenta inside, in the middle of the recorded
// picture: the outline of style 5 and what it cuts.
std::vector<uint8_t> OutlinePublication() {
    PublicationWriter pub;
    // The rectangle covers columns 2 to 9 only. The unpainted columns on both sides are what makes
    // the picture's shape differ from its rect.
    ResourceSlot(pub, OutlineSlot,
                 EnhancedBytes(RecordEnhanced([](HDC dc) { FramedRectangle(dc, Black, Magenta, {2, 0, 10, RecordedHeight}); })));
    return pub.Build();
}

class BorderPicture : public testing::Test {
protected:
    BorderPicture() : publication(OutlinePublication()) {
        player.UsePublication(publication.Path());
        player.InstallResourceManager(1000);
    }

    // Makes a new object on each call, because an object can hang in only one place in the tree
    // and the test needs the same picture under two parents.
    VRSResourceObject* Outline() const {
        return MakeStoredResource(OutlineSlot, VRSResourceManager::EnhancedMetafile, 0);
    }

    TestResourcePlayer player;
    TempFile publication;
    std::vector<std::string> log;
};

} // namespace

// The picture is drawn without its magenta, which leaves the parent
// showing inside the outline, and the parent is cut to the picture's
// shape. A picture drawn on the parent afterwards keeps its magenta.
TEST_F(BorderPicture, DrawsTheOutlineAndCutsTheParentToIt) {
    const VRSRect outlined{0, 0, RecordedWidth, RecordedHeight};
    TestObjectView view({.page = {0, 0, 2 * RecordedWidth, RecordedHeight + 2}});
    TestDrawnObject::Add(view.instance, "page", {0, 0, 2 * RecordedWidth, RecordedHeight + 2}, log, PageBlue);
    TestDrawnObject* parent =
        TestDrawnObject::Add(view.instance, "parent", {0, 0, 2 * RecordedWidth, RecordedHeight}, log, FrameRed);
    VRSPlayerBorder* border = AddBorder(*parent, outlined, {.style = VRSBorder::PictureOutline, .width = 1});
    VRSResourceObject* outline = Outline();
    border->InsertAfter(outline, nullptr);
    // The border refers to its picture by code, while the resource object itself is a child of the
    // border; both are needed for the picture to be drawn. The later object does the same through
    // its image code.
    border->GetProperties()->picture = outline->GetCode();
    TestDrawnObject* later =
        TestDrawnObject::Add(*parent, "later", {RecordedWidth, 0, 2 * RecordedWidth, RecordedHeight}, log);
    VRSResourceObject* laterPicture = Outline();
    later->InsertAfter(laterPicture, nullptr);
    later->record.imageCode = laterPicture->GetCode();
    view.Show();
    view.Present();
    // (1, 2) lies left of the painted columns and is cut through to the page, (5, 0) is on the
    // black frame, and (5, 2) is magenta in the picture, so the parent shows. In the right half
    // the same unpainted column leaves the parent red at (RecordedWidth, 0), so the cut ends with
    // the border's rect.
    ExpectProbes(view, {{0, 0, PageBlue},
                        {RecordedWidth - 1, RecordedHeight - 1, PageBlue},
                        {1, 2, PageBlue},
                        {5, 0, Black},
                        {5, 2, FrameRed},
                        {RecordedWidth + 5, 2, Magenta},
                        {RecordedWidth + 5, 0, Black},
                        {RecordedWidth, 0, FrameRed}});
}

// A rounded border far larger than the page makes its cut mask for the
// part of it that the page shows, and cuts the parent where the page shows
// the border's corner.
TEST(BorderCut, AHugeBorderCutsWhereThePageShowsIt) {
    TestObjectView view({.page = {0, 0, 40, 30}});
    std::vector<std::string> log;
    TestDrawnObject::Add(view.instance, "page", {0, 0, 40, 30}, log, PageBlue);
    TestDrawnObject* frame = TestDrawnObject::Add(view.instance, "frame", {0, 0, 40, 30}, log, FrameRed);
    // A mask for the whole border would need 59,995 by 59,995 pixels, about 3.6 thousand million,
    // more than a signed 32-bit count can hold. The page shows just 35 by 25 of them.
    AddBorder(*frame, {5, 5, 60'000, 60'000}, {.style = VRSBorder::Outline, .width = 0, .radius = 10});
    view.Show();
    view.Present();
    // (4, 20) is left of the border and stays red: the cut takes away only the rounded-off corner
    // inside the border's rect, not the parent around it.
    ExpectProbes(view, {{5, 5, PageBlue}, {4, 20, FrameRed}, {20, 15, FrameRed}, {39, 29, FrameRed}});
}
