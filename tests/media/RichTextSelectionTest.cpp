#include <gtest/gtest.h>

#include <memory>

#include "tests/media/FixedWidthText.h"
#include "tests/media/RichTextRuns.h"

namespace {

using Numbers = std::vector<int32_t>;

// Characters are 10 pixels wide.
std::unique_ptr<FixedWidthText> MakeText(const std::string& text, int32_t width = 500) {
    auto engine = std::make_unique<FixedWidthText>();
    engine->ReplaceRuns(Chain({{text}}));
    engine->SetSize(width, 400);
    return engine;
}

// "abc def ghi", a paragraph end and "xy" in a box 60 pixels wide lay out in
// four lines: "abc ", "def ", "ghi" and its paragraph end, "xy" and the final
// one. Characters: a0 b1 c2 _3 d4 e5 f6 _7 g8 h9 i10 LF11 x12 y13 LF14.
std::unique_ptr<FixedWidthText> FourLines() {
    return MakeText("abc def ghi\nxy", 60);
}

// a, b, a paragraph end and the final one: L = 3.
TEST(RichTextSelection, SelectAllTakesTheTextLessItsFinalParagraphEnd) {
    auto text = MakeText("ab\n\n");
    ASSERT_EQ(text->GetLength(), 3);
    text->SelectAll();
    int32_t start = -1, end = -1, caret = 0;
    ASSERT_TRUE(text->GetSelection(start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    EXPECT_FALSE(text->GetCaret(caret));
    KTString selected;
    text->GetSelectedText(selected);
    EXPECT_EQ(std::string(selected.CStr()), "ab\n");
    int32_t position = 0;
    EXPECT_TRUE(text->TextEnd(position));
    EXPECT_EQ(position, 4);
    EXPECT_TRUE(text->TextStart(position));
    EXPECT_EQ(position, 0);
}

TEST(RichTextSelection, ExtendingFromTheAnchorSelectsTheCharactersBetweenTheTwoBoundaries) {
    struct ExtendCase {
        int32_t anchor, position;
        bool selects;
        int32_t start, end;
    };
    const ExtendCase cases[] = {
        {1, 2, false, 0, 0}, // 2k + 1 and 2k + 2 are one boundary
        {3, 4, false, 0, 0}, {2, 1, false, 0, 0}, {2, 2, false, 0, 0},
        {2, 3, true, 2, 3}, // from an even anchor, the character after it
        {0, 4, true, 0, 3}, {4, 0, true, 0, 3}, {1, 4, true, 2, 3}, {3, 0, true, 0, 3}, {0, 6, true, 0, 5},
    };
    for (const ExtendCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor << " to " << c.position);
        auto text = MakeText("ab\n\n");
        ASSERT_TRUE(text->SetCaret(c.anchor));
        ASSERT_TRUE(text->ExtendSelection(c.position));
        int32_t start = 0, end = 0, caret = -1;
        EXPECT_EQ(text->GetSelection(start, end), c.selects);
        // Never a caret and a selection at once.
        EXPECT_EQ(text->GetCaret(caret), !c.selects);
        if (c.selects) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.end);
        } else {
            EXPECT_EQ(caret, c.position);
        }
        EXPECT_EQ(text->GetAnchor(), c.anchor);
    }
}

TEST(RichTextSelection, PositionsOutsideTheTextAreRefusedAndLeaveTheCaret) {
    auto text = MakeText("ab\n\n");
    ASSERT_TRUE(text->SetCaret(3));
    for (int32_t position : {-1, 7, 100}) {
        EXPECT_FALSE(text->SetCaret(position));
        EXPECT_FALSE(text->MoveCaret(position));
        EXPECT_FALSE(text->ExtendSelection(position));
    }
    int32_t caret = 0;
    EXPECT_TRUE(text->GetCaret(caret));
    EXPECT_EQ(caret, 3);
    // MoveCaret leaves the anchor; SetCaret moves it.
    EXPECT_TRUE(text->MoveCaret(6));
    EXPECT_EQ(text->GetAnchor(), 3);
    EXPECT_TRUE(text->SetCaret(6));
    EXPECT_EQ(text->GetAnchor(), 6);
    text->HideCaret();
    EXPECT_FALSE(text->GetCaret(caret));
}

