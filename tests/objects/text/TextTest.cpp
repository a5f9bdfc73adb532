/*
 * Runs text objects on a page and checks what they hold, how they scroll, what they tell their
 * scroll bar and how they draw. AddText writes a record and reads the object from it; Show then
 * starts the page, after which the tests look at lines and heights. From there they send actions
 * with Deliver or call the object directly, and let Tick carry out what was posted. The fixture's
 * receiver takes the place of the scroll bar and keeps copies of the reports sent to it, which
 * tests clear before the step they watch. The drawing tests also change the system's font
 * smoothing and put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSScrollbarObjectAction.h"
#include "core/tree/VRSObjectFlags.h"
#include "graphics/VRSBitmapObjectSurface.h"
#include "graphics/VRSDrawContext.h"
#include "objects/text/VRSPlayerText.h"
#include "tests/objects/controls/HotSpotTestBase.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestDrawnObject.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TextRecordWriter.h"

namespace {

// The text the engine holds, its paragraph ends as line feeds.
std::string EngineText(VRSText& text) {
    // The last paragraph has an end as well, so "Shown" comes back as "Shown\n" and an empty
    // engine as "\n".
    std::string out;
    for (const KTRichTextRun* run = text.GetFirstRun(); run; run = run->next)
        out += run->GetText();
    return out;
}

// "{\rtf1 A\par B\par ...}": one paragraph per line.
std::string Paragraphs(const std::vector<std::string>& lines) {
    std::string rtf = "{\\rtf1 ";
    // "\par " goes between the lines and not after the last, so n lines make n paragraphs: A and B
    // give "{\rtf1 A\par B}". The space only ends the control word and is not part of the text.
    // Lines go in unescaped, so a brace or backslash in one would act as RTF.
    for (size_t i = 0; i < lines.size(); ++i)
        rtf += (i ? "\\par " : "") + lines[i];
    return rtf + "}";
}

// Puts a receiver under the scroll bar's code, so that texts linked to that code report to the
// test.
class TextTest : public HotSpotTestBase {
protected:
    TextTest() {
        scrollbar.onReceive = [this](VRSObjectAction& action, VRSActionContext&) {
            // The receiver also gets plain actions such as Show and Hide; only scroll reports are
            // kept. They are copied, as the action is only lent for the call.
            if (const auto* report = dynamic_cast<VRSScrollbarObjectAction*>(&action))
                reports.push_back(*report);
        };
    }

    // The optional children are written into the text's own folder after its record, which is how
    // a test adds a content file. Texts on the same page need different instances.
    VRSPlayerText* AddText(const TextFields& fields, const std::function<void(FolderWriter&)>& children = {},
                           int32_t instance = 1) {
        return Read<VRSPlayerText>(4, instance, [&](FolderWriter& folder) {
            WriteTextRecord(folder, fields);
            if (children)
                children(folder);
        });
    }

    // Ten lines in a box of about four, with the scroll bar linked.
    VRSPlayerText* TallText(uint32_t editFlags = 0) {
        TextFields fields;
        fields.editFlags = editFlags;
        fields.rtf = Paragraphs({"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"});
        fields.scrollbar = {ScrollbarCode.category, ScrollbarCode.classIndex, ScrollbarCode.instance};
        // Only a placeholder. The box wanted depends on the line height, which is asked for once
        // the page is shown, so the real size is set below.
        fields.hotSpot.graphical.bottom = 1;
        VRSPlayerText* text = AddText(fields);
        Show();
        lineHeight = text->GetLineHeight(0);
        // Four lines and a half: with lines of 16 pixels the box is 72 high, the text 160 and the
        // highest offset 88. The half line keeps the bottom edge off a line boundary.
        text->SetRect(VRSRect(0, 0, 100, 4 * lineHeight + lineHeight / 2));
        // Showing and resizing may have sent reports, which are not those a test wants to count.
        reports.clear();
        return text;
    }

    int32_t ScrollY(VRSText& text) {
        int32_t x = 0, y = 0;
        text.GetScrollOffset(x, y);
        return y;
    }

    // The same code twice, once in the form a record stores and once as the player uses it. The
    // numbers must agree, or the text reports to nobody.
    static constexpr StoredCode ScrollbarStored{1, 20, 2};
    const VRSObjectCode ScrollbarCode{1, 20, 2};
    // Must stay below ScrollbarCode, since members are initialised in the order they are declared.
    TestReceiver scrollbar{ScrollbarCode, view.GetCode(), pageCode};
    std::vector<VRSScrollbarObjectAction> reports;
    int32_t lineHeight = 0;
};

struct LineEndCase {
    const char* stored;
    const char* shown;
};

// In these rows each carriage return goes and each line feed stays, whichever way round they are
// paired. "\n\r\n" therefore has two line ends, and a lone "\r" leaves nothing.
const LineEndCase LineEndCases[] = {
    {"a\r\nb", "a\nb"}, {"a\n\rb", "a\nb"}, {"a\nb", "a\nb"},     {"a\rb", "ab"},
    {"a\r\n\r\nb", "a\n\nb"}, {"\n\r\n", "\n\n"}, {"\r", ""}, {"a\n\n", "a\n\n"},
};

} // namespace

TEST(TextContent, LineEndsBecomeSingleLineFeeds) {
    for (const LineEndCase& c : LineEndCases) {
        const std::string stored = c.stored;
        EXPECT_STREQ(VRSText::NormaliseLineEnds(stored.data(), stored.size()).CStr(), c.shown) << c.stored;
    }
}

namespace {

// The last "\n" in a shown text is the engine's closing paragraph end and does not come from the
// file. In the ".txt" row "\r\n" becomes one line end, while the lone "\r" vanishes and joins
// "two" and "X".
struct ContentCase {
    const char* extension;
    const char* bytes;
    const char* shown; // the engine's text, paragraph ends included
};

// Extensions compare as they are written: only ".rtf" is RTF and ".doc" is
// nothing.
const ContentCase ContentCases[] = {
    {".rtf", "{\\rtf1 From file}", "From file\n"},
    {".doc", "{\\rtf1 Word}", "Record\n"},
    {".txt", "one\r\ntwo\rX", "one\ntwoX\n"},
    {".RTF", "{\\rtf1 Caps}", "{\\rtf1 Caps}\n"},
    {".DOC", "doc", "doc\n"},
};

} // namespace

TEST_F(TextTest, AContentFileOfEachKind) {
    player.InstallResourceManager(100000);
    // Kept until the test ends, as the files must still exist when Show starts the page.
    std::vector<std::unique_ptr<TempFile>> files;
    std::vector<VRSPlayerText*> texts;
    for (const ContentCase& c : ContentCases) {
        files.push_back(std::make_unique<TempFile>(
            std::vector<uint8_t>(c.bytes, c.bytes + std::string(c.bytes).size()), c.extension));
        TextFields fields;
        fields.rtf = "{\\rtf1 Record}";
        // The texts all name the same code. It does not clash, because each file entry is written
        // into the folder of its own text.
        fields.contentResource = {4, 0, 3};
        texts.push_back(AddText(
            fields, [&](FolderWriter& folder) { WriteIdentifier(folder.Object(4, 0, 3), files.back()->Path()); },
            int32_t(texts.size()) + 1));
    }
    Show();
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(EngineText(*texts[i]), ContentCases[i].shown) << ContentCases[i].extension;
}

TEST_F(TextTest, AMissingContentFileKeepsTheRecordsText) {
    player.InstallResourceManager(100000);
    TextFields fields;
    fields.rtf = "{\\rtf1 Record}";
    fields.contentResource = {4, 0, 3};
    VRSPlayerText* text = AddText(fields, [&](FolderWriter& folder) {
        // The path leads nowhere, so the RTF of the record has to stay in place.
        WriteIdentifier(folder.Object(4, 0, 3), "Z:\\no\\such\\file.txt");
    });
    Show();
    EXPECT_EQ(EngineText(*text), "Record\n");
}

TEST_F(TextTest, ThreeEmptyParagraphsGiveFourSectionsShownInTurn) {
    TextFields fields;
    fields.textFlags = 0x3;
    // Seven paragraphs, of which the three empty ones part the other four into sections.
    fields.rtf = Paragraphs({"A", "", "B", "", "C", "", "D"});
    VRSPlayerText* text = AddText(fields);
    Show();
    ASSERT_EQ(text->GetSectionCount(), 4);
    const std::vector<VRSText::Section> sections = VRSText::FindSections(text->GetLines(), *text);
    const int32_t h = text->GetLineHeight(0);
    for (size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(sections[i].top, int32_t(2 * i) * h) << i;
        EXPECT_EQ(sections[i].height, h) << i;
    }
    // Starts from section 0. The fourth step asks to go below the last section, 3, and stays
    // there; the step up then leads to 2, so the refused step was not counted.
    const std::pair<int32_t, int32_t> steps[] = {
        {VRSActionCode::ScrollParagraphDown, 1}, {VRSActionCode::ScrollParagraphDown, 2},
        {VRSActionCode::TargetParagraphDown, 3}, {VRSActionCode::ScrollParagraphDown, 3},
        {VRSActionCode::ScrollParagraphUp, 2},
    };
    for (const auto& [code, section] : steps) {
        EXPECT_TRUE(Deliver(*text, code, 0, 0));
        EXPECT_EQ(text->GetCurrentSection(), section) << code;
    }
}

TEST_F(TextTest, LineUpFromTheMiddleOfALineAlignsToItThenGoesUp) {
    VRSPlayerText* text = TallText();
    text->SetScrollOffset(0, text->GetLineTop(3) + lineHeight / 2);
    text->ScrollLineUp();
    EXPECT_EQ(ScrollY(*text), text->GetLineTop(3));
    text->ScrollLineUp();
    EXPECT_EQ(ScrollY(*text), text->GetLineTop(2));
    // Filled in by GetTopLine: true here because the offset lies on a line's top and not inside
    // the line.
    bool exact = false;
    EXPECT_EQ(text->GetTopLine(exact), 2);
    EXPECT_TRUE(exact);
}

namespace {

struct StepCase {
    int32_t code;
    int32_t fromLine;
    int32_t toLine; // -1: the highest offset
};

// Lines 0 to 9 in a box of four and a half.
const StepCase StepCases[] = {
    {VRSActionCode::ScrollLineDown, 0, 1},
    {VRSActionCode::TargetLineDown, 3, 4},
    {VRSActionCode::ScrollLineUp, 3, 2},
    {VRSActionCode::TargetLineUp, 0, 0},
    {VRSActionCode::ScrollPageDown, 0, 3},
    {VRSActionCode::TargetPageDown, 2, 5},
    {VRSActionCode::ScrollPageUp, 5, 1},
    {VRSActionCode::TargetPageUp, 1, 0},
    {VRSActionCode::ScrollParagraphDown, 2, 3},
    {VRSActionCode::ScrollParagraphUp, 2, 1},
    {VRSActionCode::ScrollToTop, 4, 0},
    {VRSActionCode::ScrollToBottom, 0, -1},
    {VRSActionCode::TargetStepDown, 1, 2},
    {VRSActionCode::TargetStepUp, 1, 0},
};

} // namespace

TEST_F(TextTest, ScrollStepsMoveToLineTopsAndReportTheirPlace) {
    VRSPlayerText* text = TallText();
    // The offset at which the last line touches the bottom of the box, and the divisor of the
    // reported position.
    const int32_t highest = text->GetTextHeight() - text->GetRect().GetHeight();
    for (const StepCase& c : StepCases) {
        // Each row sets its own starting place, so it does not depend on where the row before
        // ended.
        text->SetScrollOffset(0, text->GetLineTop(c.fromLine));
        reports.clear();
        EXPECT_TRUE(Deliver(*text, c.code, 0, 0)) << c.code;
        Tick();
        // A line's top may lie beyond the highest offset, which then limits the step.
        const int32_t expected = c.toLine < 0 ? highest : std::min(text->GetLineTop(c.toLine), highest);
        EXPECT_EQ(ScrollY(*text), expected) << c.code << " from line " << c.fromLine;
        if (c.toLine == c.fromLine)
            continue;
        ASSERT_EQ(reports.size(), 1u) << c.code;
        EXPECT_EQ(reports[0].GetActionCode(), VRSActionCode::TargetScrolled);
        EXPECT_EQ(reports[0].GetScrollFlags(), VRSScrollbarObjectAction::TargetPosition);
        // The position is a share of the highest offset and the page a share of the whole text.
        // With a text of 160 and a box of 72, one line of 16 down gives 16/88, and the page is
        // 72/160 = 0.45.
        EXPECT_DOUBLE_EQ(reports[0].GetPosition(), double(expected) / highest) << c.code;
        EXPECT_DOUBLE_EQ(reports[0].GetPage(), double(text->GetRect().GetHeight()) / text->GetTextHeight());
    }
}

TEST_F(TextTest, ThePositionOfTheScrollBarMovesTheTextWithoutAReport) {
    VRSPlayerText* text = TallText();
    VRSScrollbarObjectAction action;
    action.SetActionCode(VRSActionCode::TargetScrollTo);
    action.SetReceiverCode(text->GetCode());
    action.SetRatios(0.5, 0);
    VRSActionContext context(player, &view);
    EXPECT_TRUE(text->ReceiveAction(action, context));
    EXPECT_EQ(ScrollY(*text), (text->GetTextHeight() - text->GetRect().GetHeight()) / 2);
    // Gives a report that was only posted the chance to arrive before the list is found empty. The
    // bar already knows the position it has sent.
    Tick();
    EXPECT_TRUE(reports.empty());
}

// The system caret of a focused field moves with its line when the text
// scrolls, and goes when its line leaves the object.
TEST_F(TextTest, TheSystemCaretFollowsTheScrolledText) {
    // Owned, so that a check that ends the test early takes it down too.
    const std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)> window(
        CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr), &DestroyWindow);
    // The system caret belongs to a window, so without one the rest of the test has no meaning.
    ASSERT_NE(window, nullptr);
    view.objectWindow = window.get();
    VRSPlayerText* text = TallText(VRSText::VRSTextProperties::InputField | VRSText::VRSTextProperties::MultiLine);
    text->TakeFocus();
    text->SetCaret(12); // the start of line 2
    text->UpdateCaret(false);
    ASSERT_TRUE(text->HasSystemCaret());
    POINT start{};
    GetCaretPos(&start);
    const auto caretY = [&] {
        POINT at{};
        GetCaretPos(&at);
        return at.y;
    };
    // The text moves up by one line, and the caret has to move up with it by the same amount.
    text->ScrollToLine(1);
    EXPECT_EQ(caretY(), start.y - lineHeight) << "a track click's line step";
    VRSScrollbarObjectAction thumb;
    thumb.SetActionCode(VRSActionCode::TargetScrollTo);
    thumb.SetReceiverCode(text->GetCode());
    thumb.SetRatios(0, 0);
    VRSActionContext context(player, &view);
    text->ReceiveAction(thumb, context);
    EXPECT_EQ(caretY(), start.y) << "the thumb dragged back to the top";
    text->ScrollToLine(3);
    EXPECT_FALSE(text->HasSystemCaret()) << "line 2 above the object";
    // The view belongs to the fixture and outlives the window, which is destroyed as the test
    // ends. The caret and the view's handle to the window are given up before that.
    text->DestroySystemCaret();
    view.objectWindow = nullptr;
}

TEST_F(TextTest, AShortTextStaysAtTheTopAndReportsAWholePage) {
    TextFields fields;
    fields.rtf = Paragraphs({"Only"});
    fields.scrollbar = ScrollbarStored;
    fields.hotSpot.graphical.bottom = 40;
    VRSPlayerText* text = AddText(fields);
    Show();
    for (int32_t code : {VRSActionCode::ScrollLineDown, VRSActionCode::ScrollPageDown, VRSActionCode::ScrollToBottom,
                         VRSActionCode::ScrollParagraphDown, VRSActionCode::ScrollLineUp}) {
        reports.clear();
        Deliver(*text, code, 0, 0);
        EXPECT_EQ(ScrollY(*text), 0) << code;
        // Steps that move nothing need not report. Whatever does arrive must show a page of at
        // least 1, that is, a box holding the whole text.
        for (const VRSScrollbarObjectAction& report : reports)
            EXPECT_GE(report.GetPage(), 1.0) << code;
    }
}

// Text that exactly fills its box reports 0 / 0 as it is.
TEST_F(TextTest, AFullBoxReportsItsPositionUndivided) {
    // With the box as high as the text the highest offset is 0, and so is the offset: 0.0 / 0.0 is
    // NaN. It needs isnan, because NaN equals nothing, itself included.
    VRSPlayerText* text = TallText();
    text->SetRect(VRSRect(0, 0, 100, text->GetTextHeight()));
    reports.clear();
    text->NotifyScrollbar();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(std::isnan(reports[0].GetPosition()));
    EXPECT_DOUBLE_EQ(reports[0].GetPage(), 1.0);
}

TEST_F(TextTest, ASingleLineFieldNeverWraps) {
    TextFields fields;
    fields.editFlags = 0x1;
    fields.rtf = "{\\rtf1 a very long line of words that would wrap in a narrow box}";
    VRSPlayerText* text = AddText(fields);
    // Far narrower than the words, so a layout that used the box's width would break them into
    // several lines.
    text->SetRect(VRSRect(0, 0, 20, 40));
    Show();
    int32_t width = 0, height = 0;
    text->GetSize(width, height);
    // The width is the fixed one for single lines and not the 20 pixels of the box.
    EXPECT_EQ(width, VRSText::SingleLineWidth);
    EXPECT_EQ(text->GetLineCount(), 1);
}

// Right-aligned and centred fields place their text in the box seen, though
// their lines are laid out wide.
TEST_F(TextTest, ASingleLineFieldAlignsInItsOwnWidth) {
    struct AlignCase {
        const char* rtf;
        int32_t shift; // of the free room, in halves
    };
    // Right alignment shifts by the whole free room, two halves, and centring by one. A run 20
    // pixels wide in the box of 100 starts at 80 or at 40.
    const AlignCase cases[] = {{"{\\rtf1\\qr ab}", 2}, {"{\\rtf1\\qc ab}", 1}};
    std::vector<VRSPlayerText*> texts;
    for (const AlignCase& c : cases) {
        TextFields fields;
        fields.editFlags = 0x1;
        fields.rtf = c.rtf;
        texts.push_back(AddText(fields, {}, int32_t(texts.size()) + 1));
        texts.back()->SetRect(VRSRect(0, 0, 100, 40));
    }
    Show();
    for (size_t i = 0; i < texts.size(); ++i) {
        const KTRichTextRun* run = texts[i]->GetLines()[0].firstRun;
        // Measured against the box's 100 pixels: alignment within the wide layout would put the
        // text far outside what is seen.
        EXPECT_EQ(run->x, (100 - run->width) * cases[i].shift / 2) << cases[i].rtf;
    }
}

// "\sl0" is automatic spacing: the paragraph's lines stand one under the other.
TEST_F(TextTest, AContentFileWithAutomaticLineSpacingKeepsItsLinesApart) {
    player.InstallResourceManager(100000);
    const std::string rtf = "{\\rtf1\\sl0 one\\par two}";
    TempFile file(std::vector<uint8_t>(rtf.begin(), rtf.end()), ".rtf");
    TextFields fields;
    fields.contentResource = {4, 0, 3};
    VRSPlayerText* text =
        AddText(fields, [&](FolderWriter& folder) { WriteIdentifier(folder.Object(4, 0, 3), file.Path()); });
    Show();
    ASSERT_EQ(text->GetLineCount(), 2);
    // Taking the 0 as an exact line height would put the second line on top of the first.
    EXPECT_EQ(text->GetLineTop(1), text->GetLineHeight(0));
}

TEST_F(TextTest, AStoredImageHasNothingToScroll) {
    TextFields fields;
    fields.hotSpot.graphical.textPartSwitch = 1;
    fields.scrollbar = ScrollbarStored;
    VRSPlayerText* text = AddText(fields);
    Show();
    reports.clear();
    // The action counts as handled although there is nothing to move, and the linked scroll bar
    // hears nothing of it.
    EXPECT_TRUE(Deliver(*text, VRSActionCode::ScrollLineDown, 0, 0));
    EXPECT_EQ(ScrollY(*text), 0);
    EXPECT_TRUE(reports.empty());
}

namespace {

bool SystemSmoothing() {
    // Starts as FALSE, so a query that fails counts as smoothing off.
    BOOL on = FALSE;
    SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &on, 0);
    return on != FALSE;
}

// Changes the setting for the whole system, not just this process, so callers have to put it back.
// The last 0 keeps it out of the user's profile and sends no notice of the change.
void SetSystemSmoothing(bool on) { SystemParametersInfoA(SPI_SETFONTSMOOTHING, on, nullptr, 0); }

} // namespace

// Drawn with smoothing switched off for the drawing alone, whatever the
// system had, which it has again afterwards.
TEST_F(TextTest, DrawingUnsmoothedLeavesTheSystemsSmoothingAsFound) {
    // Put back in the last line. The checks in between are EXPECTs, which carry on after a
    // failure, so that line is still reached.
    const bool found = SystemSmoothing();
    TextFields fields;
    fields.smoothTextOption = 0;
    fields.rtf = Paragraphs({"Drawn"});
    VRSPlayerText* text = AddText(fields);
    Show();
    // Both settings are tried: with one alone, drawing that simply left smoothing off or on could
    // pass unnoticed.
    for (bool on : {false, true}) {
        SetSystemSmoothing(on);
        // The system's setting has just changed, so the flags are worked out again. The record's
        // option 0 has to win in both rounds.
        text->ComputeFlags();
        EXPECT_FALSE(text->IsSmoothText());
        TestBitmapDC dc(TestBitmapDC::Colour, 100, 50, RGB(255, 255, 255));
        VRSDrawContext canvas(dc.Get());
        text->DrawContent(text->GetRect(), canvas);
        EXPECT_EQ(SystemSmoothing(), on) << "found " << on;
        // Makes sure that something was drawn at all; otherwise an unchanged setting would prove
        // nothing.
        EXPECT_NE(dc.Picture().find('.'), std::string::npos) << "no black pixel of the text";
    }
    SetSystemSmoothing(found);
}

namespace {

// The shade of each pixel of a surface and whether its mask holds it.
struct SurfacePixels {
    std::vector<uint8_t> shade; // the brightest channel
    std::vector<bool> opaque;
};

SurfacePixels ReadSurface(VRSBitmapObjectSurface& surface) {
    void* colour = nullptr;
    void* mask = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    VRSRect rect = surface.GetBounds();
    surface.LockBits(colour, mask, header, rect);
    SurfacePixels pixels;
    EXPECT_TRUE(colour && mask && header && header->biBitCount == 24);
    // Repeats the check above, since an EXPECT does not stop the function and the pointers are
    // used next.
    if (colour && mask && header && header->biBitCount == 24) {
        const int32_t width = rect.GetWidth();
        // Rows are padded to four bytes: 41 pixels take 123 bytes of colour and so 124. The mask
        // has one bit for each pixel, so 40 pixels need two groups of 32 bits, 8 bytes.
        const int32_t colourStride = (width * 3 + 3) / 4 * 4;
        const int32_t maskStride = (width + 31) / 32 * 4;
        for (int32_t y = 0; y < rect.GetHeight(); ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t* p = static_cast<const uint8_t*>(colour) + y * colourStride + x * 3;
                const uint8_t bits = static_cast<const uint8_t*>(mask)[y * maskStride + x / 8];
                pixels.shade.push_back(std::max({p[0], p[1], p[2]}));
                // The highest bit of a byte is its leftmost pixel: pixel 10 is in byte 1 under
                // 0x80 >> 2 = 0x20.
                pixels.opaque.push_back((bits & (0x80 >> (x % 8))) != 0);
            }
        }
    }
    surface.UnlockBits(false);
    return pixels;
}

// The system's font smoothing on for the test, and back as found after it.
class SmoothingOn {
public:
    // The old setting is read in the initialiser, before the body changes it.
    SmoothingOn() : found(SystemSmoothing()) { SetSystemSmoothing(true); }
    // A copy would put the setting back a second time, perhaps while the first object still needs
    // it on.
    SmoothingOn(const SmoothingOn&) = delete;
    SmoothingOn& operator=(const SmoothingOn&) = delete;
    ~SmoothingOn() { SetSystemSmoothing(found); }

private:
    bool found;
};

// One way to make a text draw on a surface of its own: ownSurface alters the fields to that end. A
// pixel must be opaque exactly when its shade reaches leastOpaqueShade. With 1 even the faintest
// shade counts; with 128 a shade of 127 stays out and 128 goes in.
struct SmoothedCase {
    const char* name;
    std::function<void(TextFields&)> ownSurface;
    bool dib;
    uint8_t leastOpaqueShade; // of the off-screen canvas, as it goes into the mask
};

// A linked scroll bar gives the text a surface compatible with the screen,
// translucency one of DIB sections.
const SmoothedCase SmoothedCases[] = {
    {"Scrolled", [](TextFields& f) { f.scrollbar = {1, 20, 2}; }, false, 1},
    {"Translucent", [](TextFields& f) { f.hotSpot.graphical.opacity = 200; }, true, 128},
};

class SmoothedText : public TextTest, public testing::WithParamInterface<SmoothedCase> {};

} // namespace

// Smoothed white text over the black page behind it, on a surface of its
// own: the colour side holds the smoothing's shades, and the mask takes
// them through an off-screen canvas in which the glyphs are those same
// shades over black. Every shade goes into the mask over a compatible
// canvas, the nearer of black and white over a DIB section; nothing of the
// black around the glyphs does.
TEST_P(SmoothedText, TheSmoothingsShadesGoIntoTheMask) {
    const SmoothedCase& c = GetParam();
    // Stands before the text is made and goes out of scope at any exit, so a failed ASSERT also
    // leaves the system as it was.
    const SmoothingOn smoothing;
    TextFields fields;
    fields.rtf = Paragraphs({"Ox"});
    fields.defaultStyle = {0xE0, "Arial", 20, 0xFFFFFF};
    fields.hotSpot.graphical.right = 40;
    fields.hotSpot.graphical.bottom = 30;
    c.ownSurface(fields);
    std::vector<std::string> log;
    // Covers the same 40 by 30 pixels as the text, so the glyphs' edges blend from white into
    // plain black and a pixel's shade is the strength of the glyph there.
    TestDrawnObject::Add(view.instance, "behind", {0, 0, 40, 30}, log, RGB(0, 0, 0));
    VRSPlayerText* text = AddText(fields);
    view.Show();
    view.Present();

    ASSERT_TRUE(text->IsSmoothText());
    EXPECT_TRUE(text->GetFlags() & VRSObjectFlags::TranslucentChild);
    ASSERT_TRUE(text->HasOwnSurface());
    auto* surface = dynamic_cast<VRSBitmapObjectSurface*>(text->GetSurface());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->IsDIB(), c.dib);
    const SurfacePixels pixels = ReadSurface(*surface);
    int shaded = 0, opaque = 0, white = 0, mismatched = 0;
    for (size_t i = 0; i < pixels.shade.size(); ++i) {
        const uint8_t shade = pixels.shade[i];
        shaded += shade > 0 && shade < 255;
        white += shade == 255;
        opaque += pixels.opaque[i];
        // Counts errors both ways: a shade missing from the mask, and black around the glyphs that
        // got into it.
        mismatched += pixels.opaque[i] != (shade >= c.leastOpaqueShade);
    }
    EXPECT_EQ(mismatched, 0) << "of " << pixels.shade.size() << " pixels, " << opaque << " opaque";
    // Guards against an empty success: a surface without grey edges, or with no pixels, could have
    // no mismatch either.
    EXPECT_GT(shaded, 10) << "the text is not smoothed";
    EXPECT_GT(opaque, white) << "only the glyphs' solid pixels are opaque";
}

INSTANTIATE_TEST_SUITE_P(Table, SmoothedText, testing::ValuesIn(SmoothedCases),
                         [](const testing::TestParamInfo<SmoothedCase>& info) { return std::string(info.param.name); });

TEST_F(TextTest, ShowAndHideGoToTheScrollBarFirst) {
    VRSPlayerText* text = TallText();
    scrollbar.received.clear();
    Deliver(*text, VRSActionCode::Hide, 0, 0);
    Deliver(*text, VRSActionCode::Show, 0, 0);
    Tick();
    ASSERT_GE(scrollbar.received.size(), 2u);
    // Only the first two are compared, as scroll reports may follow them.
    const std::vector<int32_t> posted(scrollbar.received.begin(), scrollbar.received.begin() + 2);
    EXPECT_EQ(posted, (std::vector<int32_t>{VRSActionCode::Hide, VRSActionCode::Show}));
}

// The copy's content comes from its record at its next page start.
TEST_F(TextTest, ACloneStartsWithAnEmptyEngineAndAPendingRecord) {
    TextFields fields;
    fields.rtf = Paragraphs({"Shown"});
    VRSPlayerText* text = AddText(fields);
    Show();
    ASSERT_EQ(EngineText(*text), "Shown\n");
    std::unique_ptr<VRSObject> copy(text->Clone());
    auto& clone = static_cast<VRSPlayerText&>(*copy);
    // Just the closing paragraph end of an empty engine: the text shown by the original is not
    // carried over.
    EXPECT_EQ(EngineText(clone), "\n");
    // Pending although the original, already shown, has applied its own record. This is what lets
    // the call below fill the clone.
    EXPECT_EQ(clone.GetTextProperties().applyPending, 1);
    EXPECT_STREQ(clone.GetTextProperties().rtf.CStr(), Paragraphs({"Shown"}).c_str());
    EXPECT_EQ(clone.GetMarginX(), 0);
    // Called directly, as the clone is not on a page whose start would do it.
    clone.ApplyPendingProperties();
    EXPECT_EQ(EngineText(clone), "Shown\n");
}
