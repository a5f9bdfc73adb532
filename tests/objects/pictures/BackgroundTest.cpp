#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "core/tree/VRSObjectFlags.h"
#include "foundation/VRSRandom.h"
#include "graphics/VRSBitmapObjectSurface.h"
#include "graphics/VRSDib.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSPalette.h"
#include "objects/pictures/VRSPlayerBackground.h"
#include "objects/pictures/VRSPlayerImage.h"
#include "presentation/views/VRSScreenBuffer.h"
#include "tests/support/ColourBetween.h"
#include "tests/support/ColourText.h"
#include "tests/support/GraphicalRecordWriter.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestDrawnObject.h"
#include "tests/support/TestGraphicsHost.h"
#include "tests/support/TestObjectView.h"
#include "tests/support/TestPublication.h"

namespace {

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF From = RGB(10, 200, 40);
constexpr COLORREF To = RGB(250, 20, 140);

VRSPlayerBackground* AddBackground(VRSRecursiveObjectContainer& parent, const VRSRect& rect, uint32_t kind,
                                   uint32_t direction = VRSBackground::FromTopLeft) {
    auto* background = new VRSPlayerBackground(MakeClassCode(1, 0), 1);
    VRSBackground::VRSBackgroundProperties& record = *background->GetProperties();
    record.designRect = rect;
    record.fillKind = kind;
    record.colour1 = From;
    record.colour2 = To;
    record.direction = direction;
    background->SetRect(rect);
    parent.InsertAfter(background, nullptr);
    return background;
}

// The lines of a gradient on a deep canvas, as the table of directions
// gives them: for line i its two ends (the second one left out) and its
// place among n steps.
struct GradientLine {
    POINT from, to;
    int32_t step, steps;
};

std::vector<GradientLine> LinesOf(const VRSRect& r, uint32_t direction) {
    const int32_t w = r.GetWidth();
    const int32_t h = r.GetHeight();
    const int32_t diagonal = 2 * std::max(w, h);
    std::vector<GradientLine> lines;
    if (direction == 0)
        for (int32_t i = 0; i < h; ++i)
            lines.push_back({{r.left, r.top + i}, {r.right, r.top + i}, i, std::max(h - 1, 1)});
    if (direction == 1)
        for (int32_t i = 0; i < w; ++i)
            lines.push_back({{r.left + i, r.top}, {r.left + i, r.bottom}, i, w});
    if (direction == 2)
        for (int32_t i = 0; i < diagonal; ++i)
            lines.push_back({{r.left, r.top + i}, {r.left + i, r.top - 1}, i, diagonal});
    if (direction == 3)
        for (int32_t i = 0; i < diagonal; ++i)
            lines.push_back({{r.right - i, r.top}, {r.right, r.top + i}, i, diagonal});
    return lines;
}

// The same lines drawn with the platform's own pens, clipped to the rect.
void DrawExpectedLines(HDC dc, const VRSRect& clip, const std::vector<GradientLine>& lines) {
    HRGN region = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
    SelectClipRgn(dc, region);
    for (const GradientLine& line : lines) {
        HPEN pen = CreatePen(PS_SOLID, 1, Between(From, To, line.step, line.steps));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, line.from.x, line.from.y, nullptr);
        LineTo(dc, line.to.x, line.to.y);
        DeleteObject(SelectObject(dc, old));
    }
    SelectClipRgn(dc, nullptr);
    DeleteObject(region);
}

struct LineCase {
    const char* name;
    uint32_t direction;
    VRSRect repaint;
};

const VRSRect Object{1, 1, 10, 7};

const LineCase lineCases[] = {
    {"TopToBottom", 0, Object},
    {"LeftToRight", 1, Object},
    {"FromTopLeft", 2, Object},
    {"FromTopRight", 3, Object},
    {"TopToBottomInsideTheRepaintRect", 0, {3, 2, 6, 5}},
    {"FromTopRightInsideTheRepaintRect", 3, {0, 0, 5, 4}},
    {"LeftToRightInsideTheRepaintRect", 1, {4, 0, 7, 9}},
    {"FromTopLeftInsideTheRepaintRect", 2, {4, 3, 8, 6}},
    {"FromTopLeftAtItsStart", 2, {0, 0, 3, 3}},
    {"FromTopLeftAtItsEnd", 2, {7, 4, 12, 9}},
    {"FromTopRightAtItsEnd", 3, {0, 4, 4, 9}},
};