TEST(RichTextSelection, ARestoredSelectionIsClampedToTheTextAsItIsNow) {
    struct RestoreCase {
        const char* text;
        KTRichText::SavedSelection saved;
        bool selects, caretShown;
        int32_t first, second;
    };
    const RestoreCase cases[] = {
        {"ab\n\n", {0, 2, 5}, true, false, 2, 5},
        {"ab\n\n", {0, 2, 9}, true, false, 2, 5},  // past 2L: after the last character
        {"ab\n\n", {0, 9, -1}, false, true, 5, 0}, // a caret past the text
        {"ab\n\n", {0, 9, 12}, false, true, 5, 0}, // a pair that no longer spans characters
        {"ab\n\n", {0, -1, -1}, false, false, 0, 0},
        {"", {0, 7, -1}, false, true, 0, 0}, // an empty text: never below 0
        {"", {0, 2, 9}, false, true, 0, 0},
    };
    // The anchor is kept inside the text as well.
    auto shortened = MakeText("ab\n\n");
    shortened->RestoreSelection({20, 2, 5});
    EXPECT_EQ(shortened->GetAnchor(), 5);
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << c.saved.first << ", " << c.saved.second);
        auto text = MakeText(c.text);
        text->SetCaret(1);
        text->RestoreSelection(c.saved);
        int32_t first = 0, second = 0;
        EXPECT_EQ(text->GetSelection(first, second), c.selects);
        if (c.selects) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(second, c.second);
        }
        int32_t caret = -1;
        EXPECT_EQ(text->GetCaret(caret), c.caretShown);
        if (c.caretShown) {
            EXPECT_EQ(caret, c.first);
        }
    }
}

TEST(RichTextSelection, ASavedSelectionComesBackAsItWas) {
    auto text = MakeText("abcdef");
    text->SetCaret(1);
    text->ExtendSelection(8);
    KTRichText::SavedSelection saved;
    text->SaveSelection(saved);
    EXPECT_EQ(saved.anchor, 1);
    EXPECT_EQ(saved.first, 2);
    EXPECT_EQ(saved.second, 7);
    text->SetCaret(0);
    text->RestoreSelection(saved);
    int32_t start = 0, end = 0;
    EXPECT_TRUE(text->GetSelection(start, end));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 7);
    text->HideCaret();
    text->ClearSelection();
    text->SaveSelection(saved);
    EXPECT_EQ(saved.first, -1);
    EXPECT_EQ(saved.second, -1);
}

// a b LF c d LF: L = 5. The odd position after a paragraph end is skipped;
// nothing lies past the last character but the final paragraph end.
TEST(RichTextSelection, StepsGoByCharacterAndSkipTheOddPositionAfterAParagraphEnd) {
    struct StepCase {
        int32_t from;
        bool moves;
        int32_t to;
    };
    const StepCase previous[] = {{0, false, 0}, {1, true, 0}, {2, true, 0}, {3, true, 2}, {6, true, 4}, {10, true, 8}};
    const StepCase next[] = {{0, true, 1},  {1, true, 3},   {2, true, 3},   {3, true, 6},   {4, true, 6},
                             {6, true, 7},  {8, true, 9},   {9, false, 9},  {10, false, 10}};
    auto text = MakeText("ab\ncd");
    ASSERT_EQ(text->GetLength(), 5);
    for (const StepCase& c : previous) {
        SCOPED_TRACE(testing::Message() << "previous from " << c.from);
        int32_t position = c.from;
        EXPECT_EQ(text->PrevPosition(position), c.moves);
        EXPECT_EQ(position, c.to);
    }
    for (const StepCase& c : next) {
        SCOPED_TRACE(testing::Message() << "next from " << c.from);
        int32_t position = c.from;
        EXPECT_EQ(text->NextPosition(position), c.moves);
        EXPECT_EQ(position, c.to);
    }
}

TEST(RichTextSelection, LineStartsAndEndsAreThoseOfThePositionsLine) {
    struct LineCase {
        int32_t position, line, start, end;
    };
    const LineCase cases[] = {
        {0, 0, 0, 7},   {7, 0, 0, 7},    // a soft break: the end is after the line's space
        {8, 1, 8, 15},  {20, 2, 16, 22}, // a paragraph end: the end is before it
        {21, 2, 16, 22}, {26, 3, 24, 28}, {27, 3, 24, 28}, {28, 3, 24, 28},
    };
    auto text = FourLines();
    ASSERT_EQ(text->GetLineCount(), 4);
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position);
        int32_t line = -1;
        EXPECT_TRUE(text->LineAtPosition(c.position, line));
        EXPECT_EQ(line, c.line);
        int32_t position = c.position;
        EXPECT_TRUE(text->LineStart(position));
        EXPECT_EQ(position, c.start);
        position = c.position;
        EXPECT_TRUE(text->LineEnd(position));
        EXPECT_EQ(position, c.end);
    }
    int32_t line = 0;
    EXPECT_FALSE(text->LineAtPosition(29, line));
    EXPECT_FALSE(text->LineAtPosition(-1, line));
}

// Up and down keep the caret's x: before c (x = 20) is before f a line
// below, before i two lines below, and the end of "xy" three below.
TEST(RichTextSelection, LinesUpAndDownKeepTheCaretsX) {
    struct MoveCase {
        int32_t from;
        bool down;
        bool moves;
        int32_t to;
    };
    const MoveCase cases[] = {
        {4, true, true, 12},  {12, true, true, 20}, {20, true, true, 28}, {28, true, false, 28},
        {12, false, true, 4}, {20, false, true, 12}, {4, false, false, 4}, {1, true, true, 10},
    };
    auto text = FourLines();
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.down ? "down" : "up") << " from " << c.from);
        int32_t position = c.from;
        EXPECT_EQ(c.down ? text->LineDown(position) : text->LineUp(position), c.moves);
        EXPECT_EQ(position, c.to);
    }
}

TEST(RichTextSelection, APointGivesThePositionBeforeTheFirstCharacterWhoseMiddleIsRightOfIt) {
    auto text = FourLines();
    const auto lineY = [&](int32_t line) { return text->GetLineTop(line) + 1; };
    struct PointCase {
        const char* name;
        int32_t x, line, position;
        bool inside;
    };
    const PointCase cases[] = {
        {"left of the first middle", 4, 0, 0, true},
        {"right of a's middle", 6, 0, 2, true},
        {"right of the last character's middle", 26, 2, 21, true},
        {"right of the line", 200, 2, 21, false},
        {"left of the box", -20, 1, 8, false},
        {"past a line's final space", 45, 0, 7, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool inside = !c.inside;
        EXPECT_EQ(text->PositionFromPoint(c.x, lineY(c.line), &inside), c.position);
        EXPECT_EQ(inside, c.inside);
    }
    // Below the last line is on the last line; the scroll offset moves the
    // point into the text.
    EXPECT_EQ(text->PositionFromPoint(4, 10000), 24);
    text->SetScrollOffset(0, text->GetLineTop(2));
    EXPECT_EQ(text->PositionFromPoint(4, 1), 16);
    EXPECT_TRUE(text->SetCaretAtPoint(6, 1));
    int32_t caret = 0;
    EXPECT_TRUE(text->GetCaret(caret));
    EXPECT_EQ(caret, 18);
    EXPECT_TRUE(text->ExtendSelectionToPoint(26, 1));
    int32_t start = 0, end = 0;
    EXPECT_TRUE(text->GetSelection(start, end));
    EXPECT_EQ(start, 18);
    EXPECT_EQ(end, 21);
}

TEST(RichTextSelection, TheCaretStandsAtTheBoundaryOfItsPosition) {
    auto text = MakeText("ab\tc");
    struct CaretCase {
        const char* name;
        int32_t position, x;
    };
    const CaretCase cases[] = {
        {"the start", 0, 0},
        {"before b", 2, 10},
        {"after b", 3, 20},
        {"at a tab that starts a run: where the tab starts", 4, 20},
        {"after the tab: its stop", 5, 30},
        {"after c, before the final paragraph end", 7, 40},
        {"the end", 8, 40},
    };
    const int32_t top = text->GetLineTop(0);
    const int32_t height = text->GetLines()[0].firstRun->height;
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.name);
        const VRSRect rect = text->CaretRect(c.position);
        EXPECT_EQ(rect.left, c.x);
        EXPECT_EQ(rect.right, c.x);
        EXPECT_EQ(rect.top, top);
        EXPECT_EQ(rect.bottom, top + height);
    }
    for (int32_t outside : {-1, 9}) {
        const VRSRect rect = text->CaretRect(outside);
        EXPECT_EQ(rect, VRSRect(0, 0, 500, 400));
    }
    text->SetScrollOffset(5, 2);
    EXPECT_EQ(text->CaretRect(2).left, 5);
    EXPECT_EQ(text->CaretRect(2).top, top - 2);
}

TEST(RichTextSelection, APositionBelongsToTheRunOfItsCharacter) {
    auto text = MakeText("ab\ncd");
    struct RunCase {
        int32_t position;
        const char* run;
        int32_t start;
    };
    const RunCase cases[] = {
        {0, "ab\n", 0}, {4, "ab\n", 0}, {5, "ab\n", 0}, {6, "cd", 6}, {8, "cd", 6},
        {9, "\n", 10}, // after the last character: the final paragraph end's
        {10, "\n", 10},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position);
        int32_t start = -1;
        const KTRichTextRun* run = text->RunAtPosition(c.position, start);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(std::string(run->GetText()), c.run);
        EXPECT_EQ(start, c.start);
    }
    int32_t start = 0;
    EXPECT_EQ(text->RunAtPosition(11, start), nullptr);
    EXPECT_EQ(text->RunAtPosition(-1, start), nullptr);
}

} // namespace