class GradientLines : public testing::TestWithParam<LineCase> {};

} // namespace

// On a true-colour canvas the gradient is the Part's lines, in the colour of
// their step, and nothing outside the repaint rect changes.
TEST_P(GradientLines, AreTheDirectionsLines) {
    const LineCase& c = GetParam();
    TestBitmapDC drawn(TestBitmapDC::Colour, 12, 9);
    TestBitmapDC expected(TestBitmapDC::Colour, 12, 9);
    {
        VRSDrawContext canvas(drawn.Get());
        ASSERT_GT(canvas.GetDeviceCaps(BITSPIXEL), 16);
        VRSBackground::FillBackground(canvas, VRSBackground::FillGradient, Object, c.repaint, From, To, c.direction);
    }
    DrawExpectedLines(expected.Get(), c.repaint, LinesOf(Object, c.direction));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(ColourText(drawn.Pixel(x, y)), ColourText(expected.Pixel(x, y))) << x << "," << y;
    EXPECT_NE(drawn.Pixel(c.repaint.left + 1, c.repaint.top + 1), Black) << "the case draws nothing";
}

INSTANTIATE_TEST_SUITE_P(Table, GradientLines, testing::ValuesIn(lineCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// A background far larger than the canvas draws the lines that cross the
// repaint rect, in their colours: row y is (y - top) / (h - 1) of the way,
// column x (x - left) / w, and from the top right pixel (x, y) lies on line
// (right - x) + (y - top) of 2 max(w, h).
TEST(GradientLines, AHugeRectDrawsTheLinesOfTheRepaintRect) {
    const int64_t half = 10'000'000;
    const VRSRect huge{int32_t(-half), int32_t(-half), int32_t(half), int32_t(half)};
    const VRSRect repaint{2, 3, 9, 8};
    const struct {
        uint32_t direction;
        COLORREF (*colourAt)(int64_t x, int64_t y);
    } cases[] = {
        {0, [](int64_t, int64_t y) { return Between(From, To, y + half, 2 * half - 1); }},
        {1, [](int64_t x, int64_t) { return Between(From, To, x + half, 2 * half); }},
        {3, [](int64_t x, int64_t y) { return Between(From, To, (half - x) + (y + half), 4 * half); }},
    };
    for (const auto& c : cases) {
        TestBitmapDC drawn(TestBitmapDC::Colour, 12, 9);
        {
            VRSDrawContext canvas(drawn.Get());
            VRSBackground::FillBackground(canvas, VRSBackground::FillGradient, huge, repaint, From, To, c.direction);
        }
        for (int y = repaint.top; y < repaint.bottom; ++y)
            for (int x = repaint.left; x < repaint.right; ++x)
                ASSERT_EQ(ColourText(drawn.Pixel(x, y)), ColourText(c.colourAt(x, y)))
                    << "direction " << c.direction << " at " << x << "," << y;
        EXPECT_EQ(drawn.Pixel(0, 0), Black) << "direction " << c.direction;
    }
}

// Top to bottom reaches colour 2 on its last row; left to right stops one
// step short of it; a gradient one pixel high is colour 1.
TEST(GradientLines, EndsOfTheStraightGradients) {
    TestBitmapDC drawn(TestBitmapDC::Colour, 12, 9);
    VRSDrawContext canvas(drawn.Get());
    VRSBackground::FillBackground(canvas, VRSBackground::FillGradient, Object, Object, From, To, 0);
    EXPECT_EQ(ColourText(drawn.Pixel(4, Object.top)), ColourText(From));
    EXPECT_EQ(ColourText(drawn.Pixel(4, Object.bottom - 1)), ColourText(To));

    VRSBackground::FillBackground(canvas, VRSBackground::FillGradient, Object, Object, From, To, 1);
    EXPECT_EQ(ColourText(drawn.Pixel(Object.right - 1, 3)), ColourText(Between(From, To, 8, 9)));

    const VRSRect flat{0, 8, 12, 9};
    VRSBackground::FillBackground(canvas, VRSBackground::FillGradient, flat, flat, From, To, 0);
    EXPECT_EQ(ColourText(drawn.Pixel(5, 8)), ColourText(From));
}

// No fill draws nothing; a colour the device shows as it is fills only the
// repaint rect; an unknown direction draws nothing.
TEST(GradientLines, SolidAndNone) {
    TestBitmapDC drawn(TestBitmapDC::Colour, 12, 9);
    VRSDrawContext canvas(drawn.Get());
    VRSBackground::FillBackground(canvas, VRSBackground::FillNone, Object, Object, From, To, 0);
    VRSBackground::FillBackground(canvas, VRSBackground::FillGradient, Object, Object, From, To, 4);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(drawn.Pixel(x, y), Black);

    VRSBackground::FillBackground(canvas, VRSBackground::FillSolid, Object, {2, 2, 4, 3}, From, To, 0);
    EXPECT_EQ(drawn.Picture({{From, 'F'}}), "............\n"
                                            "............\n"
                                            "..FF........\n"
                                            "............\n"
                                            "............\n"
                                            "............\n"
                                            "............\n"
                                            "............\n"
                                            "............\n");
}

namespace {

constexpr VRSRect Page{0, 0, 9, 5};

// An 8-bit page of one background over the whole of it, with the built-in
// palette as the host's.
struct EightBitPage {
    explicit EightBitPage(uint32_t direction) {
        palette.MakeDefault();
        host.palette = &palette;
        view = std::make_unique<TestObjectView>(
            TestObjectView::Options{.page = Page, .forceDIB = true, .colourDepth = 8});
        AddBackground(view->instance, Page, VRSBackground::FillGradient, direction);
        view->Show();
    }

    TestGraphicsHost host;
    VRSPalette palette;
    std::unique_ptr<TestObjectView> view;
};

// A 24-bit surface that answers 16 bits for its depth, as a surface of a
// 16-bit display does, whose locks give 24-bit copies of the pixels.
class SixteenBitSurface : public VRSBitmapObjectSurface {
public:
    SixteenBitSurface() : VRSBitmapObjectSurface(Page, false, true, nullptr, nullptr) {}
    int32_t GetColorDepth() const override { return 16; }
    void RedrawRect(const VRSRect&) override {}

    COLORREF Pixel(int32_t x, int32_t y) {
        void* colour = nullptr;
        void* mask = nullptr;
        BITMAPINFOHEADER* header = nullptr;
        VRSDrawContext& canvas = *GetCanvas();
        canvas.LockBits(colour, mask, header, Page);
        VRSDib pixels;
        COLORREF read = CLR_INVALID;
        if (colour && pixels.Attach(header, colour)) {
            const uint8_t* bgr = pixels.PixelAddress(x, y);
            read = RGB(bgr[2], bgr[1], bgr[0]);
        }
        canvas.UnlockBits(false);
        return read;
    }
};

// What a channel of (x, y) adds to colour 1 on the pixel paths.
int32_t Addition(int32_t d, const VRSRect& r, int32_t x, int32_t y, uint32_t direction) {
    const int32_t w = r.GetWidth();
    const int32_t h = r.GetHeight();
    const int32_t additions[] = {d * (y - r.top) / h, d * (x - r.left) / w,
                                 (d / 2) * (y - r.top) / h + (d / 2) * (x - r.left) / w,
                                 (d / 2) * (y - r.top) / h + (d / 2) * (r.right - x) / w};
    return additions[direction];
}

std::array<int32_t, 3> Ideal(const VRSRect& r, int32_t x, int32_t y, uint32_t direction) {
    std::array<int32_t, 3> ideal;
    for (int c = 0; c < 3; ++c) {
        const int32_t a = int32_t(From >> (8 * c) & 0xFF);
        const int32_t b = int32_t(To >> (8 * c) & 0xFF);
        ideal[c] = a + Addition(b - a, r, x, y, direction);
    }
    return ideal;
}

class LowDepthGradient : public testing::TestWithParam<uint32_t> {};

} // namespace

// At 16 bits each channel keeps its top five bits, and what it lost is
// carried to the next pixel of the row.
TEST_P(LowDepthGradient, SixteenBitsCarryTheErrorAlongEachRow) {
    SixteenBitSurface surface;
    VRSBackground::FillBackground(*surface.GetCanvas(), VRSBackground::FillGradient, Page, Page, From, To,
                                  GetParam());
    const VRSRect& r = Page;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        std::array<int32_t, 3> error{0, 0, 0};
        for (int32_t x = r.left; x < r.right; ++x) {
            const std::array<int32_t, 3> ideal = Ideal(r, x, y, GetParam());
            std::array<int32_t, 3> stored;
            for (int c = 0; c < 3; ++c) {
                const int32_t value = std::clamp(ideal[c] + error[c], 0, 255);
                stored[c] = value & 0xF8;
                error[c] = value - stored[c];
            }
            ASSERT_EQ(ColourText(surface.Pixel(x, y)), ColourText(RGB(stored[0], stored[1], stored[2])))
                << x << "," << y;
        }
    }
}

// At 8 bits every pixel takes one value of the process's generator as noise
// on all three channels, then the palette entry nearest to it; the error
// to that entry is carried along the row.
TEST_P(LowDepthGradient, EightBitsAddNoiseAndMapToThePalette) {
    const int32_t seed = 1234;
    EightBitPage page(GetParam());
    VRSRandom::Seed(seed);
    page.view->Present();
    VRSRandom::Seed(seed);
    const VRSRect& r = Page;
    const VRSPaletteColour* table = page.palette.GetColourTable();
    for (int32_t y = r.top; y < r.bottom; ++y) {
        std::array<int32_t, 3> error{0, 0, 0};
        for (int32_t x = r.left; x < r.right; ++x) {
            const std::array<int32_t, 3> ideal = Ideal(r, x, y, GetParam());
            const int32_t noise = VRSRandom::Next() % 8 - 4;
            std::array<int32_t, 3> value;
            for (int c = 0; c < 3; ++c)
                value[c] = std::clamp(ideal[c] + noise + error[c], 0, 255);
            const VRSPaletteColour& entry = table[page.palette.MapColour(RGB(value[0], value[1], value[2]))];
            error = {value[0] - entry.red, value[1] - entry.green, value[2] - entry.blue};
            ASSERT_EQ(ColourText(page.view->Pixel(x, y)), ColourText(RGB(entry.red, entry.green, entry.blue)))
                << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, LowDepthGradient, testing::Values(0u, 1u, 2u, 3u));

// A solid colour that the 8-bit palette lacks is dithered: it is filled
// over the whole object rect whatever is to be repainted, so the pattern
// stays in place; one the palette holds fills the repaint rect alone.
TEST(SolidBackground, ADitheredColourFillsTheWholeRect) {
    TestGraphicsHost host;
    VRSPalette palette;
    palette.MakeDefault();
    host.palette = &palette;
    const VRSPaletteColour& entry = palette.GetColourTable()[40];
    const COLORREF held = RGB(entry.red, entry.green, entry.blue);
    COLORREF lacked = RGB(3, 130, 77);
    ASSERT_NE(palette.NearestIndex(lacked), -1);
    for (COLORREF colour : {held, lacked}) {
        TestObjectView view({.page = {0, 0, 8, 4}, .forceDIB = true, .colourDepth = 8});
        view.Show();
        view.Present();
        const COLORREF before = view.Pixel(6, 3);
        VRSDrawContext& canvas = *view.Buffer().GetCanvas();
        const bool dithered = canvas.GetNearestColour(colour) != colour;
        ASSERT_EQ(dithered, colour == lacked);
        VRSBackground::FillBackground(canvas, VRSBackground::FillSolid, {0, 0, 8, 4}, {0, 0, 2, 2}, colour, colour,
                                      0);
        view.Buffer().ReleaseCanvas();
        view.Present();
        EXPECT_EQ(view.Pixel(6, 3) != before, dithered) << ColourText(colour);
        EXPECT_NE(view.Pixel(1, 1), before) << ColourText(colour);
    }
}

namespace {

// The children that may lie on a background: an image, or another kind
// under an image's class code; drawing something or not.
enum class ChildKind { None, Image, OtherKind };

struct FlagCase {
    const char* name;
    uint32_t kind;
    ChildKind child;
    uint16_t childIndex; // its class index, of category 1
    bool childDraws;
    bool keepsSurface, nothingToDraw;
};

// A kind other than the image under a class code of its choice.
class OtherKindChild : public TestDrawnObject {
public:
    OtherKindChild(uint16_t classIndex, std::vector<std::string>& log) : TestDrawnObject("other", {0, 0, 4, 4}, log) {
        code = VRSObjectCode(1, classIndex, 1);
    }
};

// An image draws what its children draw when it names no picture.
VRSGraphicalObject* MakeChild(const FlagCase& c, std::vector<std::string>& log) {
    const std::optional<COLORREF> fill = c.childDraws ? std::optional(RGB(1, 2, 3)) : std::nullopt;
    if (c.child == ChildKind::Image) {
        auto* image = new VRSPlayerImage(MakeClassCode(1, c.childIndex), 1);
        image->SetRect({0, 0, 4, 4});
        TestDrawnObject::Add(*image, "drawn", {0, 0, 4, 4}, log, fill);
        return image;
    }
    auto* other = new OtherKindChild(c.childIndex, log);
    other->fill = fill;
    return other;
}

const FlagCase flagCases[] = {
    {"NoFillNoChildrenDrawsNothing", VRSBackground::FillNone, ChildKind::None, 0, false, true, true},
    {"NoFillKeepsItsSurface", VRSBackground::FillNone, ChildKind::Image, 3, true, true, false},
    {"SolidIsCheapToRedraw", VRSBackground::FillSolid, ChildKind::None, 0, false, false, false},
    {"SolidUnderAnImage", VRSBackground::FillSolid, ChildKind::Image, 3, true, true, false},
    {"SolidUnderTheOtherImageKind", VRSBackground::FillSolid, ChildKind::Image, 6, true, true, false},
    {"SolidUnderAnEmptyImage", VRSBackground::FillSolid, ChildKind::Image, 3, false, false, false},
    {"SolidUnderAnotherKind", VRSBackground::FillSolid, ChildKind::OtherKind, 41, true, false, false},
    {"SolidUnderAnotherKindWithAnImagesCode", VRSBackground::FillSolid, ChildKind::OtherKind, 3, true, false, false},
    {"GradientKeepsItsSurface", VRSBackground::FillGradient, ChildKind::None, 0, false, true, false},
};

class BackgroundFlags : public testing::TestWithParam<FlagCase> {};

} // namespace

TEST_P(BackgroundFlags, FromTheFillAndTheImages) {
    const FlagCase& c = GetParam();
    TestObjectView view({});
    std::vector<std::string> log;
    VRSPlayerBackground* background = AddBackground(view.instance, {0, 0, 10, 10}, c.kind);
    if (c.child != ChildKind::None)
        background->InsertAfter(MakeChild(c, log), nullptr);
    view.Show();
    EXPECT_EQ((background->GetFlags() & VRSObjectFlags::KeepsSurface) != 0, c.keepsSurface);
    EXPECT_EQ((background->GetFlags() & VRSObjectFlags::NothingToDraw) != 0, c.nothingToDraw);
    EXPECT_EQ(background->IsEmpty(true), c.nothingToDraw);
    EXPECT_TRUE(background->CanDrawAtDepth(8));
}

INSTANTIATE_TEST_SUITE_P(Table, BackgroundFlags, testing::ValuesIn(flagCases),
                         [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

// The fill under the children, on a page.
TEST(BackgroundDrawing, FillsThenDrawsItsChildren) {
    TestObjectView view({.page = {0, 0, 6, 3}});
    std::vector<std::string> log;
    VRSPlayerBackground* background = AddBackground(view.instance, {0, 0, 6, 3}, VRSBackground::FillSolid);
    TestDrawnObject::Add(*background, "child", {2, 1, 4, 2}, log, RGB(0, 0, 255));
    view.Show();
    view.Present();
    std::string picture;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x)
            picture += view.Pixel(x, y) == From ? 'F' : view.Pixel(x, y) == RGB(0, 0, 255) ? 'B' : '?';
        picture += '\n';
    }
    EXPECT_EQ(picture, "FFFFFF\nFFBBFF\nFFFFFF\n");
}

// A copy, as a second view of the page makes it, fills as the original.
TEST(BackgroundCopy, KeepsItsRecord) {
    TestObjectView view({});
    VRSPlayerBackground* background = AddBackground(view.instance, {1, 2, 7, 9}, VRSBackground::FillGradient, 3);
    background->GetProperties()->visibleAtStart = false;
    std::unique_ptr<VRSObject> copied(background->Clone());
    auto& copy = dynamic_cast<VRSPlayerBackground&>(*copied);
    const VRSBackground::VRSBackgroundProperties& record = copy.GetBackgroundProperties();
    EXPECT_EQ(record.fillKind, uint32_t(VRSBackground::FillGradient));
    EXPECT_EQ(record.colour1, From);
    EXPECT_EQ(record.colour2, To);
    EXPECT_EQ(record.direction, 3u);
    EXPECT_FALSE(record.visibleAtStart);
    EXPECT_EQ(record.designRect, VRSRect(1, 2, 7, 9));
    EXPECT_EQ(copy.GetProperties(), &record);
}

namespace {

// The fill fields written after the graphical record, `stored` of them.
struct RecordCase {
    const char* name;
    uint8_t kind;
    int stored;
    bool reads;
    uint32_t kindRead;
    COLORREF colour1, colour2;
    uint32_t direction;
};

const RecordCase recordCases[] = {
    {"Gradient", 2, 4, true, 2, From, To, 1},
    {"SolidStoresOneColour", 1, 4, true, 1, From, RGB(255, 255, 255), 2},
    {"NoneStoresNoColour", 0, 4, true, 0, RGB(255, 255, 255), RGB(255, 255, 255), 2},
    // A record that ends among the fill fields is incomplete: what was read
    // stays, the rest keep their defaults.
    {"GradientWithoutDirection", 2, 3, false, 2, From, To, 2},
    {"GradientWithOneColour", 2, 2, false, 2, From, RGB(255, 255, 255), 2},
    {"SolidWithoutColour", 1, 1, false, 1, RGB(255, 255, 255), RGB(255, 255, 255), 2},
    {"NoFillFields", 2, 0, false, 0, RGB(255, 255, 255), RGB(255, 255, 255), 2},
};

class BackgroundRecord : public testing::TestWithParam<RecordCase> {};

} // namespace

TEST_P(BackgroundRecord, ReadsTheFillOrFailsWhenItEnds) {
    const RecordCase& c = GetParam();
    const VRSObjectCode code(1, 0, 1);
    PublicationWriter writer;
    FolderWriter& object = writer.Slot(0).Object(code.category, code.classIndex, code.instance);
    GraphicalFields fields;
    fields.horizontalMode = 0;
    WriteGraphicalRecord(object, fields);
    // What the kind stores: the kind, a colour for solid and gradient fills,
    // the second colour and the direction for gradients.
    const int fieldsOfKind = c.kind == 2 ? 4 : c.kind == 1 ? 2 : 1;
    const int stored = std::min(c.stored, fieldsOfKind);
    RecordWriter& data = object.Data();
    if (stored > 0)
        data.U8(c.kind);
    if (stored > 1)
        data.U32(From);
    if (stored > 2)
        data.U32(To);
    if (stored > 3)
        data.U8(1);
    VRSBackground::VRSBackgroundProperties record;
    EXPECT_EQ(ReadObjectRecord(writer, code, record), c.reads);
    EXPECT_EQ(record.horizontalMode, 0);
    EXPECT_EQ(record.fillKind, c.kindRead);
    EXPECT_EQ(ColourText(record.colour1), ColourText(c.colour1));
    EXPECT_EQ(ColourText(record.colour2), ColourText(c.colour2));
    EXPECT_EQ(record.direction, c.direction);
}

INSTANTIATE_TEST_SUITE_P(Table, BackgroundRecord, testing::ValuesIn(recordCases),
                         [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// A new record stretches both ways and fills nothing.
TEST(BackgroundRecord, StartsStretchedWithoutFill) {
    VRSBackground::VRSBackgroundProperties record;
    EXPECT_EQ(record.horizontalMode, 1);
    EXPECT_EQ(record.verticalMode, 1);
    EXPECT_EQ(record.fillKind, 0u);
    EXPECT_EQ(record.direction, 2u);
}
